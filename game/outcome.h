// What one move did, as a value, and what a move at a point would do: the one place that knows.
#pragma once

#include <cstdint>

#include "game/board.h"
#include "game/roster.h"

// Why a click is not a move. The order is the order in which the rules test.
enum class Refusal : std::uint8_t {
    None,
    PastRightLimit,  // further right than any ship, or than a destroyer, may go
    Destroyed,       // the selected ship is destroyed
    OutsideSquare,   // outside the ship's movement square
};

// What one board click did, as the rules tell the window. Damages are those right after the
// move; a win is told as the question it asks is put, before the players answer it.
struct MoveOutcome {
    enum class Kind : std::uint8_t {
        Refused,  // nothing happened
        Moved,    // the selected ship moved (maybe by zero) and the turn passed
        NoShip,   // no ship was selected; the turn passed all the same
    };
    Kind kind = Kind::Refused;
    Refusal refusal = Refusal::None;
    Side side = Side::Blue;              // the side whose turn it was
    const RosterRow* mover = nullptr;    // the selected ship, when there was one
    std::int32_t x = 0;                  // the click point
    std::int32_t y = 0;
    const RosterRow* defender = nullptr;  // the enemy fought, if any
    bool moverWon = false;
    bool boarded = false;  // the defender was taken by the mover's troops
    std::int32_t troops = 0;  // the mover's troops after a fight, for the ships that take them
    std::int32_t moverDamage = 0;
    std::int32_t defenderDamage = 0;
    bool repaired = false;
    bool won = false;  // the move ended the game, and the players are asked to play again
    Side winner = Side::Blue;
};

// What a click at a point would do, without doing it.
struct MovePreview {
    Refusal refusal = Refusal::None;
    const RosterRow* engages = nullptr;  // the enemy a move there would fight
    bool repairs = false;                // ends on the own repair station
    bool wins = false;                   // ends in the enemy base without a fight
};

// The zone a side's ships are repaired in, and the base a side wins in.
constexpr const GameRect& RepairZone(Side side) {
    return side == Side::Red ? kRedRepair : kBlueRepair;
}
constexpr const GameRect& WinningZone(Side side) {
    return side == Side::Red ? kBlueBase : kRedBase;
}
