// The target's bounds and the points that matter, from the rules' own tests.
#include "game/targets.h"

#include <algorithm>

#include "game/outcome.h"

namespace {

// The square cut to the board and to the ship's right limit: the legal moves.
GameRect LegalMoves(const CBattleGame& game, const RosterRow& row) {
    GameRect r = TargetBounds(game, &row);
    r.right = std::min(r.right, RightLimit(row));
    return r;
}

bool IsEmpty(const GameRect& r) {
    return r.left > r.right || r.top > r.bottom;
}

// The point of a rectangle (bounds inside) nearest to (x, y).
void Nearest(const GameRect& r, std::int32_t& x, std::int32_t& y) {
    x = std::clamp(x, r.left, r.right);
    y = std::clamp(y, r.top, r.bottom);
}

// Where a move reaches into a zone, nearest its middle; false when it does not.
bool IntoZone(const GameRect& legal, const GameRect& zone, TargetPoint& point) {
    // The rules count a zone's strict interior.
    const GameRect inside{std::max(legal.left, zone.left + 1), std::max(legal.top, zone.top + 1),
                          std::min(legal.right, zone.right - 1),
                          std::min(legal.bottom, zone.bottom - 1)};
    if (IsEmpty(inside)) return false;
    point.x = (zone.left + zone.right) / 2;
    point.y = (zone.top + zone.bottom) / 2;
    Nearest(inside, point.x, point.y);
    return true;
}

}  // namespace

GameRect TargetBounds(const CBattleGame& game, const RosterRow* selected) {
    const GameRect board{0, 0, kBoardWidth - 1, kBoardHeight - 1};
    if (!selected || IsDestroyed(game.Ship(*selected).damage)) return board;
    const GameRect square = CBattleGame::MovementSquare(game.Ship(*selected));
    const GameRect cut{std::max(square.left, board.left), std::max(square.top, board.top),
                       std::min(square.right, board.right), std::min(square.bottom, board.bottom)};
    // A ship that has wandered off the board has no square on it: the target stays on the board.
    return IsEmpty(cut) ? board : cut;
}

void ClampTarget(const CBattleGame& game, const RosterRow* selected, std::int32_t& x,
                 std::int32_t& y) {
    Nearest(TargetBounds(game, selected), x, y);
}

std::vector<TargetPoint> PointsThatMatter(const CBattleGame& game, const RosterRow* selected) {
    std::vector<TargetPoint> points;
    if (!selected || IsDestroyed(game.Ship(*selected).damage)) return points;
    const GameRect legal = LegalMoves(game, *selected);
    if (IsEmpty(legal)) return points;
    const CShip& ship = game.Ship(*selected);
    for (const RosterRow& row : SideRoster(Enemy(selected->side))) {
        const CShip& enemy = game.Ship(row);
        if (IsDestroyed(enemy.damage)) continue;
        TargetPoint point{TargetPoint::Kind::Enemy, &row, enemy.x, enemy.y};
        Nearest(legal, point.x, point.y);
        if (game.EngagedAt(point.x, point.y, selected->side) == &row) points.push_back(point);
    }
    const auto distance = [&](const TargetPoint& p) {
        const CShip& enemy = game.Ship(*p.enemy);
        return Distance(enemy.x, enemy.y, ship.x, ship.y);
    };
    std::stable_sort(points.begin(), points.end(),
                     [&](const TargetPoint& a, const TargetPoint& b) {
                         return distance(a) < distance(b);
                     });
    TargetPoint repair{TargetPoint::Kind::Repair, nullptr, 0, 0};
    if (IntoZone(legal, RepairZone(selected->side), repair)) points.push_back(repair);
    TargetPoint base{TargetPoint::Kind::Base, nullptr, 0, 0};
    if (IntoZone(legal, WinningZone(selected->side), base)) points.push_back(base);
    return points;
}

std::string TargetPointName(const TargetPoint& point) {
    if (point.kind == TargetPoint::Kind::Enemy) return point.enemy ? point.enemy->name : "";
    const NamedZone* zone = ZoneAt(point.x, point.y);
    return zone ? std::string("the ") + zone->name : std::string();
}
