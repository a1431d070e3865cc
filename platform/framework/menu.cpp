// CMenu on a QMenu: each entry is an action that carries its command id.
#include "platform/menu.h"

#include <QAction>
#include <QMenu>

BOOL CMenu::AppendMenu(UINT flags, UINT id, const char* text) {
    if (!m_menu) return FALSE;
    if (flags & MF_SEPARATOR) {
        m_menu->addSeparator();
        return TRUE;
    }
    QAction* action = m_menu->addAction(QString::fromUtf8(text ? text : ""));
    action->setData(id);
    return TRUE;
}

int CMenu::GetMenuItemCount() const {
    return m_menu ? static_cast<int>(m_menu->actions().size()) : -1;
}

// Separators take up positions too: after one entry and a separator, the next entry is at position
// 2. The result 0 stands alike for no menu, a position out of range and a separator.
UINT CMenu::GetMenuItemID(int position) const {
    if (!m_menu || position < 0 || position >= m_menu->actions().size()) return 0;
    const QAction* action = m_menu->actions().at(position);
    return action->isSeparator() ? 0 : action->data().toUInt();
}
