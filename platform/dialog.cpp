// CDialog: dialog windows built from templates, their keys, menus and data exchange.
#include "platform/dialog.h"

#include <QApplication>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "platform/control_accessible.h"
#include "platform/dialog_controls.h"
#include "platform/dialog_frame.h"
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

// A window's icon made of its small and large icons: the small one wherever a picture of at
// most 16 pixels is asked for, the large one elsewhere. Neither is read before it is drawn.
class IconPairEngine : public QIconEngine {
public:
    IconPairEngine(QIcon small, QIcon big) : m_small(std::move(small)), m_big(std::move(big)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return For(size).pixmap(size, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        For(rect.size()).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return For(size).actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        for (const QSize& size : m_small.availableSizes(mode, state))
            if (IsSmall(size)) sizes.append(size);
        for (const QSize& size : m_big.availableSizes(mode, state))
            if (!IsSmall(size)) sizes.append(size);
        return sizes;
    }
    bool isNull() override { return m_small.isNull() && m_big.isNull(); }
    QIconEngine* clone() const override { return new IconPairEngine(*this); }
    QString key() const override { return QStringLiteral("IconPairEngine"); }

private:
    static bool IsSmall(const QSize& size) { return std::max(size.width(), size.height()) <= 16; }
    const QIcon& For(const QSize& size) const { return IsSmall(size) ? m_small : m_big; }

    QIcon m_small;
    QIcon m_big;
};

}  // namespace

void TakeOwnersFont(QWidget* window) {
    window->setAttribute(Qt::WA_WindowPropagation);
}

void ShowFocusAlways(QWidget* window) {
    window->setAttribute(Qt::WA_KeyboardFocusChange);
}

void ReactivateOwner(QWidget* owner) {
    if (owner && owner->isVisible() && !owner->isMinimized()) owner->activateWindow();
}

// --- data exchange ---

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    if (dx->Failed() || control.GetQWidget()) return;
    if (!dx->m_pDlgWnd->Bind(control, id)) dx->Fail();
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    if (dx->Failed()) return;
    CWnd* item = dx->m_pDlgWnd->GetDlgItem(id);
    if (!item) {
        dx->Fail();
        return;
    }
    if (dx->m_bSaveAndValidate) {
        value = item->GetWindowText();
    } else {
        item->SetWindowText(value);
    }
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
    if (dx->Failed()) return;
    CWnd* item = dx->m_pDlgWnd->GetDlgItem(id);
    if (!item) {
        dx->Fail();
        return;
    }
    if (!dx->m_bSaveAndValidate) {
        item->SetWindowText(std::to_string(value).c_str());
        return;
    }
    const CString text = item->GetWindowText();
    std::string_view s(text.GetString());
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int parsed = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), parsed);
    if (s.empty() || error != std::errc() || end != s.data() + s.size()) {
        dx->Fail();
        return;
    }
    value = parsed;
}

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
    : m_template(res::FindDialog(static_cast<std::int32_t>(templateId))), m_parent(parent) {}

CDialog::~CDialog() {
    DestroyWidgets();
}

bool CDialog::MakeWindow(CWnd* parent) {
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
    MakeControls();
    return true;
}

void CDialog::MakeClient(QVBoxLayout* layout) {
    auto* client = new DialogClient(*this, m_dialog);
    client->setFixedSize(UnitsToX(m_template->cx), UnitsToY(m_template->cy));
    layout->addWidget(client);
    m_widget = client;
}

void CDialog::MakeControls() {
    InstallControlAccessibility();
    const ControlSite site{m_widget, [this](int id, UINT code) { SendCommand(id, code); },
                           &static_cast<DialogFrame*>(m_dialog)->defaultCommand};
    std::vector<std::pair<QLabel*, int>> labels;  // each label and the control it names
    for (const res::ControlTemplate& c : m_template->controls) {
        const ControlKind& kind = ControlKind::Of(c);
        QWidget* w = kind.Make(c, UnitsToRect(c.x, c.y, c.cx, c.cy), site);
        w->setProperty("controlId", c.id);
        m_controls.try_emplace(c.id, Control{w, &kind});
        w->setProperty("tabStop", (c.style & res::ctl::kTabStop) != 0);
        if (!(c.style & res::ctl::kTabStop) && w->focusPolicy() != Qt::NoFocus)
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
    const QList<QWidget*> children = m_widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : children) {
        if (w->property("tabStop").toBool() && !w->isHidden() && w->isEnabled()) {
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

void CDialog::ApplyIcons() {
    if (!m_dialog) return;
    // The desktop picks the size it needs from one icon holding both.
    const HICON small = m_smallIcon ? m_smallIcon : m_bigIcon;
    const HICON big = m_bigIcon ? m_bigIcon : m_smallIcon;
    m_dialog->setWindowIcon(!small         ? QIcon()
                            : small == big ? *small
                                           : QIcon(new IconPairEngine(*small, *big)));
    if (auto* button = qobject_cast<QToolButton*>(m_sysMenuButton))
        button->setIcon(small ? *small : QIcon());
}

QWidget* CDialog::GetControlWidget(int id) const {
    // Every panel write looks up six controls; a scan of the children's properties cost more
    // than the rules and the panel's texts together.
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
        item->Attach(control.widget, nullptr, control.kind);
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
    wrapper.Attach(it->second.widget, this, it->second.kind);
    m_bound.push_back(&wrapper);
    return true;
}

void CDialog::Unbind(CWnd* control) {
    m_bound.erase(std::remove(m_bound.begin(), m_bound.end(), control), m_bound.end());
}

void CDialog::DestroyWidgets() {
    // Bound members outlive the window; they forget it, and the next window binds them anew.
    for (CWnd* bound : std::vector<CWnd*>(m_bound)) {
        bound->m_owner = nullptr;
        bound->m_widget = nullptr;
        bound->m_kind = nullptr;
    }
    m_bound.clear();
    m_items.clear();
    m_controls.clear();
    m_systemMenu.reset();
    m_menuBar = nullptr;
    m_titleBar = nullptr;
    m_sysMenuButton = nullptr;
    m_widget = nullptr;
    m_bigIcon = nullptr;
    m_smallIcon = nullptr;
    delete m_dialog;
    m_dialog = nullptr;
}
