// A dialog's menu bar and the menus of its window, with the keyboard ways of the desktops: Alt or
// F10 into the bar, Esc or F10 out of it, the arrows round a ring of the system menu and the
// bar's menus, and the keyboard always handed back to the window's controls. Private to the
// dialog layer.
#pragma once

#include <QMenu>
#include <QMenuBar>

#include "platform/menu.h"

// Where a menu of the window hands on the keys that leave it: the menu bar for its menus, the
// dialog for its system menu.
class WindowMenuOwner {
public:
    // Esc or F10: the player leaves the menus.
    virtual void LeaveMenus() = 0;
    // Whether Left and Right leave the menu for the next in the ring (the system menu's do; in
    // the bar's own menus Qt goes from menu to menu itself), and the step they take, -1 or +1.
    virtual bool StepsOut() const = 0;
    virtual void StepOut(int step) = 0;

protected:
    ~WindowMenuOwner() = default;
};

// A menu of the window: a menu of the bar, or the system menu.
class WindowMenu : public QMenu {
public:
    WindowMenu(WindowMenuOwner& owner, const QString& title, QWidget* parent);

    // Opens at `at` as the keyboard opens a menu: with its first entry active.
    void OpenByKeyboard(const QPoint& at);
    void ActivateFirst();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    WindowMenuOwner& m_owner;
};

// The system menu as the program sees it, a CMenu, and as the window shows it, a WindowMenu.
class WindowSystemMenu : public CMenu {
public:
    explicit WindowSystemMenu(WindowMenu* menu) : CMenu(menu), m_shown(menu) {}
    WindowMenu* Shown() const noexcept { return m_shown; }

private:
    WindowMenu* m_shown;
};

// Keeps the menus open when a screen reader hands on the Alt of an Alt+key after the key itself.
// Qt's accessibility bridge holds each key back until the reader has seen it, but a key taken as
// a shortcut never waits, so on a busy machine Alt+F can open File before the Alt press reaches
// any widget. That press, arriving late, is the same Alt, not a new one; an open menu would take
// it for Alt alone and close. A late Alt press is the first key the widgets get after the
// shortcut; any other key first means the reader kept the Alt, and nothing is owed.
class LateAltKeys : public QObject {
public:
    explicit LateAltKeys(QObject* parent);
    ~LateAltKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_altReachedWidgets = false;  // the Alt that is down has been delivered
    bool m_altOwed = false;            // a shortcut with Alt came before its Alt
};

// What a window's menu bar hands on to its window.
class MenuBarOwner {
public:
    // The keyboard back to the control that had it.
    virtual void GiveBackKeyboard() = 0;
    virtual bool HasSystemMenu() const = 0;
    // Opens the system menu as the keyboard does.
    virtual void OpenSystemMenu() = 0;

protected:
    ~MenuBarOwner() = default;
};

class WindowMenuBar : public QMenuBar, private WindowMenuOwner {
public:
    WindowMenuBar(QWidget* parent, MenuBarOwner& owner);

    WindowMenu* AddMenu(const QString& title);
    // Opens menu `index` as the keyboard does, with its first entry active; a negative index
    // counts from the end.
    void OpenMenu(int index);
    // Leaves the menus: an open one closes, the lit title goes out, and the keyboard goes back.
    void Leave();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;

private:
    int IndexOf(const QAction* action) const;
    int MenuCount() const { return static_cast<int>(actions().size()); }
    void GiveBackIfIdle();
    // Its menus' keys: Esc and F10 leave the menus; Left and Right are Qt's.
    void LeaveMenus() override { Leave(); }
    bool StepsOut() const override { return false; }
    void StepOut(int) override {}

    MenuBarOwner& m_owner;
    LateAltKeys m_lateAlt{this};
};
