// The board's keys: the target's steps and jumps, and the keys that ask for words or the move.
#include "ui/board_keys.h"

#include <optional>
#include <vector>

#include "game/targets.h"
#include "platform/messages.h"

namespace {

// A step of the target: coarse by default, one pixel with Shift.
constexpr std::int32_t kCoarseStep = 10;
constexpr std::int32_t kFineStep = 1;
// Half the side of the target's mark.
constexpr int kTargetHalf = 5;

// The keys of the board besides the arrows, Home, Page Up and Page Down.
constexpr UINT kKeyCommit = VK_SPACE;
constexpr UINT kKeyEnemy = 'E';
constexpr UINT kKeyRepair = 'R';
constexpr UINT kKeyBase = 'B';
constexpr UINT kKeySummary = 'S';
constexpr UINT kKeyFleet = 'F';  // with Shift the enemy's
constexpr UINT kKeyExactPoint = 'P';
constexpr UINT kKeyLastMove = 'L';
// Help where a desktop program has it, and on the key that asks a question.
constexpr UINT kKeyHelp = VK_F1;
constexpr UINT kKeyQuestion = '?';

}  // namespace

CRect CBoardKeys::TargetRect() const noexcept {
    return CRect{m_x - kTargetHalf, m_y - kTargetHalf, m_x + kTargetHalf + 1,
                 m_y + kTargetHalf + 1};
}

CRect CBoardKeys::MarkRect() const noexcept {
    return CRect{m_x - kTargetHalf - 1, m_y - kTargetHalf - 1, m_x + kTargetHalf + 2,
                 m_y + kTargetHalf + 2};
}

void CBoardKeys::Place(const CBattleGame& game, const RosterRow* mover, std::int32_t x,
                       std::int32_t y) {
    ClampTarget(game, mover, x, y);
    m_x = x;
    m_y = y;
}

void CBoardKeys::Home(const CBattleGame& game, const RosterRow* mover) {
    if (!mover) return;
    const CShip& ship = game.Ship(*mover);
    Place(game, mover, ship.x, ship.y);
}

BoardRequest CBoardKeys::Press(const CBattleGame& game, const RosterRow* mover, UINT key,
                               UINT flags) {
    // With Ctrl an arrow goes as far as the target may: to the edge of the square.
    const std::int32_t step =
        (flags & MK_CONTROL) ? kBoardWidth : (flags & MK_SHIFT) ? kFineStep : kCoarseStep;
    // Onwards (backwards with Shift or Page Up) through the points of one kind, or of every kind,
    // from the point the target is on, if it is on one.
    const auto jump = [&](std::optional<TargetPoint::Kind> kind, bool back, BoardRequest none) {
        std::vector<TargetPoint> points;
        for (const TargetPoint& p : PointsThatMatter(game, mover))
            if (!kind || p.kind == *kind) points.push_back(p);
        if (points.empty()) return none;
        const std::size_t n = points.size();
        std::size_t at = n;
        for (std::size_t i = 0; i < n; ++i)
            if (points[i].x == m_x && points[i].y == m_y) at = i;
        const std::size_t next =
            at == n ? (back ? n - 1 : 0) : (back ? (at + n - 1) % n : (at + 1) % n);
        Place(game, mover, points[next].x, points[next].y);
        return BoardRequest::Target;
    };
    const bool shift = (flags & MK_SHIFT) != 0;
    switch (key) {
        case VK_LEFT:
            Place(game, mover, m_x - step, m_y);
            return BoardRequest::Target;
        case VK_RIGHT:
            Place(game, mover, m_x + step, m_y);
            return BoardRequest::Target;
        case VK_UP:
            Place(game, mover, m_x, m_y - step);
            return BoardRequest::Target;
        case VK_DOWN:
            Place(game, mover, m_x, m_y + step);
            return BoardRequest::Target;
        case VK_HOME:
            Home(game, mover);
            return BoardRequest::Target;
        case VK_NEXT:
        case VK_PRIOR:
            // Page Up goes back, as Shift does with the letters.
            return jump(std::nullopt, key == VK_PRIOR, BoardRequest::NoPoint);
        case kKeyEnemy:
            return jump(TargetPoint::Kind::Enemy, shift, BoardRequest::NoEnemy);
        case kKeyRepair:
            return jump(TargetPoint::Kind::Repair, shift, BoardRequest::NoRepair);
        case kKeyBase:
            return jump(TargetPoint::Kind::Base, shift, BoardRequest::NoBase);
        case kKeySummary:
            return BoardRequest::Summary;
        case kKeyFleet:
            return shift ? BoardRequest::EnemyFleet : BoardRequest::OwnFleet;
        case kKeyExactPoint:
            return BoardRequest::ExactPoint;
        case kKeyHelp:
        case kKeyQuestion:
            return BoardRequest::Help;
        case kKeyLastMove:
            return BoardRequest::LastMove;
        // Enter commits too, as a multi-line edit keeps Enter in a dialog: a player who presses
        // it on the board means the move, not the end of the program.
        case kKeyCommit:
        case VK_RETURN:
            return BoardRequest::Commit;
        default:
            return BoardRequest::None;
    }
}
