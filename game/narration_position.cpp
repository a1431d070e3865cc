// The words of the position on request: the short summary, each fleet in full, and the keys.
#include <algorithm>
#include <vector>

#include "game/board.h"
#include "game/narration.h"
#include "game/targets.h"

namespace {

// "Ranger", "Ranger and Hunter", "Ranger, Hunter and Falcon".
std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += i + 1 == items.size() ? " and " : ", ";
        out += items[i];
    }
    return out;
}

std::string Moves(std::int64_t n) {
    return std::to_string(n) + (n == 1 ? " move" : " moves");
}

// The ships of a side afloat, nearest (x, y) first, in list order among equals.
std::vector<const RosterRow*> Afloat(const CBattleGame& game, Side side, std::int64_t x,
                                     std::int64_t y) {
    std::vector<const RosterRow*> rows;
    for (const RosterRow& row : SideRoster(side))
        if (!IsDestroyed(game.Ship(row).damage)) rows.push_back(&row);
    std::stable_sort(rows.begin(), rows.end(), [&](const RosterRow* a, const RosterRow* b) {
        const CShip& sa = game.Ship(*a);
        const CShip& sb = game.Ship(*b);
        return Distance(sa.x, sa.y, x, y) < Distance(sb.x, sb.y, x, y);
    });
    return rows;
}

// Where distances are measured from: the selected ship, or the board's middle without one.
void Origin(const CBattleGame& game, const RosterRow* selected, std::int64_t& x, std::int64_t& y) {
    x = selected ? game.Ship(*selected).x : kBoardWidth / 2;
    y = selected ? game.Ship(*selected).y : kBoardHeight / 2;
}

std::string Condition(std::int32_t damage) {
    if (IsDestroyed(damage)) return "destroyed";
    return damage == 0 ? "undamaged" : "damage " + std::to_string(damage);
}

// The first `keep` of a list, joined, and how many it leaves out: "Ranger, Hunter and 2 more".
std::string JoinedUpTo(const std::vector<std::string>& items, std::size_t keep) {
    std::vector<std::string> kept(items.begin(), items.begin() + std::min(keep, items.size()));
    if (keep < items.size()) kept.push_back(std::to_string(items.size() - keep) + " more");
    return Joined(kept);
}

std::vector<std::string> Names(const std::vector<const RosterRow*>& rows) {
    std::vector<std::string> names;
    for (const RosterRow* row : rows) names.emplace_back(row->name);
    return names;
}

// What the enemies of a side can do with their next move, nearest (x, y) first: win at the
// side's base, and fight each of its ships (by list index).
struct Threats {
    std::vector<const RosterRow*> atBase;
    std::vector<std::vector<const RosterRow*>> against;
};

Threats ThreatsTo(const CBattleGame& game, Side side, std::int64_t x, std::int64_t y) {
    Threats threats;
    threats.against.resize(static_cast<std::size_t>(ShipCount(side)));
    for (const RosterRow* enemy : Afloat(game, Enemy(side), x, y)) {
        for (const TargetPoint& point : PointsThatMatter(game, enemy)) {
            if (point.kind == TargetPoint::Kind::Base) threats.atBase.push_back(enemy);
            if (point.kind == TargetPoint::Kind::Enemy)
                threats.against[static_cast<std::size_t>(point.enemy->index)].push_back(enemy);
        }
    }
    return threats;
}

}  // namespace

std::size_t WordCount(std::string_view text) {
    std::size_t n = 0;
    bool inWord = false;
    for (const char c : text) {
        const bool space = c == ' ';
        if (!space && !inWord) ++n;
        inWord = !space;
    }
    return n;
}

std::string DescribePosition(const CBattleGame& game, const RosterRow* selected) {
    const Side side = game.SideToMove();
    const bool afloat = selected && !IsDestroyed(game.Ship(*selected).damage);
    std::string head = ToMove(side) + ".";
    if (!selected) {
        head += " No ship selected.";
    } else {
        const CShip& ship = game.Ship(*selected);
        head += std::string(" ") + selected->name + ", " + TypeName(selected->type) + ", " +
                Condition(ship.damage) + ", at " + DescribePlace(ship.x, ship.y) + ".";
    }

    // What the selected ship can reach now: each enemy it can fight, its repair station, the win.
    std::vector<std::string> fights;
    std::vector<std::string> others;
    for (const TargetPoint& point : PointsThatMatter(game, selected)) {
        if (point.kind == TargetPoint::Kind::Enemy) fights.push_back(point.enemy->name);
        if (point.kind == TargetPoint::Kind::Repair) others.push_back("repair");
        if (point.kind == TargetPoint::Kind::Base) others.push_back("win");
    }

    std::int64_t fromX = 0;
    std::int64_t fromY = 0;
    Origin(game, selected, fromX, fromY);
    std::string nearest;
    if (afloat) {
        const std::vector<const RosterRow*> enemies = Afloat(game, Enemy(side), fromX, fromY);
        if (!enemies.empty()) {
            const CShip& enemy = game.Ship(*enemies.front());
            nearest = std::string(" Nearest enemy ") + enemies.front()->name + ", " +
                      Moves(MovesToEngage(game.Ship(*selected), enemy.x, enemy.y)) + ".";
        }
    }

    // The threats: the enemies that can win at the side's base next move, and the side's ships
    // an enemy can fight next move, nearest the selected ship first.
    const Threats threats = ThreatsTo(game, side, fromX, fromY);
    const std::vector<std::string> atBase = Names(threats.atBase);
    std::vector<std::string> threatened;
    for (const RosterRow* own : Afloat(game, side, fromX, fromY))
        if (!threats.against[static_cast<std::size_t>(own->index)].empty())
            threatened.emplace_back(own->name);

    std::vector<std::string> reach = fights;
    if (!reach.empty()) reach.front() = "fight " + reach.front();
    reach.insert(reach.end(), others.begin(), others.end());

    // Within the limit, the words keep the first two things in reach, then the threats (a win for
    // the enemy first: it ends the game), then the rest of the reach, and say how many they leave
    // out.
    const auto render = [&](std::size_t keep) {
        std::size_t reachKept = std::min<std::size_t>({keep, reach.size(), 2});
        keep -= reachKept;
        const std::size_t baseKept = std::min(keep, atBase.size());
        keep -= baseKept;
        const std::size_t shipsKept = std::min(keep, threatened.size());
        keep -= shipsKept;
        reachKept += std::min(keep, reach.size() - reachKept);

        std::string out = head;
        if (afloat)
            out += " In reach: " + (reach.empty() ? "nothing" : JoinedUpTo(reach, reachKept)) + ".";
        out += nearest;
        if (atBase.empty() && threatened.empty()) return out + " No threats.";
        std::string list;
        if (!atBase.empty()) list = JoinedUpTo(atBase, baseKept) + " can reach your base";
        if (!threatened.empty())
            list += (list.empty() ? "" : "; ") + std::string("enemies can reach ") +
                    JoinedUpTo(threatened, shipsKept);
        return out + " Threats: " + list + ".";
    };
    for (std::size_t keep = reach.size() + atBase.size() + threatened.size();; --keep) {
        std::string out = render(keep);
        if (keep == 0 || WordCount(out) <= kSummaryWords) return out;
    }
}

std::string DescribeFleet(const CBattleGame& game, const RosterRow* selected, Side fleet) {
    std::int64_t fromX = 0;
    std::int64_t fromY = 0;
    Origin(game, selected, fromX, fromY);
    const std::vector<const RosterRow*> rows = Afloat(game, fleet, fromX, fromY);
    std::string out =
        std::string(SideName(fleet)) + " fleet, " + std::to_string(rows.size()) + " afloat";
    // How far the enemy is counts in the selected ship's moves, where a player decides.
    const bool far =
        selected && selected->side != fleet && !IsDestroyed(game.Ship(*selected).damage);
    // The side to move hears which of its ships an enemy can fight next move, and by whom.
    const Threats threats = ThreatsTo(game, fleet, fromX, fromY);
    const bool own = fleet == game.SideToMove();
    std::string list;
    for (const RosterRow* row : rows) {
        const CShip& ship = game.Ship(*row);
        std::string one = std::string(row->name) + ", " + TypeName(row->type);
        if (ship.damage != 0) one += ", damage " + std::to_string(ship.damage);
        one += ", at " + DescribePlace(ship.x, ship.y);
        if (far) one += ", " + Moves(MovesToEngage(game.Ship(*selected), ship.x, ship.y));
        const auto& by = threats.against[static_cast<std::size_t>(row->index)];
        if (own && !by.empty()) one += ", in reach of " + Joined(Names(by));
        list += (list.empty() ? "" : "; ") + one;
    }
    return out + (list.empty() ? "." : ": " + list + ".");
}

std::string DescribeKeys() {
    return "Arrows move the target, Home back to the ship. E enemies, R repair, B enemy base, "
           "Page Down all. Space moves. S summary, F your fleet, Shift F enemy fleet, P exact "
           "point, L last move.";
}
