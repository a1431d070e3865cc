// CDialog: dialog windows built from templates, the steps of making their windows, their
// controls, menus and icons.
#include "platform/dialog.h"

#include <QAction>
#include <QApplication>
#include <QIconEngine>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "platform/control_accessible.h"
#include "platform/dialog_controls.h"
#include "platform/dialog_font.h"
#include "platform/dialog_frame.h"
#include "platform/menu.h"
#include "platform/menu_bar.h"
#include "platform/owned_window.h"
#include "platform/title_bar.h"
#include "platform/winapp.h"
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

QWidget* OwnerWindow(CWnd* parent, CWnd* self) {
    if (parent && parent->GetQWidget()) return parent->GetQWidget()->window();
    if (CWinApp* app = AfxGetApp();
        app && app->m_pMainWnd && app->m_pMainWnd != self && app->m_pMainWnd->GetQWidget())
        return app->m_pMainWnd->GetQWidget()->window();
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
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
      m_frameLink(std::make_unique<DialogWindowsOwner>()) {
    DialogWindowsOwner& link = *m_frameLink;
    link.clientArea = [this] { return m_widget; };
    link.ended = [this] { return m_ended; };
    link.message = [this](UINT message, WPARAM wParam, LPARAM lParam) {
        return SendMessage(message, wParam, lParam);
    };
    link.command = [this](int id, UINT code) { return SendCommand(id, code); };
    link.focusFirstControl = [this] { FocusFirstTabStop(); };
    link.openFirstMenu = [this] {
        if (!m_menuBar) return false;
        m_menuBar->OpenMenu(0);
        return true;
    };
    link.paintClient = [this](const QRegion& region) {
        // While it paints, the window knows which parts of it are being painted.
        struct InPaint {
            CDialog& wnd;
            InPaint(CDialog& w, const QRegion& region) : wnd(w) {
                wnd.m_inPaint = true;
                for (const QRect& r : region)
                    wnd.m_paintRects.push_back(
                        {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
            }
            ~InPaint() {
                wnd.m_inPaint = false;
                wnd.m_paintRects.clear();
            }
        } inPaint(*this, region);
        SendMessage(WM_PAINT);
    };
}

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
    auto* client = new DialogClient(*m_frameLink, *m_dialog);
    client->setFixedSize(UnitsToX(m_template->cx), UnitsToY(m_template->cy));
    layout->addWidget(client);
    m_widget = client;
}

void CDialog::MakeControls() {
    InstallControlAccessibility();
    const ControlSite site{m_widget, [this](int id, UINT code) { SendCommand(id, code); },
                           &m_dialog->defaultCommand};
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
    if (m_sysMenuButton) m_sysMenuButton->setIcon(small ? *small : QIcon());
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
    m_systemWindowMenu = nullptr;
    m_menuBar = nullptr;
    m_titleBar = nullptr;
    m_sysMenuButton = nullptr;
    m_widget = nullptr;
    m_bigIcon = nullptr;
    m_smallIcon = nullptr;
    delete m_dialog;
    m_dialog = nullptr;
}

// --- the steps of making a dialog's window ---

DialogFrame* CDialog::MakeFrame(CWnd* parent) {
    const res::DialogTemplate& t = *m_template;
    Qt::WindowFlags flags = Qt::CustomizeWindowHint;
    // A window with its own task-bar button is a main window to the desktop, not a dialog.
    flags |= (t.style & res::dlg::kAppWindow) ? Qt::Window : Qt::Dialog;
    if (t.style & res::dlg::kCaption) flags |= Qt::WindowTitleHint;
    if (t.style & res::dlg::kSysMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (t.style & res::dlg::kMinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
    // Where the desktop draws no title bar, the window carries the layer's own, with the
    // template's caption and buttons, instead of Qt's.
    // (Qt keeps its own frame for a frameless window that still asks for any title-bar hint.)
    if (HasOwnTitleBar()) flags = (flags & Qt::WindowType_Mask) | Qt::FramelessWindowHint;
    auto* frame = new DialogFrame(*m_frameLink, OwnerWindow(parent, this), flags);
    m_dialog = frame;
    ShowFocusAlways(frame);
    if (t.style & res::dlg::kSetFont) frame->setFont(DialogFont(t.fontFace, t.fontPoints));
    TakeOwnersFont(frame);  // an owned dialog without a font of its own
    frame->setWindowTitle(QString::fromUtf8(t.caption));
    return frame;
}

bool CDialog::HasOwnTitleBar() const {
    return (m_template->style & res::dlg::kCaption) && OwnTitleBars();
}

void CDialog::MakeSystemMenu() {
    if (!(m_template->style & res::dlg::kSysMenu)) return;
    // The standard entries, then whatever the program appends.
    auto* menu = new WindowMenu(m_dialog);
    TakeOwnersFont(menu);
    m_systemMenu = std::make_unique<CMenu>(menu);
    m_systemWindowMenu = menu;
    ResetSystemMenu();
    QObject::connect(menu, &QMenu::triggered, m_dialog, [this](QAction* action) {
        SendMessage(WM_SYSCOMMAND, action->data().toUInt(), 0);
    });
    auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), m_dialog);
    QObject::connect(shortcut, &QShortcut::activated, m_dialog, [this] { ShowSystemMenu(true); });
    // Alt+F4 is the system menu's Close. Most desktops take it themselves and close the
    // window as its close box does; where none does, the window hears it and closes itself.
    auto* close = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), m_dialog);
    QObject::connect(close, &QShortcut::activated, m_dialog,
                     [this] { SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0); });
}

void CDialog::MakeMenuBar() {
    const res::MenuTemplate* menu = m_template->menu ? res::FindMenu(m_template->menu) : nullptr;
    if (!menu) return;
    DialogFrame* frame = m_dialog;
    WindowMenuBar::Hooks hooks{[frame] { frame->TakeBackFocus(Qt::MenuBarFocusReason); }, nullptr};
    if (m_systemMenu) hooks.openSystemMenu = [this] { ShowSystemMenu(true); };
    auto* bar = new WindowMenuBar(m_dialog, std::move(hooks));
    m_menuBar = bar;
    QMenu* popup = nullptr;
    const char* popupName = nullptr;
    for (const res::MenuItemTemplate& item : menu->items) {
        if (!popup || std::string_view(popupName) != item.popup) {
            popup = bar->AddMenu(QString::fromUtf8(item.popup));
            TakeOwnersFont(popup);
            popupName = item.popup;
        }
        if (!item.text) {
            popup->addSeparator();
            continue;
        }
        QAction* action = popup->addAction(QString::fromUtf8(item.text));
        action->setData(item.command);
        // A command chosen by keyboard after a second Alt+letter leaves Qt's bar with the
        // keyboard; the command finds it back where the player left it.
        QObject::connect(action, &QAction::triggered, m_dialog, [this, frame, id = item.command] {
            frame->TakeBackFocus(Qt::MenuBarFocusReason);
            SendCommand(id, 0);
        });
    }
    if (m_systemMenu) {
        m_systemWindowMenu->onStep = [bar](int step) {
            bar->OpenMenu(step < 0 ? -1 : 0);
        };
    }
    // Where the window carries the layer's title bar, the system menu is on the bar's icon.
    if (m_systemMenu && !HasOwnTitleBar()) {
        auto* button = new QToolButton(bar);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(16, 16));
        button->setToolTip(QStringLiteral("System menu"));
        m_sysMenuButton = button;
        QObject::connect(button, &QToolButton::clicked, m_dialog,
                         [this] { ShowSystemMenu(false); });
        bar->setCornerWidget(button, Qt::TopLeftCorner);
    }
}

void CDialog::MakeHead(QVBoxLayout* layout) {
    if (!HasOwnTitleBar()) {
        if (m_menuBar) layout->setMenuBar(m_menuBar);
        return;
    }
    const bool sysMenu = m_systemMenu != nullptr;
    auto* titleBar = new TitleBar(
        m_dialog, {(m_template->style & res::dlg::kMinimizeBox) != 0, sysMenu},
        [this](unsigned command) { SendMessage(WM_SYSCOMMAND, command, 0); },
        sysMenu ? std::function<void(QPoint)>([this](QPoint at) { ShowSystemMenu(false, &at); })
                : nullptr);
    m_titleBar = titleBar;
    if (titleBar->MenuButton()) m_sysMenuButton = titleBar->MenuButton();
    QWidget* head = titleBar;
    if (m_menuBar) {
        head = new QWidget(m_dialog);
        auto* stack = new QVBoxLayout(head);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(0);
        stack->addWidget(titleBar);
        stack->addWidget(m_menuBar);
    }
    layout->setMenuBar(head);
}

void CDialog::ResetSystemMenu() {
    if (!m_systemMenu) return;
    QMenu* menu = m_systemMenu->GetQMenu();
    menu->clear();
    if (m_template->style & res::dlg::kMinimizeBox)
        m_systemMenu->AppendMenu(MF_STRING, SC_MINIMIZE, "Mi&nimize");
    m_systemMenu->AppendMenu(MF_STRING, SC_CLOSE, "&Close");
    menu->actions().back()->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    menu->actions().back()->setShortcutVisibleInContextMenu(true);
}

void CDialog::ShowSystemMenu(bool byKeyboard, const QPoint* where) {
    if (!m_systemMenu || !m_dialog) return;
    // The keyboard is the controls' again once the menu closes, whatever had it before.
    if (m_menuBar) m_menuBar->Leave();
    m_dialog->TakeBackFocus(Qt::MenuBarFocusReason);
    WindowMenu* menu = m_systemWindowMenu;
    const QWidget* anchor = m_sysMenuButton ? m_sysMenuButton : m_widget;
    const QPoint at =
        where ? *where : anchor->mapToGlobal(QPoint(0, m_sysMenuButton ? anchor->height() : 0));
    if (byKeyboard) {
        menu->OpenByKeyboard(at);
    } else {
        menu->popup(at);
    }
}
