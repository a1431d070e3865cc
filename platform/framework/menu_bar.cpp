// The keyboard ways of a dialog's menu bar and menus, on top of Qt's.
#include "platform/framework/menu_bar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcutEvent>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <utility>

namespace {

bool Plain(const QKeyEvent* event) {
    return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// -1 for Left, +1 for Right, 0 for any other key; mirrored where the text runs right to left.
int Step(const QKeyEvent* event, const QWidget* widget) {
    if (!Plain(event)) return 0;
    const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    return widget->isRightToLeft() ? -step : step;
}

}  // namespace

// --- LateAltKeys ---

LateAltKeys::LateAltKeys(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

LateAltKeys::~LateAltKeys() { qApp->removeEventFilter(this); }

bool LateAltKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // An Alt held while the player leaves for another program is let go there.
    if (type == QEvent::ApplicationDeactivate) m_altReachedWidgets = m_altOwed = false;
    if (type == QEvent::Shortcut) {
        const QKeySequence& keys = static_cast<QShortcutEvent*>(event)->key();
        if (!keys.isEmpty() && (keys[0].keyboardModifiers() & Qt::AltModifier) &&
            !m_altReachedWidgets)
            m_altOwed = true;
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    // A key reaches a window first and is then handed to its widget; only the widget's copy
    // tells that the key got through.
    if (!watched->isWidgetType()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool alt = key->key() == Qt::Key_Alt;
    if (alt) m_altReachedWidgets = type == QEvent::KeyPress;
    const bool owed = std::exchange(m_altOwed, false);
    return owed && alt && type == QEvent::KeyPress;
}

// --- WindowMenu ---

WindowMenu::WindowMenu(WindowMenuOwner& owner, const QString& title, QWidget* parent)
    : QMenu(title, parent), m_owner(owner) {}

void WindowMenu::OpenByKeyboard(const QPoint& at) {
    popup(at);
    ActivateFirst();
}

void WindowMenu::ActivateFirst() {
    for (QAction* action : actions()) {
        if (!action->isSeparator() && action->isVisible() && action->isEnabled()) {
            setActiveAction(action);
            return;
        }
    }
}

void WindowMenu::keyPressEvent(QKeyEvent* event) {
    // F10 goes in and out of the menus, as it does on the desktops.
    if (Plain(event) && event->key() == Qt::Key_F10) {
        event->accept();
        hide();
        m_owner.LeaveMenus();
        return;
    }
    if (const int step = Step(event, this); step && m_owner.StepsOut()) {
        event->accept();
        hide();
        m_owner.StepOut(step);
        return;
    }
    const bool escape = Plain(event) && event->key() == Qt::Key_Escape;
    QMenu::keyPressEvent(event);
    // Qt closes the menu and keeps the keyboard in the menu bar with the menu's title lit, so
    // that a second Esc is needed before Esc ends the dialog again and the arrows reach the
    // lists. One Esc leaves the menus here, as on the desktops the game runs on.
    if (escape) m_owner.LeaveMenus();
}

// --- WindowMenuBar ---

WindowMenuBar::WindowMenuBar(QWidget* parent, MenuBarOwner& owner)
    : QMenuBar(parent), m_owner(owner) {}

WindowMenu* WindowMenuBar::AddMenu(const QString& title) {
    auto* menu = new WindowMenu(*this, title, this);
    addMenu(menu);
    // A menu closed otherwise than by its keys (a click elsewhere) leaves the keyboard with the
    // bar and nothing open: it goes back to the controls, unless another menu opened instead.
    QObject::connect(menu, &QMenu::aboutToHide, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (hasFocus() && !QApplication::activePopupWidget()) Leave();
        });
    });
    return menu;
}

void WindowMenuBar::OpenMenu(int index) {
    const int count = MenuCount();
    if (count == 0) return;
    if (index < 0) index += count;
    if (index < 0 || index >= count) return;
    QAction* action = actions().at(index);
    setActiveAction(action);  // opens its menu
    if (auto* menu = dynamic_cast<WindowMenu*>(action->menu())) menu->ActivateFirst();
    // The bar takes the keyboard, as it does for Alt and a letter: a menu that closes for the
    // next one leaves the keyboard here, not on the control it came from, which would be
    // presented to readers between the two menus (and they would lose the menus' entries).
    if (!hasFocus()) setFocus(Qt::MenuBarFocusReason);
}

void WindowMenuBar::Leave() {
    for (QAction* action : actions())
        if (action->menu() && action->menu()->isVisible()) action->menu()->hide();
    // Losing the focus ends Qt's keyboard mode of the bar and puts its lit title out.
    if (hasFocus()) m_owner.GiveBackKeyboard();
}

int WindowMenuBar::IndexOf(const QAction* action) const {
    return static_cast<int>(actions().indexOf(const_cast<QAction*>(action)));
}

void WindowMenuBar::GiveBackIfIdle() {
    // Qt's bar hands the keyboard back to the widget that had it when the bar took it; after a
    // second Alt+letter that widget is the bar itself, and the keyboard would stay there with
    // nothing lit, Esc and the arrows spent on the bar.
    if (hasFocus() && !activeAction() && !QApplication::activePopupWidget())
        m_owner.GiveBackKeyboard();
}

bool WindowMenuBar::event(QEvent* event) {
    const bool handled = QMenuBar::event(event);
    // The second Alt leaves the bar when it is released.
    if (event->type() == QEvent::KeyRelease) GiveBackIfIdle();
    return handled;
}

void WindowMenuBar::keyPressEvent(QKeyEvent* event) {
    if (Plain(event) && event->key() == Qt::Key_F10) {
        event->accept();
        Leave();
        return;
    }
    // The system menu sits in the ring of menus before the first: Left from the first menu
    // (or Right from the last) opens it, as on the classic desktops.
    if (const int step = Step(event, this); step && m_owner.HasSystemMenu() && activeAction()) {
        const int next = IndexOf(activeAction()) + step;
        if (next < 0 || next >= MenuCount()) {
            event->accept();
            Leave();
            m_owner.OpenSystemMenu();
            return;
        }
    }
    QMenuBar::keyPressEvent(event);
    GiveBackIfIdle();
}

void WindowMenuBar::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
    QMenuBar::initStyleOption(option, action);
    // The styles here light a title only while its menu is open. A title lit from the keyboard
    // (Alt, or Esc in Qt's own bar) is drawn as an open one, or the keyboard seems lost.
    if ((option->state & QStyle::State_Selected) && hasFocus())
        option->state |= QStyle::State_Sunken;
}
