// CMenu: a window's system menu, and the menu bar built from a menu template.
//
// Implemented: AppendMenu (MF_STRING with a command id, MF_SEPARATOR), GetMenuItemCount,
// GetMenuItemID (0 for a separator), and the Qt menu behind it. Choosing an entry
// of a system menu sends WM_SYSCOMMAND with the entry's id to the window; choosing an entry of
// the menu bar sends WM_COMMAND with its command id.
// Not implemented: popups of a CMenu, checking, greying, inserting, removing, bitmaps.
#pragma once

#include "platform/messages.h"
#include "platform/types.h"

class QMenu;

class CMenu {
public:
    explicit CMenu(QMenu* menu) : m_menu(menu) {}
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    BOOL AppendMenu(UINT flags, UINT id = 0, const char* text = nullptr);
    int GetMenuItemCount() const;
    UINT GetMenuItemID(int position) const;

    QMenu* GetQMenu() const noexcept { return m_menu; }

private:
    QMenu* m_menu;
};
