// CDialog: the steps of making a dialog's window: its frame, its system menu, its menu bar, its
// head (the layer's own title bar where the desktop draws none) and its icons.
#include <QAction>
#include <QApplication>
#include <QIconEngine>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/desktop/dialog_font.h"
#include "platform/desktop/title_bar.h"
#include "platform/dialog.h"
#include "platform/drawing/icon_sizes.h"
#include "platform/framework/dialog_frame.h"
#include "platform/framework/dialog_link.h"
#include "platform/framework/menu_bar.h"
#include "platform/framework/owned_window.h"
#include "platform/menu.h"
#include "platform/winapp.h"
#include "res/templates.h"

namespace {

// A window's icon made of its small and large icons: the small one wherever a picture of at
// most the small icon's size is asked for, the large one elsewhere. Neither is read before it is
// drawn.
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
    static bool IsSmall(const QSize& size) {
        return std::max(size.width(), size.height()) <= kSmallIconSize;
    }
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

// --- the steps of making a dialog's window ---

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

DialogFrame* CDialog::MakeFrame(CWnd* parent) {
    const res::DialogTemplate& t = *m_template;
    Qt::WindowFlags flags = Qt::CustomizeWindowHint;
    // A window with its own task-bar button is a main window to the desktop, not a dialog.
    flags |= (t.style & res::dlg::kAppWindow) ? Qt::Window : Qt::Dialog;
    if (t.style & res::dlg::kCaption) flags |= Qt::WindowTitleHint;
    if (t.style & res::dlg::kSysMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (t.style & res::dlg::kMinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
    // Where the desktop draws no title bar, the window carries the layer's own, with the
    // template's caption and buttons, instead of Qt's (MakeHead fits it).
    if (HasOwnTitleBar()) flags = WithOwnTitleBar(flags);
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
    auto* menu = new WindowMenu(*m_frameLink, QString(), m_dialog);
    TakeOwnersFont(menu);
    m_systemMenu = std::make_unique<WindowSystemMenu>(menu);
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
    auto* bar = new WindowMenuBar(m_dialog, *m_frameLink);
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
    // Where the window carries the layer's title bar, the system menu is on the bar's icon.
    if (m_systemMenu && !HasOwnTitleBar()) {
        auto* button = new QToolButton(bar);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(kSmallIconSize, kSmallIconSize));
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
    TitleBar* titleBar =
        FitTitleBar(m_dialog, {(m_template->style & res::dlg::kMinimizeBox) != 0, sysMenu, sysMenu},
                    *m_frameLink, m_menuBar);
    m_titleBar = titleBar;
    if (titleBar->MenuButton()) m_sysMenuButton = titleBar->MenuButton();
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
    WindowMenu* menu = m_systemMenu->Shown();
    const QWidget* anchor = m_sysMenuButton ? m_sysMenuButton : m_widget;
    const QPoint at =
        where ? *where : anchor->mapToGlobal(QPoint(0, m_sysMenuButton ? anchor->height() : 0));
    if (byKeyboard) {
        menu->OpenByKeyboard(at);
    } else {
        menu->popup(at);
    }
}
