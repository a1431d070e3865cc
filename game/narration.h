// The words a player who cannot see the board hears: what a move did, where the keyboard's
// target is and what a move there would do, and the position on request.
#pragma once

#include <cstdint>
#include <string>

#include "game/battle_game.h"
#include "game/outcome.h"
#include "game/roster.h"

// The side's colour as the players call it.
const char* SideName(Side side);
// A point of the board, and the zone it is in, if any: "150, 120", "460, 560, in the Red base".
std::string DescribePlace(std::int32_t x, std::int32_t y);
// What a move did, in the order it happened.
std::string DescribeOutcome(const MoveOutcome& outcome);
// Whose turn it is and their selected ship (nullptr: none).
std::string DescribeTurn(Side side, const RosterRow* selected);
// The target at (x, y) seen from the selected ship: where it is, and what a move there would do.
std::string DescribeTarget(const CBattleGame& game, const RosterRow* selected, std::int32_t x,
                           std::int32_t y);
// One ship as a part of the board: side, type, damage and place.
std::string DescribeShip(const CBattleGame& game, const RosterRow& row);
// The ships afloat, nearest the selected ship first, with damage, and what that ship can reach.
std::string DescribePosition(const CBattleGame& game, const RosterRow* selected);
