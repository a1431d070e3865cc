// The sprite set: one memory surface per board item, each holding its own loaded picture.
#include "ui/battle_dlg.h"

void CBattleDlg::BuildSpriteSet() {
    m_blueList.EnableWindow(TRUE);
    m_redList.EnableWindow(FALSE);
}
