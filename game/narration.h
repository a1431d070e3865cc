// The words a player who cannot see the board hears: what a move did, where the keyboard's
// target is and what a move there would do, and the position on request.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/battle_game.h"
#include "game/outcome.h"
#include "game/roster.h"

// A point of the board, and the zone it is in, if any: "150, 120", "460, 560, in the Red base".
std::string DescribePlace(std::int32_t x, std::int32_t y);
// What a move did, in the order it happened. The question a win asks names the winner, so after
// a Yes (`newGame`) the words end with the new game instead.
std::string DescribeOutcome(const MoveOutcome& outcome, bool newGame);
// Whose turn it is: "Blue to move", or with the fleet's name "Blue (United America) to move"; and
// with their selected ship (nullptr: none).
std::string ToMove(Side side, std::string_view fleet = {});
std::string DescribeTurn(Side side, const RosterRow* selected);
// What readers hear with a list: the type of the ship it shows and, when `toMove`, whose turn.
std::string DescribeListChoice(Side side, const RosterRow* shown, bool toMove);
// What readers hear with the board: the side to move, its fleet, and the entry its list shows
// (nullptr: none), "Blue (United America) to move; selected ship: Hammer".
std::string DescribeBoardTurn(Side side, std::string_view fleet, const std::string* entry);
// The target at (x, y) seen from the selected ship: where it is, and what a move there would do.
std::string DescribeTarget(const CBattleGame& game, const RosterRow* selected, std::int32_t x,
                           std::int32_t y);
// One ship as a part of the board: side, type, damage and place.
std::string DescribeShip(const CBattleGame& game, const RosterRow& row);
// The ships afloat, nearest the selected ship first, with damage, and what that ship can reach.
std::string DescribePosition(const CBattleGame& game, const RosterRow* selected);
