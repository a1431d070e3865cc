// The words for readers of moves, the turn, the target and the board's parts.
#include "game/narration.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "game/board.h"

namespace {

// Takes a view and changes its own copy, so the caller's text stays as it was. Only A to Z are
// changed, whatever the locale; every other byte passes through.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// "30 right, 10 up of Hammer"; "on Hammer" for no distance.
std::string Relative(std::int64_t dx, std::int64_t dy, const char* name) {
    // Without this early return both parts below would be skipped and the result would be just "
    // of " and the name.
    if (dx == 0 && dy == 0) return std::string("on ") + name;
    std::string out;
    // The word carries the sign, so the number is said without it. y grows downwards, which is why
    // a positive dy is "down".
    if (dx != 0) out += std::to_string(std::llabs(dx)) + (dx > 0 ? " right" : " left");
    if (dy != 0) {
        if (!out.empty()) out += ", ";
        out += std::to_string(std::llabs(dy)) + (dy > 0 ? " down" : " up");
    }
    return out + " of " + name;
}

// `row` may be null: the right limit is tested before a ship is looked up. None gives an empty
// string, but both callers ask only when there is a refusal.
std::string RefusalText(Refusal refusal, const RosterRow* row) {
    switch (refusal) {
        case Refusal::PastRightLimit:
            return "past the right limit";
        case Refusal::Destroyed:
            return std::string(row ? row->name : "the ship") + " is destroyed";
        case Refusal::OutsideSquare:
            return "outside the movement square";
        case Refusal::None:
            break;
    }
    return {};
}

// Empty when the move would do nothing special, and DescribeTarget then adds nothing. Preview sets
// `wins` only when no enemy is engaged, so the second assignment never overwrites the first; a
// repair can follow either, as in "engages Hammer, repairs".
std::string PreviewText(const MovePreview& preview, const RosterRow* row) {
    if (preview.refusal != Refusal::None) return "no move: " + RefusalText(preview.refusal, row);
    std::string out;
    if (preview.engages) out = std::string("engages ") + preview.engages->name;
    if (preview.wins) out = "wins";
    if (preview.repairs) out += std::string(out.empty() ? "" : ", ") + "repairs";
    return out;
}

}  // namespace

std::string TypeName(ShipType type) {
    return Lower(TypeText(type));
}

std::string CellName(std::int64_t x, std::int64_t y) {
    // This test has to come before the division, which rounds towards zero: x = -50 would give 0
    // and be read as column A. The far edges themselves are already off the board.
    if (x < 0 || y < 0 || x >= kBoardWidth || y >= kBoardHeight) return "off the board";
    // For (250, 130), 250 / 100 = 2 gives 'C' and 130 / 100 + 1 = 2 gives the row: "C2".
    return std::string(1, static_cast<char>('A' + x / kCellSize)) +
           std::to_string(y / kCellSize + 1);
}

std::string DescribePlace(std::int64_t x, std::int64_t y) {
    std::string out = CellName(x, y);
    if (const NamedZone* zone = ZoneAt(x, y)) out += std::string(", in the ") + zone->name;
    return out;
}

std::string DescribeZone(const GameRect& zone) {
    // The rules count a zone's strict inside, so its corners are a pixel in from the outline.
    const std::string first = CellName(std::int64_t{zone.left} + 1, std::int64_t{zone.top} + 1);
    // A right edge at 400 is taken as 399, which is column D; the edge itself would already be
    // column E.
    const std::string last = CellName(std::int64_t{zone.right} - 1, std::int64_t{zone.bottom} - 1);
    return first == last ? "at " + first : "from " + first + " to " + last;
}

std::int64_t MovesToEngage(const CShip& ship, std::int64_t x, std::int64_t y) {
    // A move engages an enemy within combat reach of where it ends; a move of length zero counts.
    const std::int64_t gap = Distance(ship.x, ship.y, x, y) - kCombatReach;
    // At least 1, so that a ship with no move range does not cause a division by zero below.
    const std::int64_t reach = std::max<std::int64_t>(ship.moveRange, 1);
    // Rounds up, as a part of a move still costs a whole one: a gap of 250 with a reach of 100
    // gives (250 + 99) / 100 = 3.
    return gap <= 0 ? 1 : (gap + reach - 1) / reach;
}

std::string DescribeOutcome(const MoveOutcome& o, bool newGame) {
    if (o.kind == MoveOutcome::Kind::Refused)
        return "No move: " + RefusalText(o.refusal, o.mover) + ".";
    if (o.kind == MoveOutcome::Kind::NoShip) return "No ship selected.";
    // `mover` is set for every outcome of kind Moved. The two kinds that can come without a mover
    // have returned above, so their tests must stay first.
    const char* name = o.mover->name;
    std::string out = std::string(name) + " to " + DescribePlace(o.x, o.y) + ".";
    if (o.defender) {
        const char* enemy = o.defender->name;
        out += std::string(" Fights ") + enemy + ": ";
        if (!o.moverWon) {
            out += std::string(name) + " destroyed; " + enemy + " damage " +
                   std::to_string(o.defenderDamage) + ".";
        } else {
            out += std::string(enemy) + (o.boarded ? " boarded and taken" : " destroyed");
            if (o.boarded) out += ", " + std::to_string(o.troops) + " troops left";
            // Winning the fight does not mean surviving it: the defender's damage decides
            // `moverWon`, so the mover's own damage is tested separately here.
            out += IsDestroyed(o.moverDamage) ? std::string("; ") + name + " destroyed too."
                                              : std::string("; ") + name + " damage " +
                                                    std::to_string(o.moverDamage) + ".";
        }
    }
    // A winning move is told before the repair step runs, so this sentence and the one about the
    // win do not meet in one outcome.
    if (o.repaired) out += " Repaired: damage " + std::to_string(o.moverDamage) + ".";
    // The question that a win asks says who won; after a Yes the players hear the new game.
    if (o.won) out += newGame ? " New game." : std::string(" ") + SideName(o.winner) + " wins.";
    return out;
}

std::string ToMove(Side side, std::string_view fleet) {
    std::string out = SideName(side);
    if (!fleet.empty()) out += " (" + std::string(fleet) + ")";
    return out + " to move";
}

std::string DescribeTurn(Side side, const RosterRow* selected) {
    std::string out = ToMove(side);
    out += selected ? std::string(", ") + selected->name + " selected." : ", no ship selected.";
    return out;
}

std::string DescribeTarget(const CBattleGame& game, const RosterRow* selected, std::int32_t x,
                           std::int32_t y) {
    std::string out = DescribePlace(x, y);
    // Home puts it back on the ship; a listener wants to hear that it got there.
    if (selected && game.Ship(*selected).x == x && game.Ship(*selected).y == y)
        out = std::string("On ") + selected->name + ", " + out;
    // With no ship selected, Preview can still refuse a point past the right limit; otherwise the
    // effect is empty and only the place is said.
    const std::string effect = PreviewText(game.Preview(selected, x, y), selected);
    if (!effect.empty()) out += "; " + effect;
    return out + ".";
}

std::string DescribeExactPoint(const CBattleGame& game, const RosterRow* selected, std::int32_t x,
                               std::int32_t y) {
    std::string out = "Target at " + std::to_string(x) + ", " + std::to_string(y);
    if (!selected) return out + ".";
    const CShip& ship = game.Ship(*selected);
    // Target minus ship, widened before subtracting because a ship far off the board could
    // overflow 32 bits. A target at (130, 90) and a ship at (100, 100) give 30 and -10: "30 right,
    // 10 up".
    return out + ", " +
           Relative(std::int64_t{x} - ship.x, std::int64_t{y} - ship.y, selected->name) + ". " +
           selected->name + " at " + std::to_string(ship.x) + ", " + std::to_string(ship.y) + ".";
}

std::string DescribeShip(const CBattleGame& game, const RosterRow& row) {
    const CShip& ship = game.Ship(row);
    std::string out = std::string(SideName(row.side)) + " " + TypeName(row.type);
    if (ship.damage != 0) out += ", damage " + std::to_string(ship.damage);
    return out + ", at " + DescribePlace(ship.x, ship.y);
}

// The type keeps the capitals of TypeText, unlike TypeName. With no ship shown and `toMove` false
// the result is empty; the semicolon appears only when both parts do.
std::string DescribeListChoice(Side side, const RosterRow* shown, bool toMove) {
    std::string out = shown ? TypeText(shown->type) : "";
    if (toMove) out += (shown ? "; " : "") + ToMove(side);
    return out;
}

// `entry` is the list's own text and not a roster name: after a loss the move code replaces that
// text with the row's `kiaText`. Null means no selection, which an empty string would not say.
std::string DescribeBoardTurn(Side side, std::string_view fleet, const std::string* entry) {
    return ToMove(side, fleet) + "; " +
           (entry ? "selected ship: " + *entry : std::string("no ship selected"));
}
