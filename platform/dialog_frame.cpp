// The frame of a dialog: its top-level window, system menu, menu bar, title bar and client area.
#include "platform/dialog_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QShortcut>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/dialog.h"
#include "platform/dialog_font.h"
#include "platform/menu.h"
#include "platform/menu_bar.h"
#include "platform/picture.h"
#include "platform/placement.h"
#include "platform/title_bar.h"
#include "platform/winapp.h"
#include "res/templates.h"

namespace {

QWidget* OwnerWindow(CWnd* parent, CWnd* self) {
    if (parent && parent->GetQWidget()) return parent->GetQWidget()->window();
    if (CWinApp* app = AfxGetApp();
        app && app->m_pMainWnd && app->m_pMainWnd != self && app->m_pMainWnd->GetQWidget())
        return app->m_pMainWnd->GetQWidget()->window();
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

}  // namespace

// --- DialogFrame ---

DialogFrame::DialogFrame(CDialog& owner, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), defaultCommand(IDOK), m_owner(owner) {
    m_focusWatch = QObject::connect(qApp, &QApplication::focusChanged, this,
                                    [this](QWidget*, QWidget* now) { NoteFocus(now); });
}

DialogFrame::~DialogFrame() {
    QObject::disconnect(m_focusWatch);
}

void DialogFrame::TakeBackFocus(Qt::FocusReason reason) {
    QWidget* client = m_owner.m_widget;
    QWidget* focus = focusWidget();
    if (!client || (focus && client->isAncestorOf(focus))) return;
    if (m_control && m_control->isEnabled() && m_control->isVisible()) {
        m_control->setFocus(reason);
    } else {
        m_owner.FocusFirstTabStop();
    }
}

void DialogFrame::keyPressEvent(QKeyEvent* event) {
    // An open drop-down list takes its keys itself; nothing of them is the dialog's.
    if (QApplication::activePopupWidget()) {
        event->ignore();
        return;
    }
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!plain) break;
            m_owner.SendCommand(defaultCommand, BN_CLICKED);
            return;
        case Qt::Key_Escape:
            if (!plain) break;
            m_owner.SendCommand(IDCANCEL, BN_CLICKED);
            return;
        // F10 opens the first menu, as on the desktops.
        case Qt::Key_F10:
            if (!plain || !m_owner.m_menuBar) break;
            static_cast<WindowMenuBar*>(m_owner.m_menuBar)->OpenMenu(0);
            return;
        default:
            break;
    }
    // Not QDialog's: it would turn Esc into reject() behind the message map's back.
    QWidget::keyPressEvent(event);  // NOLINT(bugprone-parent-virtual-call)
}

bool DialogFrame::event(QEvent* event) {
    // The window has reached another screen: its pictures are made ready for that screen's pixel
    // ratio now, before the repaint that follows, so that the paint only copies.
    if (event->type() == QEvent::ScreenChangeInternal) ScaledPicture::FollowScreenOf(this);
    return QDialog::event(event);
}

void DialogFrame::closeEvent(QCloseEvent* event) {
    if (m_owner.m_ended) {
        event->accept();
        return;
    }
    // The close box is the system menu's Close; the dialog ends through IDCANCEL.
    event->ignore();
    m_owner.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
}

void DialogFrame::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        // The picture the desktop shows for the minimised window.
        if (auto icon = reinterpret_cast<HICON>(m_owner.SendMessage(WM_QUERYDRAGICON)))
            setWindowIcon(*icon);
    }
    QDialog::changeEvent(event);
}

void DialogFrame::showEvent(QShowEvent* event) {
    // Qt has placed the window by now, but not yet put it on the screen: on a screen too small
    // for it, it goes where its title bar and lists can be reached.
    if (!event->spontaneous()) KeepOnScreen(*this);
    QDialog::showEvent(event);
}

void DialogFrame::NoteFocus(QWidget* now) {
    QWidget* client = m_owner.m_widget;
    if (now && now->window() == this) ShowFocusAlways(this);
    if (now && client && client->isAncestorOf(now)) m_control = now;
}

// --- DialogClient ---

DialogClient::DialogClient(CDialog& owner, QWidget* parent) : QWidget(parent), m_owner(owner) {
    // Qt fills the background before each paint: the erase of every invalidation.
    setAutoFillBackground(true);
}

void DialogClient::paintEvent(QPaintEvent* event) {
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
    } inPaint(m_owner, event->region());
    m_owner.SendMessage(WM_PAINT);
}

void DialogClient::Click(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    static_cast<DialogFrame*>(m_owner.m_dialog)->TakeBackFocus();
    const QPointF p = event->position();
    m_owner.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON,
                        MakePointParam(static_cast<int>(std::floor(p.x())),
                                       static_cast<int>(std::floor(p.y()))));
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
    auto* frame = new DialogFrame(*this, OwnerWindow(parent, this), flags);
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
    auto* frame = static_cast<DialogFrame*>(m_dialog);
    WindowMenuBar::Hooks hooks{[frame] { frame->TakeBackFocus(Qt::MenuBarFocusReason); },
                               nullptr};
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
        static_cast<WindowMenu*>(m_systemMenu->GetQMenu())->onStep = [bar](int step) {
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
        sysMenu ? std::function<void(QPoint)>([this](QPoint at) { ShowSystemMenu(false, at); })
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

void CDialog::ShowSystemMenu(bool byKeyboard, std::optional<QPoint> where) {
    if (!m_systemMenu || !m_dialog) return;
    // The keyboard is the controls' again once the menu closes, whatever had it before.
    if (m_menuBar) static_cast<WindowMenuBar*>(m_menuBar)->Leave();
    static_cast<DialogFrame*>(m_dialog)->TakeBackFocus(Qt::MenuBarFocusReason);
    auto* menu = static_cast<WindowMenu*>(m_systemMenu->GetQMenu());
    const QWidget* anchor = m_sysMenuButton ? m_sysMenuButton : m_widget;
    const QPoint at =
        where ? *where : anchor->mapToGlobal(QPoint(0, m_sysMenuButton ? anchor->height() : 0));
    if (byKeyboard) {
        menu->OpenByKeyboard(at);
    } else {
        menu->popup(at);
    }
}
