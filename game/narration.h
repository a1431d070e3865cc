// The words a player who cannot see the board hears: what a move did, where the keyboard's
// target is and what a move there would do, and the position, the fleets and the keys on request.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/battle_game.h"
#include "game/outcome.h"
#include "game/roster.h"

// Places are said as cells of a grid a listener can count, as a chess board's files and ranks:
// 100-pixel squares, columns A to H from the left and rows 1 to 6 from the top, so the board is
// eight by six, Blue starts in A1 to B2, Red in G5 to H6, and a ship's move spans about one
// cell. The exact point is said only on request.
inline constexpr std::int32_t kCellSize = 100;
// "C2"; "off the board" for a ship that has wandered off it.
std::string CellName(std::int64_t x, std::int64_t y);
// The cell, and the zone the point is in, if any: "E6, in the Red base".
std::string DescribePlace(std::int64_t x, std::int64_t y);
// A ship's type as said inside a sentence: "light fighter".
std::string TypeName(ShipType type);
// Where a zone is, by the cells its inside spans: "at D1", "from A2 to A3".
std::string DescribeZone(const GameRect& zone);
// How many moves `ship` needs to fight an enemy at (x, y): 1 when a move now can engage it.
std::int64_t MovesToEngage(const CShip& ship, std::int64_t x, std::int64_t y);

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

// The target at (x, y): its cell, and what a move there by the selected ship would do.
std::string DescribeTarget(const CBattleGame& game, const RosterRow* selected, std::int32_t x,
                           std::int32_t y);
// The exact points of the target and of the selected ship, and how far apart they are.
std::string DescribeExactPoint(const CBattleGame& game, const RosterRow* selected, std::int32_t x,
                               std::int32_t y);
// One ship as a part of the board: side, type, damage where there is some, and cell.
std::string DescribeShip(const CBattleGame& game, const RosterRow& row);

// The position in at most kSummaryWords words: whose turn, the selected ship, what it can reach
// now, the nearest enemy in moves, and the threats against the side to move.
inline constexpr std::size_t kSummaryWords = 35;
std::string DescribePosition(const CBattleGame& game, const RosterRow* selected);
// A fleet in full: its ships afloat nearest the selected ship first, with type, damage where
// there is some, cell, and for the enemy fleet how many moves away.
std::string DescribeFleet(const CBattleGame& game, const RosterRow* selected, Side fleet);
// The board's keys, in at most kHelpWords words.
inline constexpr std::size_t kHelpWords = 40;
std::string DescribeKeys();
// Words as a listener counts them: the runs between spaces.
std::size_t WordCount(std::string_view text);
