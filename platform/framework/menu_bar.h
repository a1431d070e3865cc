// A dialog's menu bar and the menus of its window, with the keyboard ways of the desktops: Alt or
// F10 into the bar, Esc or F10 out of it, the arrows round a ring of the system menu and the
// bar's menus, and the keyboard always handed back to the window's controls. Private to the
// dialog layer.
#pragma once

#include <QMenu>
#include <QMenuBar>
#include <functional>

#include "platform/menu.h"

// A menu of the window: a menu of the bar, or the system menu.
class WindowMenu : public QMenu {
public:
    using QMenu::QMenu;

    // Esc or F10: the player leaves the menus.
    std::function<void()> onLeave;
    // The system menu's Left and Right: the last or the first of the bar's menus.
    std::function<void(int step)> onStep;

    // Opens at `at` as the keyboard opens a menu: with its first entry active.
    void OpenByKeyboard(const QPoint& at);
    void ActivateFirst();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The system menu as the program sees it, a CMenu, and as the window shows it, a WindowMenu.
class WindowSystemMenu : public CMenu {
public:
    explicit WindowSystemMenu(WindowMenu* menu) : CMenu(menu), m_shown(menu) {}
    WindowMenu* Shown() const noexcept { return m_shown; }

private:
    WindowMenu* m_shown;
};

class WindowMenuBar : public QMenuBar {
public:
    struct Hooks {
        std::function<void()> giveBack;        // the keyboard to the control that had it
        std::function<void()> openSystemMenu;  // by keyboard; nullptr without a system menu
    };

    WindowMenuBar(QWidget* parent, Hooks hooks);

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

    Hooks m_hooks;
};
