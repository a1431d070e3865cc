// The board by keyboard: the target the keys move over the board, and what each key asks for.
#pragma once

#include <cstdint>

#include "game/battle_game.h"
#include "game/roster.h"
#include "platform/types.h"

// What a key on the board asks for. The keys that move the target have moved it already.
enum class BoardRequest : std::uint8_t {
    None,      // not a key of the board
    Target,    // where the target is now, and what a move there would do
    NoPoint,   // a jump through all the points that matter found none
    NoEnemy,   // a jump to an enemy found none in reach
    NoRepair,  // the own repair station is out of reach
    NoBase,    // the enemy base is out of reach
    Summary,     // the position, short
    OwnFleet,    // the fleet of the side to move, in full
    EnemyFleet,  // the other fleet, in full
    ExactPoint,  // the target's and the selected ship's points, exactly
    Help,        // the keys
    LastMove,    // the last move again
    Commit,    // the move at the target: exactly what a left click there does
};

// The target lives on the board for the selected ship of the side to move (`mover`, nullptr for
// none): inside that ship's movement square and on the board. Nothing here draws or speaks.
class CBoardKeys {
public:
    CPoint Target() const noexcept { return {m_x, m_y}; }
    // The square the target's mark covers, which readers are told it is.
    CRect TargetRect() const noexcept;
    // What drawing the mark paints: that square and the dark edge round it.
    CRect MarkRect() const noexcept;

    // Back on the mover's ship, where it starts whenever the turn or the choice changes.
    void Home(const CBattleGame& game, const RosterRow* mover);
    // What `key` (with MK_SHIFT and MK_CONTROL in `flags`) asks for.
    BoardRequest Press(const CBattleGame& game, const RosterRow* mover, UINT key, UINT flags);

private:
    void Place(const CBattleGame& game, const RosterRow* mover, std::int32_t x, std::int32_t y);
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
};
