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

// What screen readers call the board, and what it is for, which they hear the first time the
// keyboard comes to it.
constexpr const char* kBoardName = "Board";
constexpr const char* kBoardIntro =
    "Your moves by keys: the arrows move a target, Space moves the selected ship there, F1 says "
    "the keys.";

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
    const std::string turn = DescribeBoardTurn(mover, FleetName(mover), selected ? &text : nullptr);
    m_controls.board.SetAccessibleDescription(
        (m_introduced ? turn : std::string(kBoardIntro) + " " + turn).c_str());
}

void CVoice::BoardLeft() {
    // Readers have read the board's description by the time the keyboard leaves it.
    if (m_introduced) return;
    m_introduced = true;
    TurnChanged();
}

void CVoice::MoveBegins() {
    m_inMove = true;
    m_newGame = false;
}

void CVoice::Told(const MoveOutcome& outcome) {
    // Said as soon as the rules tell it: before the turn passes, and the keyboard with it from
    // one list to the other, so that the outcome comes before the words of the list; before the
    // question a win asks. A refused move keeps the turn; any other says whose turn it is next.
    std::string text = DescribeOutcome(outcome, false);
    if (outcome.kind != MoveOutcome::Kind::Refused && !outcome.won) {
        const Side next = Enemy(outcome.side);
        text += " " + DescribeTurn(next, FindRow(next, ListOf(next).GetCurSel()));
    }
    m_lastNews = text;
    // On the board the keyboard stays where it is, but for the box a win brings up; elsewhere
    // it goes to the other list with the turn.
    using Say = CKeyboardArea::Say;
    const bool stays = m_controls.board.HasFocus() && !outcome.won;
    m_controls.board.Announce(text.c_str(), m_keys.TargetRect(),
                              stays ? Say::WhileFocused : Say::BeforeFocusMoves);
}

void CVoice::NewGameBegins() {
    m_lastNews.clear();
    // After a win the rules pass the turn once the new game has begun: the players hear whose
    // turn it is when the move is over.
    if (m_inMove) {
        m_newGame = true;
    } else {
        SayNewGame();
    }
}

void CVoice::MoveEnds() {
    m_inMove = false;
    if (m_newGame) SayNewGame();
    m_newGame = false;
}

void CVoice::SayNewGame() {
    // Wherever the keyboard is: the news of a new game is told once, and no description keeps
    // it to be read again when the focus comes back.
    const std::string text = "New game. " + DescribeTurn(m_game.SideToMove(), m_window.MoverRow());
    m_controls.board.Announce(text.c_str(), m_keys.TargetRect(), CKeyboardArea::Say::Anywhere);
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

void CVoice::Announce(const std::string& text) {
    m_controls.board.Announce(text.c_str(), m_keys.TargetRect());
}

