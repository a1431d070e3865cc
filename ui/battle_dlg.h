// CBattleDlg: the main window, with the side panel, the menu commands and the game it runs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "game/battle_game.h"
#include "game/board.h"
#include "game/roster.h"
#include "game/window_ops.h"
#include "platform/controls.h"
#include "platform/cstring.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/keyboard_area.h"
#include "platform/types.h"
#include "ui/board_keys.h"
#include "ui/voice.h"

class CBattleDlg : public CDialog, private CWindowOps, private CVoice::Window {
public:
    CBattleDlg();

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    // The game is the window's: the rules play on it and the painter reads it.
    CBattleGame& Game() noexcept { return m_game; }
    const CBattleGame& Game() const noexcept { return m_game; }

    // Where a board item's picture, or a ship's name, goes from its anchor, and how much of a
    // picture is copied, in board pixels.
    struct Offset {
        int dx;
        int dy;
    };
    struct Extent {
        int width;
        int height;
    };
    // A word on the board, with its top-left corner.
    struct Word {
        const char* text;
        CPoint at;
    };
    // A base or repair station: its picture, copied at its own size with its top-left at a fixed
    // place, the frame of its zone (the zone the rules test), and the words below it.
    struct StaticItem {
        UINT bitmap;
        CPoint picture;
        Extent size;
        GameRect frame;
        std::array<Word, 2> words;  // a null text ends them
    };
    // One ship on the board: the picture its surface holds, and where the painter copies it and
    // writes the name, from the ship's position. The copy is not always the picture's size: the
    // Red ships with 32-pixel pictures are copied 36 wide (black beyond), the Red destroyers one
    // row short of theirs.
    struct ShipSprite {
        Side side;
        std::int32_t index;
        UINT bitmap;
        Offset picture;  // top-left of the copy
        Extent copy;
        Offset name;  // top-left of the name
    };
    static constexpr std::size_t kStaticItemCount = 4;
    static constexpr std::size_t kSurfaceCount = kStaticItemCount + kShipCount;

    // --- handlers ---
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnSysCommand(UINT id, LPARAM param);
    HICON OnQueryDragIcon();
    void OnSelchangeBlueList();
    void OnSelchangeRedList();
    void OnAppAbout();
    void OnFileNew();
    // The board by keyboard: its keys, and its gaining and losing the focus.
    BOOL OnKeyDown(UINT key, UINT flags);
    void OnSetFocus();
    void OnKillFocus();

    BOOL OnInitDialog() override;

    // Where the board's keyboard target is, in board pixels.
    CPoint Target() const noexcept { return m_keys.Target(); }

protected:
    void DoDataExchange(CDataExchange* dx) override;

    // The sprite surfaces, one per board item, built at the end of every initialisation.
    void BuildSpriteSet();

    // The board items, each drawn from a sprite surface of its own: the bases and repair
    // stations in drawing order, then the ships (Blue in Blue list order, then Red in Red list
    // order), which is also the order the ships are drawn in.
    static const StaticItem kStaticItems[kStaticItemCount];
    static const ShipSprite kShipSprites[kShipCount];

    // The sprite surfaces, built at the end of every initialisation: one per board item, the
    // static items' first, then the ships', each at its row's place in the tables above.
    std::array<CDC, kSurfaceCount> m_surfaces;
    CDC& StaticSurface(std::size_t item) { return m_surfaces[item]; }
    CDC& ShipSurface(std::size_t sprite) { return m_surfaces[kStaticItemCount + sprite]; }

    CBattleGame m_game;

    CComboBox m_redList;
    CStatic m_troopExperienceLabel;
    CStatic m_troopsLabel;
    CEdit m_troopsEdit;
    CEdit m_troopExperienceEdit;
    CComboBox m_blueList;
    CString m_typeText;
    int m_panelDamage = 0;
    int m_panelExperience = 0;
    int m_panelMorale = 0;
    int m_panelTroops = 0;
    int m_panelTroopExperience = 0;
    HICON m_hIcon;

    // The board as a control of its own for the keyboard and for screen readers; clicks go past
    // it to the dialog.
    CKeyboardArea m_board;
    CBoardKeys m_keys;
    CVoice m_voice;

private:
    // The About entry at the end of the system menu: once per window, not once per game.
    void AddAboutToSystemMenu();
    // Everything a game starts from, after the base initialisation: the icons, the Blue list,
    // the fleets, the first choices shown, the sprite set.
    void StartGame();
    void RefreshPanelFrom(Side side);
    // The ship whose square and yellow name the board shows: the selected ship of the side to
    // move, while it is afloat; nullptr when there is none.
    const CShip* ShownChoice();
    // Marks for repainting what a panel refresh changes on the board (board_painter.cpp).
    void RepaintBoardChanges();
    // Marks a ship's movement square for repainting: on the board all of it, on the panel beside
    // it only what the board draws there (board_painter.cpp).
    void RepaintSquare(const GameRect& square);
    const CRect& ShipReach();
    CComboBox& ListOf(Side side) { return side == Side::Blue ? m_blueList : m_redList; }

    void MakeBoardArea();
    // The target back on the selected ship, as every change of the turn or the choice puts it.
    void ResetTarget();
    // Repaints the target's mark where it was (`before`) and where it is, while it is drawn.
    void RepaintTarget(const CRect& before);
    // The board's focus: the target's mark and the frame round the board's edge.
    void RepaintBoardFocus();
    static std::array<CRect, 4> BoardFocusEdges();

    // --- CVoice::Window ---
    const RosterRow* MoverRow() override;
    CRect ShipPicture(const RosterRow& row) override;

    // --- CWindowOps, on the real controls ---
    std::int32_t GetListSelection(Side side) override;
    void ReplaceListEntry(Side side, std::int32_t index, const char* text) override;
    void SelectListEntry(Side side, std::int32_t index) override;
    void EnableList(Side side, bool enable) override;
    void ShowSelectedShip(Side side) override;
    void WritePanelMembers() override;
    void InvalidateBoardRect(const GameRect& rect) override;
    bool AskYesNo(const char* text, const char* caption) override;
    void NewGame() override;
    void EndProgram() override;
    void PassClickOn() override;
    void TellMove(const MoveOutcome& outcome) override;

    // What the board showed after the last panel refresh, so that the next one repaints only
    // what has changed since: where the choice was framed, and which ships were afloat (in
    // roster order).
    GameRect m_shownChoice{};
    // How far round its place any ship's picture and name reach, measured when first needed.
    std::optional<CRect> m_shipReach;
    std::array<bool, kShipCount> m_shownAfloat{};
};
