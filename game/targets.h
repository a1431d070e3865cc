// The keyboard's target on the board: where it may go for the selected ship, and the points that
// matter to that ship's move (each enemy it can engage, its repair station, the enemy base).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/battle_game.h"
#include "game/board.h"
#include "game/roster.h"

struct TargetPoint {
    enum class Kind : std::uint8_t { Enemy, Repair, Base };
    Kind kind = Kind::Enemy;
    const RosterRow* enemy = nullptr;  // for Kind::Enemy
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const TargetPoint&) const = default;
};

// Where the target may be: the ship's movement square, cut to the board (both bounds inside).
// Without a ship, or for a destroyed one, the whole board.
GameRect TargetBounds(const CBattleGame& game, const RosterRow* selected);
// (x, y) moved into those bounds.
void ClampTarget(const CBattleGame& game, const RosterRow* selected, std::int32_t& x,
                 std::int32_t& y);
// The enemies a move can engage, nearest first, each at the point of the square nearest to it;
// then the own repair station and the enemy base, each where the square reaches into it nearest
// its middle. Only points that are legal moves.
std::vector<TargetPoint> PointsThatMatter(const CBattleGame& game, const RosterRow* selected);
// "Ranger", "the Blue repair station", "the Red base".
std::string TargetPointName(const TargetPoint& point);
