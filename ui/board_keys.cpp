// The board by keyboard: the target, its keys, the move it commits, and what readers hear of
// moves, the target and the position.
#include <string>
#include <vector>

#include "game/narration.h"
#include "game/targets.h"
#include "platform/messages.h"
#include "res/resource.h"
#include "ui/battle_dlg.h"

namespace {

// A step of the target: coarse by default, one pixel with Shift.
constexpr std::int32_t kCoarseStep = 10;
constexpr std::int32_t kFineStep = 1;
// Half the side of the target's mark, which readers are told it covers.
constexpr int kTargetHalf = 5;

// The keys of the board besides the arrows, Home, Page Up and Page Down.
constexpr UINT kKeyCommit = VK_SPACE;
constexpr UINT kKeyEnemy = 'E';
constexpr UINT kKeyRepair = 'R';
constexpr UINT kKeyBase = 'B';
constexpr UINT kKeySummary = 'S';
constexpr UINT kKeyLastMove = 'L';

// The panel's controls that take the focus besides the lists, whose figures a move can change.
constexpr int kFigures[] = {IDC_DAMAGE, IDC_EXPERIENCE, IDC_MORALE, IDC_TROOPS,
                            IDC_TROOP_EXPERIENCE};

}  // namespace

void CBattleDlg::MakeBoardArea() {
    if (m_board.GetQWidget()) return;
    m_board.Create(*this, CRect{0, 0, kBoardWidth, kBoardHeight});
    m_board.SetPartsSource([this] { return BoardParts(); });
}

const RosterRow* CBattleDlg::MoverRow() {
    const Side side = m_game.SideToMove();
    return FindRow(side, ListOf(side).GetCurSel());
}

CRect CBattleDlg::TargetRect() const {
    return CRect{m_targetX - kTargetHalf, m_targetY - kTargetHalf, m_targetX + kTargetHalf + 1,
                 m_targetY + kTargetHalf + 1};
}

void CBattleDlg::PlaceTarget(std::int32_t x, std::int32_t y) {
    ClampTarget(m_game, MoverRow(), x, y);
    if (x == m_targetX && y == m_targetY) return;
    // Drawn only while the board has the focus: nothing to repaint for a mouse player.
    if (m_board.HasFocus()) {
        const CRect before = TargetRect();
        InvalidateRect(&before, TRUE);
    }
    m_targetX = x;
    m_targetY = y;
    if (m_board.HasFocus()) {
        const CRect after = TargetRect();
        InvalidateRect(&after, TRUE);
    }
    m_board.PartsChanged();
}

void CBattleDlg::ResetTarget() {
    m_nextPoint = 0;
    const RosterRow* row = MoverRow();
    if (!row) return;
    const CShip& ship = m_game.Ship(*row);
    PlaceTarget(ship.x, ship.y);
}

void CBattleDlg::SayTarget() {
    const std::string text = DescribeTarget(m_game, MoverRow(), m_targetX, m_targetY);
    m_board.Announce(text.c_str(), TargetRect());
}

BOOL CBattleDlg::OnKeyDown(UINT key, UINT flags) {
    // With Ctrl an arrow goes as far as the target may: to the edge of the square.
    const std::int32_t step =
        (flags & MK_CONTROL) ? kBoardWidth : (flags & MK_SHIFT) ? kFineStep : kCoarseStep;
    const RosterRow* row = MoverRow();
    // The points to jump among; an empty list says there is none of that kind.
    const auto jump = [&](auto wanted, const char* none) {
        std::vector<TargetPoint> points;
        for (const TargetPoint& p : PointsThatMatter(m_game, row))
            if (wanted(p)) points.push_back(p);
        if (points.empty()) {
            m_board.Announce(none, TargetRect());
            return;
        }
        const bool back = (flags & MK_SHIFT) != 0;
        const std::size_t n = points.size();
        // Onwards from the point the target is on, if it is on one.
        std::size_t at = n;
        for (std::size_t i = 0; i < n; ++i)
            if (points[i].x == m_targetX && points[i].y == m_targetY) at = i;
        const std::size_t next = at == n ? (back ? n - 1 : 0) : (back ? (at + n - 1) % n : (at + 1) % n);
        PlaceTarget(points[next].x, points[next].y);
        SayTarget();
    };
    switch (key) {
        case VK_LEFT:
            PlaceTarget(m_targetX - step, m_targetY);
            SayTarget();
            return TRUE;
        case VK_RIGHT:
            PlaceTarget(m_targetX + step, m_targetY);
            SayTarget();
            return TRUE;
        case VK_UP:
            PlaceTarget(m_targetX, m_targetY - step);
            SayTarget();
            return TRUE;
        case VK_DOWN:
            PlaceTarget(m_targetX, m_targetY + step);
            SayTarget();
            return TRUE;
        case VK_HOME:
            ResetTarget();
            SayTarget();
            return TRUE;
        case VK_NEXT:
        case VK_PRIOR:
            // Page Up goes back, as Shift does with the letters.
            flags = key == VK_PRIOR ? MK_SHIFT : 0;
            jump([](const TargetPoint&) { return true; }, "Nothing in reach.");
            return TRUE;
        case kKeyEnemy:
            jump([](const TargetPoint& p) { return p.kind == TargetPoint::Kind::Enemy; },
                 "No enemy in reach.");
            return TRUE;
        case kKeyRepair:
            jump([](const TargetPoint& p) { return p.kind == TargetPoint::Kind::Repair; },
                 "The repair station is out of reach.");
            return TRUE;
        case kKeyBase:
            jump([](const TargetPoint& p) { return p.kind == TargetPoint::Kind::Base; },
                 "The enemy base is out of reach.");
            return TRUE;
        case kKeySummary: {
            const std::string text = DescribePosition(m_game, row);
            m_board.Announce(text.c_str(), TargetRect());
            return TRUE;
        }
        case kKeyLastMove:
            m_board.Announce(m_lastNews.empty() ? "No move yet." : m_lastNews.c_str(),
                             TargetRect());
            return TRUE;
        // Enter commits too, as a multi-line edit keeps Enter in a dialog: a player who presses
        // it on the board means the move, not the end of the program.
        case kKeyCommit:
        case VK_RETURN:
            // Exactly what a left click at the target does.
            SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakePointParam(m_targetX, m_targetY));
            return TRUE;
        default:
            return FALSE;
    }
}

void CBattleDlg::OnSetFocus() {
    const CRect r = TargetRect();
    InvalidateRect(&r, TRUE);
}

void CBattleDlg::OnKillFocus() {
    const CRect r = TargetRect();
    InvalidateRect(&r, TRUE);
}

CWnd* CBattleDlg::FocusedControl() {
    if (m_board.HasFocus()) return &m_board;
    for (CWnd* list : {static_cast<CWnd*>(&m_blueList), static_cast<CWnd*>(&m_redList)})
        if (list->HasFocus()) return list;
    for (const int id : kFigures)
        if (CWnd* figure = GetDlgItem(id); figure && figure->HasFocus()) return figure;
    return nullptr;
}

void CBattleDlg::SayOutcome(const MoveOutcome& outcome, CWnd* focusBefore) {
    // A refused move keeps the turn, so only a move says whose turn it is now.
    const std::string what = DescribeOutcome(outcome);
    const bool passed = outcome.kind != MoveOutcome::Kind::Refused;
    const std::string turn = passed ? DescribeTurn(m_game.SideToMove(), MoverRow()) : "";
    m_lastNews = passed ? what + " " + turn : what;
    Say(m_lastNews, focusBefore, what);
}

void CBattleDlg::Say(const std::string& text, CWnd* focusBefore, const std::string& listText) {
    if (m_board.Announce(text.c_str(), TargetRect())) return;
    CWnd* now = FocusedControl();
    if (!now) return;
    // Where the focus is about to arrive, readers read the control with its description: on a
    // list the turn passed to, along with its ship and whose turn it is; on any control when the
    // window is being activated again after a box. The description tells the move first.
    const bool list = now == &m_blueList || now == &m_redList;
    if ((list && now != focusBefore) || !now->IsWindowActive()) {
        const bool saysTurn = list || now == &m_board;
        now->SetAccessibleDescription(CString(saysTurn ? listText : text) + " " +
                                      now->GetAccessibleDescription());
        return;
    }
    // Elsewhere (a figure, or a list that keeps the focus), readers hear it as the board's news.
    m_board.Announce(text.c_str(), TargetRect(), true);
}

std::vector<CKeyboardArea::Part> CBattleDlg::BoardParts() {
    // Each part's key is what it stands for, so that readers keep one object for it: the
    // target, each zone by its row, each ship by its sprite's row.
    constexpr int kTargetKey = 0;
    constexpr int kFirstZoneKey = 1;
    constexpr int kFirstShipKey = 100;
    std::vector<CKeyboardArea::Part> parts;
    parts.push_back({"Target", DescribeTarget(m_game, MoverRow(), m_targetX, m_targetY),
                     TargetRect(), kTargetKey});
    int key = kFirstZoneKey;
    for (const NamedZone& zone : kNamedZones)
        parts.push_back({zone.name, "",
                         CRect{zone.rect->left, zone.rect->top, zone.rect->right,
                               zone.rect->bottom},
                         key++});
    key = kFirstShipKey;
    for (const ShipSprite& sprite : kShipSprites) {
        const int shipKey = key++;
        const RosterRow* row = FindRow(sprite.side, sprite.index);
        if (!row || IsDestroyed(m_game.Ship(*row).damage)) continue;
        const CShip& ship = m_game.Ship(*row);
        const int left = ship.x + sprite.picture.dx;
        const int top = ship.y + sprite.picture.dy;
        parts.push_back({row->name, DescribeShip(m_game, *row),
                         CRect{left, top, left + sprite.copy.width, top + sprite.copy.height},
                         shipKey});
    }
    return parts;
}
