// The words for readers, built from the game state and the outcome of a move.
#include "game/narration.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "game/board.h"
#include "game/targets.h"

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// "30 right, 10 up of Hammer"; "on Hammer" for no distance.
std::string Relative(std::int64_t dx, std::int64_t dy, const char* name) {
    if (dx == 0 && dy == 0) return std::string("on ") + name;
    std::string out;
    if (dx != 0) out += std::to_string(std::llabs(dx)) + (dx > 0 ? " right" : " left");
    if (dy != 0) {
        if (!out.empty()) out += ", ";
        out += std::to_string(std::llabs(dy)) + (dy > 0 ? " down" : " up");
    }
    return out + " of " + name;
}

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

std::string PreviewText(const MovePreview& preview, const RosterRow* row) {
    if (preview.refusal != Refusal::None) return "no move: " + RefusalText(preview.refusal, row);
    std::string out;
    if (preview.engages) out = std::string("engages ") + preview.engages->name;
    if (preview.wins) out = "wins";
    if (preview.repairs) out += std::string(out.empty() ? "" : ", ") + "repairs";
    return out;
}

}  // namespace

std::string DescribePlace(std::int32_t x, std::int32_t y) {
    std::string out = std::to_string(x) + ", " + std::to_string(y);
    if (const NamedZone* zone = ZoneAt(x, y)) out += std::string(", in the ") + zone->name;
    return out;
}

std::string DescribeOutcome(const MoveOutcome& o, bool newGame) {
    if (o.kind == MoveOutcome::Kind::Refused)
        return "No move: " + RefusalText(o.refusal, o.mover) + ".";
    if (o.kind == MoveOutcome::Kind::NoShip) return "No ship selected.";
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
            out += IsDestroyed(o.moverDamage) ? std::string("; ") + name + " destroyed too."
                                              : std::string("; ") + name + " damage " +
                                                    std::to_string(o.moverDamage) + ".";
        }
    }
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
    std::string out;
    if (selected) {
        const CShip& ship = game.Ship(*selected);
        out = Relative(std::int64_t{x} - ship.x, std::int64_t{y} - ship.y, selected->name) + ", ";
    }
    out += "at " + DescribePlace(x, y);
    const std::string effect = PreviewText(game.Preview(selected, x, y), selected);
    if (!effect.empty()) out += "; " + effect;
    return out + ".";
}

std::string DescribeListChoice(Side side, const RosterRow* shown, bool toMove) {
    std::string out = shown ? TypeText(shown->type) : "";
    if (toMove) out += (shown ? "; " : "") + ToMove(side);
    return out;
}

std::string DescribeBoardTurn(Side side, std::string_view fleet, const std::string* entry) {
    return ToMove(side, fleet) + "; " +
           (entry ? "selected ship: " + *entry : std::string("no ship selected"));
}

std::string DescribeShip(const CBattleGame& game, const RosterRow& row) {
    const CShip& ship = game.Ship(row);
    return std::string(SideName(row.side)) + " " + Lower(TypeText(row.type)) + ", damage " +
           std::to_string(ship.damage) + ", at " + DescribePlace(ship.x, ship.y);
}

std::string DescribePosition(const CBattleGame& game, const RosterRow* selected) {
    const Side mover = game.SideToMove();
    std::string out = DescribeTurn(mover, selected);
    if (selected) {
        const CShip& ship = game.Ship(*selected);
        out.pop_back();
        out += std::string(" at ") + DescribePlace(ship.x, ship.y) + ", damage " +
               std::to_string(ship.damage) + ".";
    }
    // Nearest first, measured from the selected ship (or the board's centre without one).
    const std::int64_t fromX = selected ? game.Ship(*selected).x : kBoardWidth / 2;
    const std::int64_t fromY = selected ? game.Ship(*selected).y : kBoardHeight / 2;
    std::vector<const RosterRow*> afloat;
    for (const RosterRow& row : Roster())
        if (&row != selected && !IsDestroyed(game.Ship(row).damage)) afloat.push_back(&row);
    const auto distance = [&](const RosterRow* row) {
        const CShip& s = game.Ship(*row);
        return Distance(s.x, s.y, fromX, fromY);
    };
    std::stable_sort(afloat.begin(), afloat.end(), [&](const RosterRow* a, const RosterRow* b) {
        return distance(a) < distance(b);
    });
    for (const Side side : {Enemy(mover), mover}) {
        std::string list;
        for (const RosterRow* row : afloat) {
            if (row->side != side) continue;
            const CShip& s = game.Ship(*row);
            list += std::string(list.empty() ? "" : "; ") + row->name + " at " +
                    DescribePlace(s.x, s.y) + ", damage " + std::to_string(s.damage);
        }
        out += std::string(" ") + (side == mover ? "Own ships: " : "Enemies: ") +
               (list.empty() ? "none" : list) + ".";
    }
    if (selected) {
        std::string reach;
        for (const TargetPoint& point : PointsThatMatter(game, selected)) {
            reach += std::string(reach.empty() ? "" : ", ") + TargetPointName(point);
        }
        out += " In reach: " + (reach.empty() ? std::string("nothing") : reach) + ".";
    }
    return out;
}
