// CBattleDlg: construction, data exchange, initialisation, the panel, the menu commands, the
// board's keys and the window operations of the game.
#include "ui/battle_dlg.h"

#include <initializer_list>

#include "game/roster.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/winapp.h"
#include "res/resource.h"
#include "res/templates.h"
#include "ui/about_dlg.h"

namespace {

// Added with CB_ADDSTRING; the sorted list puts them in roster order.
constexpr const char* kBlueNames[] = {
    "Hammer",       "Longsword",     "Nightstalker", "Tigershark", "UESC Washington",
    "UESC Montana", "UESS Defender", "UESS Katana",  "Wolfpack",
};

}  // namespace

const MessageMap* CBattleDlg::GetThisMessageMap() {
    static constexpr MessageEntry kEntries[] = {
        MapSysCommand<&CBattleDlg::OnSysCommand>(),
        MapPaint<&CBattleDlg::OnPaint>(),
        MapQueryDragIcon<&CBattleDlg::OnQueryDragIcon>(),
        MapNotify<&CBattleDlg::OnSelchangeBlueList>(CBN_SELCHANGE, IDC_BLUE_LIST),
        MapLButtonDown<&CBattleDlg::OnLButtonDown>(),
        MapNotify<&CBattleDlg::OnSelchangeRedList>(CBN_SELCHANGE, IDC_RED_LIST),
        MapCommand<&CBattleDlg::OnAppAbout>(ID_APP_ABOUT),
        MapCommand<&CDialog::OnOK>(ID_FILE_EXIT),
        MapCommand<&CBattleDlg::OnFileNew>(ID_FILE_NEW),
        MapKeyDown<&CBattleDlg::OnKeyDown>(),
        MapSetFocus<&CBattleDlg::OnSetFocus>(),
        MapKillFocus<&CBattleDlg::OnKillFocus>(),
    };
    static constexpr MessageMap kMap{&CDialog::GetThisMessageMap, kEntries};
    return &kMap;
}

CBattleDlg::CBattleDlg()
    : CDialog(IDD_BATTLE_DIALOG),
      m_game(*this),
      m_hIcon(LoadIcon(IDR_MAINFRAME)),
      m_voice(m_game, m_keys, *this, {*this, m_board, m_blueList, m_redList}) {}

void CBattleDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_RED_LIST, m_redList);
    DDX_Control(dx, IDC_TROOP_EXPERIENCE_LABEL, m_troopExperienceLabel);
    DDX_Control(dx, IDC_TROOPS_LABEL, m_troopsLabel);
    DDX_Control(dx, IDC_TROOPS, m_troopsEdit);
    DDX_Control(dx, IDC_TROOP_EXPERIENCE, m_troopExperienceEdit);
    DDX_Control(dx, IDC_BLUE_LIST, m_blueList);
    DDX_Text(dx, IDC_TYPE, m_typeText);
    DDX_Text(dx, IDC_DAMAGE, m_panelDamage);
    DDX_Text(dx, IDC_EXPERIENCE, m_panelExperience);
    DDX_Text(dx, IDC_MORALE, m_panelMorale);
    DDX_Text(dx, IDC_TROOPS, m_panelTroops);
    DDX_Text(dx, IDC_TROOP_EXPERIENCE, m_panelTroopExperience);
}

BOOL CBattleDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    AddAboutToSystemMenu();
    MakeBoardArea();
    StartGame();
    return TRUE;  // the focus goes to the first control that takes it: the Blue list
}

void CBattleDlg::AddAboutToSystemMenu() {
    CMenu* systemMenu = GetSystemMenu(FALSE);
    if (!systemMenu) return;
    CString about;
    about.LoadString(IDS_ABOUTBOX);
    if (about.IsEmpty()) return;
    systemMenu->AppendMenu(MF_SEPARATOR);
    systemMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, about);
}

void CBattleDlg::StartGame() {
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

    for (const char* name : kBlueNames) m_blueList.AddString(name);

    m_game.InitFleets();

    m_blueList.SetCurSel(0);
    OnSelchangeBlueList();
    m_redList.SetCurSel(0);
    OnSelchangeRedList();

    BuildSpriteSet();
}

void CBattleDlg::RefreshPanelFrom(Side side) {
    const int index = ListOf(side).GetCurSel();
    const RosterRow* row = FindRow(side, index);
    const CShip* ship = m_game.FindShip(side, index);
    if (row && ship) {
        m_typeText = TypeText(row->type);
        m_panelMorale = ship->morale;
        m_panelExperience = ship->experience;
        m_panelDamage = ship->damage;
        const bool carrier = IsTroopCarrier(row->type);
        for (CWnd* control : {static_cast<CWnd*>(&m_troopsEdit), static_cast<CWnd*>(&m_troopsLabel),
                              static_cast<CWnd*>(&m_troopExperienceEdit),
                              static_cast<CWnd*>(&m_troopExperienceLabel)})
            control->ShowWindow(carrier ? SW_SHOWNORMAL : SW_HIDE);
        // Other ships leave the troop figures as they were: hidden, they show nothing anyway.
        if (carrier) {
            m_panelTroops = ship->troops;
            m_panelTroopExperience = ship->troopExperience;
        }
        m_voice.PanelShows(*row);
    }
    UpdateData(FALSE);
    RepaintBoardChanges();
    // Every change of the turn or of the mover's selection ends in a panel refresh: a list
    // choice, a move (for the side to move next), a new game.
    m_voice.TurnChanged();
    ResetTarget();
    m_board.PartsChanged();
}

void CBattleDlg::OnSelchangeBlueList() {
    RefreshPanelFrom(Side::Blue);
}

void CBattleDlg::OnSelchangeRedList() {
    RefreshPanelFrom(Side::Red);
}

void CBattleDlg::OnLButtonDown(UINT flags, CPoint point) {
    m_voice.MoveBegins();
    m_game.OnLButtonDown(flags, point.x, point.y);
    m_voice.MoveEnds();
}

BOOL CBattleDlg::OnKeyDown(UINT key, UINT flags) {
    const CRect before = m_keys.TargetRect();
    const BoardRequest request = m_keys.Press(m_game, MoverRow(), key, flags);
    if (request == BoardRequest::None) return FALSE;
    RepaintTarget(before);
    if (request == BoardRequest::Commit) {
        // The move at the target is the very move a left click there makes.
        OnLButtonDown(MK_LBUTTON, m_keys.Target());
    } else {
        m_voice.Answer(request);
    }
    return TRUE;
}

void CBattleDlg::OnSetFocus() {
    RepaintBoardFocus();
}

void CBattleDlg::OnKillFocus() {
    RepaintBoardFocus();
    m_voice.BoardLeft();
}

void CBattleDlg::RepaintBoardFocus() {
    const CRect mark = m_keys.MarkRect();
    InvalidateRect(&mark, TRUE);
    for (const CRect& edge : BoardFocusEdges()) InvalidateRect(&edge, TRUE);
}

void CBattleDlg::MakeBoardArea() {
    if (m_board.GetQWidget()) return;
    m_board.Create(*this, CRect{0, 0, kBoardWidth, kBoardHeight});
    m_board.SetPartsSource([this] { return m_voice.BoardParts(); });
    m_voice.NameBoard();
}

void CBattleDlg::ResetTarget() {
    const CRect before = m_keys.TargetRect();
    m_keys.Home(m_game, MoverRow());
    RepaintTarget(before);
}

void CBattleDlg::RepaintTarget(const CRect& before) {
    const CRect after = m_keys.TargetRect();
    if (after == before) return;
    // Drawn only while the board has the focus: nothing to repaint for a mouse player. The
    // mark reaches a pixel beyond the square it covers.
    if (m_board.HasFocus()) {
        const CRect was{before.left - 1, before.top - 1, before.right + 1, before.bottom + 1};
        const CRect now = m_keys.MarkRect();
        InvalidateRect(&was, TRUE);
        InvalidateRect(&now, TRUE);
    }
    m_board.PartsChanged();
}

const RosterRow* CBattleDlg::MoverRow() {
    const Side side = m_game.SideToMove();
    return FindRow(side, ListOf(side).GetCurSel());
}

CRect CBattleDlg::ShipPicture(const RosterRow& row) {
    const ShipSprite& sprite = kShipSprites[static_cast<std::size_t>(&row - Roster().data())];
    const CShip& ship = m_game.Ship(row);
    const int left = ship.x + sprite.picture.dx;
    const int top = ship.y + sprite.picture.dy;
    return CRect{left, top, left + sprite.copy.width, top + sprite.copy.height};
}

void CBattleDlg::OnSysCommand(UINT id, LPARAM) {
    if ((id & 0xFFF0u) == static_cast<UINT>(IDM_ABOUTBOX)) {
        CAboutDlg about;
        about.DoModal();
    } else {
        // Minimize, Close and the rest keep their usual effect.
        Default();
    }
}

HICON CBattleDlg::OnQueryDragIcon() {
    return m_hIcon;
}

void CBattleDlg::OnAppAbout() {
    CAboutDlg about;
    about.DoModal();
}

void CBattleDlg::OnFileNew() {
    // Nine and seven entries, whatever KIA texts they hold now.
    for (int i = 0; i < kBlueShipCount; ++i) m_blueList.DeleteString(0);
    for (int i = 0; i < kRedShipCount; ++i) m_redList.DeleteString(0);
    // The initialisation of the window once more, but for the system menu, which keeps its entry:
    // the base refills the Red list from the template's data.
    CDialog::OnInitDialog();
    StartGame();
    InvalidateRect(nullptr, TRUE);
    m_voice.NewGameBegins();
}

// --- the game's window operations ---

std::int32_t CBattleDlg::GetListSelection(Side side) {
    return IsValidSide(side) ? ListOf(side).GetCurSel() : -1;
}

void CBattleDlg::ReplaceListEntry(Side side, std::int32_t index, const char* text) {
    CComboBox& list = ListOf(side);
    list.DeleteString(static_cast<UINT>(index));
    list.InsertString(index, text);
}

void CBattleDlg::SelectListEntry(Side side, std::int32_t index) {
    ListOf(side).SetCurSel(index);
}

void CBattleDlg::EnableList(Side side, bool enable) {
    CComboBox& list = ListOf(side);
    // The keyboard follows the turn: a disabled list would hand its focus to the panel figures.
    // It goes to the other list before this one is disabled, without that detour.
    CComboBox& other = ListOf(Enemy(side));
    if (!enable && list.HasFocus() && other.IsWindowEnabled()) other.SetFocus();
    list.EnableWindow(enable ? TRUE : FALSE);
}

void CBattleDlg::ShowSelectedShip(Side side) {
    RefreshPanelFrom(side);
}

void CBattleDlg::WritePanelMembers() {
    UpdateData(FALSE);
}

void CBattleDlg::InvalidateBoardRect(const GameRect& rect) {
    // The rules repaint the squares a move leaves and enters.
    RepaintSquare(rect);
}

bool CBattleDlg::AskYesNo(const char* text, const char* caption) {
    return MessageBox(text, caption, MB_YESNO) == IDYES;
}

void CBattleDlg::NewGame() {
    OnFileNew();
}

void CBattleDlg::EndProgram() {
    OnOK();
}

void CBattleDlg::PassClickOn() {
    Default();
}

void CBattleDlg::TellMove(const MoveOutcome& outcome) {
    m_voice.Told(outcome);
}
