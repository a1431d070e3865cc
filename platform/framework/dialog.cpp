// CDialog: dialog windows built from templates: their controls, their modal run and data
// exchange, their messages and the controls found by id.
#include "platform/dialog.h"

#include <QApplication>
#include <QLabel>
#include <QRegion>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <span>
#include <utility>

#include "platform/a11y/control_accessible.h"
#include "platform/desktop/placement.h"
#include "platform/desktop/zoom.h"
#include "platform/framework/dialog_controls.h"
#include "platform/framework/dialog_frame.h"
#include "platform/framework/dialog_link.h"
#include "platform/framework/menu_bar.h"
#include "platform/framework/owned_window.h"
#include "platform/menu.h"
#include "res/templates.h"

namespace {

// Dialog units to pixels with base units 6 x 13 per 4 x 8 units, rounded to nearest.
int UnitsToX(int units) {
    return (units * 6 + (units >= 0 ? 2 : -2)) / 4;
}
int UnitsToY(int units) {
    return (units * 13 + (units >= 0 ? 4 : -4)) / 8;
}

QRect UnitsToRect(int x, int y, int cx, int cy) {
    const int left = UnitsToX(x);
    const int top = UnitsToY(y);
    return {left, top, UnitsToX(x + cx) - left, UnitsToY(y + cy) - top};
}

// A label names its control without its closing colon: the colon is punctuation on screen,
// not part of what a screen reader should say.
QString NameFromLabel(const QString& text) {
    QString name = text.trimmed();
    if (name.endsWith(u':')) name.chop(1);
    return name.trimmed();
}

}  // namespace

// --- CDialog ---

const MessageMap* CDialog::GetThisMessageMap() {
    static constexpr MessageEntry kEntries[] = {
        MapCommand<&CDialog::OnOK>(IDOK),
        MapCommand<&CDialog::OnCancel>(IDCANCEL),
    };
    static constexpr MessageMap kMap{&CWnd::GetThisMessageMap, kEntries};
    return &kMap;
}

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_template(res::FindDialog(static_cast<std::int32_t>(templateId))),
      m_parent(parent),
      m_frameLink(std::make_unique<DialogLink>(*this)) {}

CDialog::~CDialog() {
    DestroyWidgets();
}

bool CDialog::MakeWindow(CWnd* parent) {
    // The program's first window settles the scale it is shown at. Below one device pixel per
    // logical pixel the layer draws it smaller itself, with its fonts made for that: the window
    // is made again, as often as it takes to fit. Only its frame, bars and client area weigh in
    // its size (the controls lie inside the client area, whose size the template fixes), so the
    // controls are made once, in the window that stays.
    do {
        DestroyWidgets();
        if (!m_template || !qApp) return false;
        m_ended = false;
        m_result = 0;
        MakeFrame(parent);
        auto* layout = new QVBoxLayout(m_dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        MakeSystemMenu();
        MakeMenuBar();
        MakeHead(layout);
        MakeClient(layout);
    } while (FitScaleToScreen(*m_dialog));
    MakeControls();
    // The window manager answers the question of the window's frame while the dialog readies
    // its controls, which is time it would otherwise be waited for when the window is shown.
    m_dialog->AskFrameEarly();
    return true;
}

void CDialog::MakeClient(QVBoxLayout* layout) {
    auto* client = new DialogClient(*m_frameLink, *m_dialog);
    client->setFixedSize(Zoomed(UnitsToX(m_template->cx)), Zoomed(UnitsToY(m_template->cy)));
    layout->addWidget(client);
    m_widget = client;
}

void CDialog::MakeControls() {
    InstallControlAccessibility();
    const ControlSite site{m_widget, *m_frameLink, &m_dialog->defaultCommand};
    std::vector<std::pair<QLabel*, int>> labels;  // each label and the control it names
    for (const res::ControlTemplate& c : m_template->controls) {
        const ControlKind& kind = ControlKindOf(c);
        QWidget* w = kind.Make(c, Zoomed(UnitsToRect(c.x, c.y, c.cx, c.cy)), site);
        m_controls.try_emplace(c.id, Control{w, &kind});
        if (c.style & res::ctl::kTabStop)
            m_tabStops.push_back(w);
        else if (w->focusPolicy() != Qt::NoFocus)
            w->setFocusPolicy(Qt::ClickFocus);
        if (c.style & res::ctl::kDisabled) w->setEnabled(false);
        if (!(c.style & res::ctl::kVisible)) w->hide();
        if (auto* label = qobject_cast<QLabel*>(w); label && c.labelFor && c.text)
            labels.emplace_back(label, c.labelFor);
    }
    LinkLabels(labels);
}

// The buddy gives screen readers the label relation. A list is called by the entry it shows
// and a static text by its text, as Qt calls them; a figure has no words of its own, so its
// label's words name it.
void CDialog::LinkLabels(const std::vector<std::pair<QLabel*, int>>& labels) {
    for (const auto& [label, id] : labels) {
        const auto it = m_controls.find(id);
        if (it == m_controls.end()) continue;
        label->setBuddy(it->second.widget);
        if (it->second.kind->NamedByLabel())
            it->second.widget->setAccessibleName(NameFromLabel(label->text()));
    }
}

LRESULT CDialog::SendCommand(int id, UINT code) {
    return SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(id), code), 0);
}

void CDialog::RunInit() {
    if (SendMessage(WM_INITDIALOG) && !m_ended) FocusFirstTabStop();
}

void CDialog::FocusFirstTabStop() {
    for (QWidget* w : m_tabStops) {
        if (!w->isHidden() && w->isEnabled()) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

int CDialog::DoModal() {
    if (!MakeWindow(m_parent)) return -1;
    RunInit();
    int result = m_result;
    if (!m_ended) {
        m_dialog->setWindowModality(Qt::ApplicationModal);
        const int exec = m_dialog->exec();
        result = m_ended ? m_result : exec;
    }
    QWidget* owner = m_dialog->parentWidget();
    DestroyWidgets();
    ReactivateOwner(owner);
    return result;
}

BOOL CDialog::Create(CWnd* parent) {
    if (!MakeWindow(parent ? parent : m_parent)) return FALSE;
    RunInit();
    if (!m_ended) m_dialog->show();
    return TRUE;
}

BOOL CDialog::DestroyWindow() {
    if (!m_dialog) return FALSE;
    DestroyWidgets();
    return TRUE;
}

void CDialog::EndDialog(int result) {
    m_ended = true;
    m_result = result;
    // done() leaves the modal loop once the handler that called us has returned.
    if (m_dialog) m_dialog->done(result);
}

BOOL CDialog::OnInitDialog() {
    for (const res::DialogInitRecord& record :
         m_template ? m_template->init : std::span<const res::DialogInitRecord>{}) {
        CWnd* item = GetDlgItem(record.controlId);
        if (!item ||
            item->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(record.text)) < 0) {
            EndDialog(-1);
            return FALSE;
        }
    }
    if (!UpdateData(FALSE)) {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    if (!m_widget) return FALSE;
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return dx.Failed() ? FALSE : TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return OnInitDialog();
        // The dialog manager turns a close request into Cancel.
        case WM_CLOSE:
            return SendCommand(IDCANCEL, BN_CLICKED);
        case WM_SETICON: {
            const bool big = wParam == ICON_BIG;
            const HICON previous = big ? m_bigIcon : m_smallIcon;
            (big ? m_bigIcon : m_smallIcon) = reinterpret_cast<HICON>(lParam);
            ApplyIcons();
            return reinterpret_cast<LRESULT>(previous);
        }
        default:
            return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

QDialog* CDialog::GetQDialog() const noexcept {
    return m_dialog;
}

QWidget* CDialog::GetMenuBarWidget() const noexcept {
    return m_menuBar;
}

QWidget* CDialog::GetSystemMenuButton() const noexcept {
    return m_sysMenuButton;
}

CMenu* CDialog::SystemMenu() {
    return m_systemMenu.get();
}

QWidget* CDialog::GetControlWidget(int id) const {
    // By id from a map, not by a scan of the children: every panel write looks up six controls,
    // and a scan costs more than the rules and the panel's texts together.
    const auto it = m_controls.find(id);
    return it != m_controls.end() ? it->second.widget : nullptr;
}

CWnd* CDialog::GetDlgItem(int id) {
    const auto it = m_controls.find(id);
    if (it == m_controls.end()) return nullptr;
    const Control& control = it->second;
    for (CWnd* bound : m_bound)
        if (bound->GetQWidget() == control.widget) return bound;
    auto& item = m_items[id];
    if (!item || item->GetQWidget() != control.widget) {
        item = control.kind->MakeWrapper();
        Attach(*item, control.widget, nullptr, control.kind);
    }
    return item.get();
}

LRESULT CDialog::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* item = GetDlgItem(id);
    return item ? item->SendMessage(message, wParam, lParam) : 0;
}

bool CDialog::Bind(CWnd& wrapper, int id) {
    const auto it = m_controls.find(id);
    if (it == m_controls.end()) return false;
    Attach(wrapper, it->second.widget, this, it->second.kind);
    m_bound.push_back(&wrapper);
    return true;
}

void CDialog::Unbind(CWnd* control) {
    m_bound.erase(std::remove(m_bound.begin(), m_bound.end(), control), m_bound.end());
}

void CDialog::DestroyWidgets() {
    // Bound members outlive the window; they forget it, and the next window binds them anew.
    for (CWnd* bound : std::vector<CWnd*>(m_bound)) Release(*bound);
    m_bound.clear();
    m_items.clear();
    m_controls.clear();
    m_systemMenu.reset();
    m_tabStops.clear();
    m_menuBar = nullptr;
    m_titleBar = nullptr;
    m_sysMenuButton = nullptr;
    m_widget = nullptr;
    m_bigIcon = nullptr;
    m_smallIcon = nullptr;
    delete m_dialog;
    m_dialog = nullptr;
}

// --- what the dialog's windows hand on to it ---

QWidget* DialogLink::ClientArea() {
    return m_dialog.m_widget;
}

bool DialogLink::Ended() {
    return m_dialog.m_ended;
}

LRESULT DialogLink::Message(UINT message, WPARAM wParam, LPARAM lParam) {
    return m_dialog.SendMessage(message, wParam, lParam);
}

LRESULT DialogLink::Command(int id, UINT code) {
    return m_dialog.SendCommand(id, code);
}

void DialogLink::FocusFirstControl() {
    m_dialog.FocusFirstTabStop();
}

bool DialogLink::OpenFirstMenu() {
    if (!m_dialog.m_menuBar) return false;
    m_dialog.m_menuBar->OpenMenu(0);
    return true;
}

void DialogLink::PaintClient(const QRegion& region) {
    // While it paints, the window knows which parts of it are being painted.
    struct InPaint {
        CDialog& wnd;
        InPaint(CDialog& w, const QRegion& region) : wnd(w) {
            wnd.m_inPaint = true;
            // In the layout's pixels, as the program paints.
            for (const QRect& painted : region) {
                const QRect r = UnzoomedOut(painted);
                wnd.m_paintRects.push_back(
                    {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
            }
        }
        ~InPaint() {
            wnd.m_inPaint = false;
            wnd.m_paintRects.clear();
        }
    } inPaint(m_dialog, region);
    m_dialog.SendMessage(WM_PAINT);
}

void DialogLink::GiveBackKeyboard() {
    m_dialog.m_dialog->TakeBackFocus(Qt::MenuBarFocusReason);
}

bool DialogLink::HasSystemMenu() const {
    return m_dialog.m_systemMenu != nullptr;
}

void DialogLink::OpenSystemMenu() {
    m_dialog.ShowSystemMenu(true);
}

bool DialogLink::StepsOut() const {
    return m_dialog.m_menuBar != nullptr;
}

void DialogLink::StepOut(int step) {
    m_dialog.m_menuBar->OpenMenu(step < 0 ? -1 : 0);
}

void DialogLink::TitleBarCommand(unsigned command) {
    m_dialog.SendMessage(WM_SYSCOMMAND, command, 0);
}

void DialogLink::OpenSystemMenuAt(QPoint at) {
    m_dialog.ShowSystemMenu(false, &at);
}
