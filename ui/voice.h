// The voice for readers: what a player who cannot see the board hears, when, and where it goes
// (the board's news, or the description of the control the keyboard is on).
#pragma once

#include <string>
#include <vector>

#include "game/battle_game.h"
#include "game/outcome.h"
#include "game/roster.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/keyboard_area.h"
#include "platform/types.h"
#include "platform/wnd.h"
#include "ui/board_keys.h"

class CVoice {
public:
    // What the voice asks of the window it speaks in; the main dialog answers.
    class Window {
    public:
        // The selected ship of the side to move; nullptr for none.
        virtual const RosterRow* MoverRow() = 0;
        // Where a ship's picture is on the board, in client coordinates.
        virtual CRect ShipPicture(const RosterRow& row) = 0;

    protected:
        ~Window() = default;
    };
    // The controls it speaks through.
    struct Controls {
        CDialog& dialog;  // whose panel figures readers are told about
        CKeyboardArea& board;
        CComboBox& blue;
        CComboBox& red;
    };

    CVoice(const CBattleGame& game, const CBoardKeys& keys, Window& window, Controls controls)
        : m_game(game), m_keys(keys), m_window(window), m_controls(controls) {}
    CVoice(const CVoice&) = delete;
    CVoice& operator=(const CVoice&) = delete;

    // What readers call the board.
    void NameBoard();
    // The board's parts as readers find them: the target, the zones, the ships afloat.
    std::vector<CKeyboardArea::Part> BoardParts();

    // The panel now shows this ship's figures.
    void PanelShows(const RosterRow& row);
    // After every change of the turn or of a choice: what readers hear with each list and with
    // the board.
    void TurnChanged();

    // The keyboard left the board: readers have heard what it is for.
    void BoardLeft();

    // A move, by a click or by a key, from its start to its end: what the rules told of it is
    // said at once, wherever the keyboard is; a new game, when it has begun (inside a move, a Yes
    // after a win, once the move is over).
    void MoveBegins();
    void Told(const MoveOutcome& outcome);
    void NewGameBegins();
    void MoveEnds();

    // The answer to a key of the board.
    void Answer(BoardRequest request);

private:
    CComboBox& ListOf(Side side) { return side == Side::Blue ? m_controls.blue : m_controls.red; }
    void SayNewGame();
    // Readers hear `text` as the board's news, placed at the target.
    void Announce(const std::string& text);

    const CBattleGame& m_game;
    const CBoardKeys& m_keys;
    Window& m_window;
    Controls m_controls;

    bool m_introduced = false;  // whether readers have heard what the board is for
    // Whether a move is under way, and whether a new game began inside it (a Yes after a win).
    bool m_inMove = false;
    bool m_newGame = false;
    std::string m_lastNews;  // what readers last heard of a move, for the key that repeats it
};
