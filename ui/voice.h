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

    // A move, by a click or by a key, from its start to its end: what the rules told of it is
    // said when it is over, where the keyboard is then.
    void MoveBegins();
    void Told(const MoveOutcome& outcome);
    void NewGameBegins();
    void MoveEnds();

    // The answer to a key of the board.
    void Answer(BoardRequest request);

    // The control that has the keyboard, of those a move can leave it on; nullptr for none.
    CWnd* FocusedControl();

private:
    CComboBox& ListOf(Side side) { return side == Side::Blue ? m_controls.blue : m_controls.red; }
    // Readers hear `text` where the keyboard is: the board's news, or, on a list or a figure
    // (after a click), in the description they read with it.
    void Say(const std::string& text, CWnd* focusBefore, const std::string& listText);
    // Readers hear `text` as the board's news, placed at the target.
    void Announce(const std::string& text);

    const CBattleGame& m_game;
    const CBoardKeys& m_keys;
    Window& m_window;
    Controls m_controls;

    // The move under way: where the keyboard was when it began, what the rules told of it, and
    // whether a new game began inside it (a Yes after a win).
    CWnd* m_focusBefore = nullptr;
    bool m_told = false;
    MoveOutcome m_outcome;
    bool m_newGame = false;
    std::string m_lastNews;  // what readers last heard of a move, for the key that repeats it
};
