// The few window operations the rules trigger, as an interface of the game's own.
#pragma once

#include <cstdint>

#include "game/board.h"
#include "game/outcome.h"
#include "game/roster.h"

// The main dialog implements this on its real controls; tests implement it with a recording
// fake. The rules reach the window through nothing else.
class CWindowOps {
public:
    virtual ~CWindowOps() = default;

    // Selected index of a side's list; negative when nothing is selected.
    virtual std::int32_t GetListSelection(Side side) = 0;
    // Replace the entry at an index by a text, at exactly that index (no sorting in).
    virtual void ReplaceListEntry(Side side, std::int32_t index, const char* text) = 0;
    // Select an entry; this does not notify, so nothing refreshes the panel.
    virtual void SelectListEntry(Side side, std::int32_t index) = 0;
    virtual void EnableList(Side side, bool enable) = 0;
    // Fill the panel from the ship selected in a side's list, write it and repaint: what a
    // player's choice in that list does.
    virtual void ShowSelectedShip(Side side) = 0;
    // Write the panel members to the panel controls as they are, filling nothing.
    virtual void WritePanelMembers() = 0;
    // Mark a rectangle of the board for repainting, background erased.
    virtual void InvalidateBoardRect(const GameRect& rect) = 0;
    // A modal yes/no question; true for yes.
    virtual bool AskYesNo(const char* text, const char* caption) = 0;
    // Start a new game: lists refilled, fleets reset, Blue to move.
    virtual void NewGame() = 0;
    // End the program once the current handler has returned.
    virtual void EndProgram() = 0;
    // Hand the board click on to the window's default processing, once the move is done.
    virtual void PassClickOn() = 0;
    // What the click did, told once per click as soon as it is known: a refusal at once; a win
    // just before its question (what follows happens in a new game or in a game that is over);
    // any other move after its repair, before the turn passes.
    virtual void TellMove(const MoveOutcome& outcome) = 0;
};
