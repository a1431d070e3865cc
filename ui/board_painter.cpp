// The board: the black field, the bases and repair stations, and every ship afloat.
#include "ui/battle_dlg.h"

void CBattleDlg::OnPaint() {}
