// The voice for readers: the words of game/narration said at the right time in the right place.
#include "ui/voice.h"

#include <initializer_list>
#include <span>
#include <string_view>

#include "game/board.h"
#include "game/narration.h"
#include "platform/cstring.h"
#include "res/resource.h"
#include "res/templates.h"

namespace {

// What screen readers call the board.
constexpr const char* kBoardName = "Board";

// The panel's controls that take the focus besides the lists, whose figures a move can change.
constexpr int kFigures[] = {IDC_DAMAGE, IDC_EXPERIENCE, IDC_MORALE, IDC_TROOPS,
                            IDC_TROOP_EXPERIENCE};

// A fleet is called what the label of its list says, without the colon.
std::string FleetName(Side side) {
    const int list = side == Side::Blue ? IDC_BLUE_LIST : IDC_RED_LIST;
    const res::DialogTemplate* dialog = res::FindDialog(IDD_BATTLE_DIALOG);
    for (const res::ControlTemplate& c :
         dialog ? dialog->controls : std::span<const res::ControlTemplate>{}) {
        if (c.labelFor != list || !c.text) continue;
        std::string_view name(c.text);
        if (name.ends_with(':')) name.remove_suffix(1);
        return std::string(name);
    }
    return {};
}

}  // namespace

void CVoice::NameBoard() {
    m_controls.board.SetAccessibleName(kBoardName);
}

std::vector<CKeyboardArea::Part> CVoice::BoardParts() {
    // Each part's key is what it stands for, so that readers keep one object for it while it is
    // there: the target, each zone by its row, each ship by its place in the roster.
    constexpr int kTargetKey = 0;
    constexpr int kFirstZoneKey = 1;
    constexpr int kFirstShipKey = 100;
    const RosterRow* mover = m_window.MoverRow();
    const CPoint target = m_keys.Target();
    std::vector<CKeyboardArea::Part> parts;
    parts.push_back({"Target", DescribeTarget(m_game, mover, target.x, target.y),
                     m_keys.TargetRect(), kTargetKey});
    int key = kFirstZoneKey;
    for (const NamedZone& zone : kNamedZones)
        parts.push_back({zone.name, DescribeZone(*zone.rect),
                         CRect{zone.rect->left, zone.rect->top, zone.rect->right,
                               zone.rect->bottom},
                         key++});
    // In drawing order: Blue in list order, then Red.
    key = kFirstShipKey;
    for (const RosterRow& row : Roster()) {
        const int shipKey = key++;
        if (IsDestroyed(m_game.Ship(row).damage)) continue;
        parts.push_back(
            {row.name, DescribeShip(m_game, row), m_window.ShipPicture(row), shipKey});
    }
    return parts;
}

void CVoice::PanelShows(const RosterRow& row) {
    // The panel shows no name; readers are told whose figures they read (at the start they are
    // Ranger's while the list to move shows Hammer).
    const CString whose = CString(row.name) + "'s";
    for (const int id : kFigures)
        if (CWnd* control = m_controls.dialog.GetDlgItem(id))
            control->SetAccessibleDescription(whose);
}

void CVoice::TurnChanged() {
    const Side mover = m_game.SideToMove();
    // Readers say a list's description when the focus comes to it, after each choice in it and
    // so when the turn passes to it: the type of the ship it shows, and for the list of the side
    // to move, that it is to move.
    for (const Side side : {Side::Blue, Side::Red}) {
        const RosterRow* row = FindRow(side, ListOf(side).GetCurSel());
        ListOf(side).SetAccessibleDescription(DescribeListChoice(side, row, side == mover).c_str());
    }
    // The board names the entry the list shows, with its "(KIA)" where it has one.
    const CComboBox& list = ListOf(mover);
    CString entry;
    const bool selected = list.GetLBText(list.GetCurSel(), entry) != CB_ERR;
    const std::string text = std::string(entry);
    m_controls.board.SetAccessibleDescription(
        DescribeBoardTurn(mover, FleetName(mover), selected ? &text : nullptr).c_str());
}

void CVoice::MoveBegins() {
    m_focusBefore = FocusedControl();
    m_told = false;
    m_newGame = false;
}

void CVoice::Told(const MoveOutcome& outcome) {
    m_outcome = outcome;
    m_told = true;
}

void CVoice::NewGameBegins() {
    m_newGame = true;
}

void CVoice::MoveEnds() {
    if (!m_told) return;
    m_told = false;
    // A refused move keeps the turn, so only a move says whose turn it is now.
    const std::string what = DescribeOutcome(m_outcome, m_newGame);
    const bool passed = m_outcome.kind != MoveOutcome::Kind::Refused;
    const std::string turn = passed ? DescribeTurn(m_game.SideToMove(), m_window.MoverRow()) : "";
    m_lastNews = passed ? what + " " + turn : what;
    Say(m_lastNews, m_focusBefore, what);
}

void CVoice::Answer(BoardRequest request) {
    const RosterRow* mover = m_window.MoverRow();
    const CPoint target = m_keys.Target();
    switch (request) {
        case BoardRequest::Target:
            Announce(DescribeTarget(m_game, mover, target.x, target.y));
            break;
        case BoardRequest::NoPoint:
            Announce("Nothing in reach.");
            break;
        case BoardRequest::NoEnemy:
            Announce("No enemy in reach.");
            break;
        case BoardRequest::NoRepair:
            Announce("The repair station is out of reach.");
            break;
        case BoardRequest::NoBase:
            Announce("The enemy base is out of reach.");
            break;
        case BoardRequest::Summary:
            Announce(DescribePosition(m_game, mover));
            break;
        case BoardRequest::OwnFleet:
            Announce(DescribeFleet(m_game, mover, m_game.SideToMove()));
            break;
        case BoardRequest::EnemyFleet:
            Announce(DescribeFleet(m_game, mover, Enemy(m_game.SideToMove())));
            break;
        case BoardRequest::ExactPoint:
            Announce(DescribeExactPoint(m_game, mover, target.x, target.y));
            break;
        case BoardRequest::Help:
            Announce(DescribeKeys());
            break;
        case BoardRequest::LastMove:
            Announce(m_lastNews.empty() ? "No move yet." : m_lastNews);
            break;
        case BoardRequest::Commit:
        case BoardRequest::None:
            break;
    }
}

CWnd* CVoice::FocusedControl() {
    if (m_controls.board.HasFocus()) return &m_controls.board;
    for (CWnd* list : {static_cast<CWnd*>(&m_controls.blue), static_cast<CWnd*>(&m_controls.red)})
        if (list->HasFocus()) return list;
    for (const int id : kFigures)
        if (CWnd* figure = m_controls.dialog.GetDlgItem(id); figure && figure->HasFocus())
            return figure;
    return nullptr;
}

void CVoice::Announce(const std::string& text) {
    m_controls.board.Announce(text.c_str(), m_keys.TargetRect());
}

void CVoice::Say(const std::string& text, CWnd* focusBefore, const std::string& listText) {
    if (m_controls.board.Announce(text.c_str(), m_keys.TargetRect())) return;
    CWnd* now = FocusedControl();
    if (!now) return;
    // Where the focus is about to arrive, readers read the control with its description: on a
    // list the turn passed to, along with its ship and whose turn it is; on any control when the
    // window is being activated again after a box. The description tells the move first.
    const bool list = now == &m_controls.blue || now == &m_controls.red;
    if ((list && now != focusBefore) || !now->IsWindowActive()) {
        const bool saysTurn = list || now == &m_controls.board;
        now->SetAccessibleDescription(CString(saysTurn ? listText : text) + " " +
                                      now->GetAccessibleDescription());
        return;
    }
    // Elsewhere (a figure, or a list that keeps the focus), readers hear it as the board's news.
    m_controls.board.Announce(text.c_str(), m_keys.TargetRect(), true);
}
