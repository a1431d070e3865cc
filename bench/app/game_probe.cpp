// The game as a probe build: the program itself (its own main and application object), with the
// probe hook pointed at the board and a short evening of play for the memory figure.
#include <QCoreApplication>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "platform/winapp.h"
#include "probe_hook.h"
#include "res/resource.h"
#include "ui/battle_dlg.h"

namespace {

CBattleDlg* MainDialog() {
    CWinApp* app = AfxGetApp();
    return app ? dynamic_cast<CBattleDlg*>(app->m_pMainWnd) : nullptr;
}

}  // namespace

QWidget* ProbeTarget() {
    CBattleDlg* dlg = MainDialog();
    return dlg ? dlg->GetClientWidget() : nullptr;
}

// Each side in turn steps its selected ship towards the nearest enemy, so that fights, kills and
// wins come round; every win is answered Yes, and File > New comes now and then. Each click is
// painted before the next, as on screen.
void ProbePlay() {
    CBattleDlg* dlg = MainDialog();
    if (!dlg) std::exit(1);
    CWnd::SetMessageBoxResponder([](const CString&, const CString&, UINT) { return IDYES; });
    for (int click = 0; click < 400; ++click) {
        if (click % 100 == 99) dlg->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_NEW, 0));
        CBattleGame& game = dlg->Game();
        const Side side = game.SideToMove();
        int x = 400;
        int y = 300;
        for (const RosterRow& row : SideRoster(side)) {
            const CShip& ship = game.Ship(row);
            if (IsDestroyed(ship.damage)) continue;
            // Chooses the ship as a player would: the list notifies and the panel follows.
            dlg->SendDlgItemMessage(side == Side::Blue ? IDC_BLUE_LIST : IDC_RED_LIST, CB_SETCURSEL,
                                    static_cast<WPARAM>(row.index));
            dlg->SendMessage(
                WM_COMMAND,
                MAKEWPARAM(side == Side::Blue ? IDC_BLUE_LIST : IDC_RED_LIST, CBN_SELCHANGE));
            int best = -1;
            for (const RosterRow& enemyRow : SideRoster(Enemy(side))) {
                const CShip& enemy = game.Ship(enemyRow);
                const int d = std::max(std::abs(enemy.x - ship.x), std::abs(enemy.y - ship.y));
                if (!IsDestroyed(enemy.damage) && (best < 0 || d < best)) {
                    best = d;
                    x = std::clamp(enemy.x, ship.x - ship.moveRange, ship.x + ship.moveRange);
                    y = std::clamp(enemy.y, ship.y - ship.moveRange, ship.y + ship.moveRange);
                }
            }
            break;
        }
        dlg->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakePointParam(x, y));
        QCoreApplication::processEvents();
        WaitForNextFrame(dlg->GetClientWidget());
    }
    CWnd::SetMessageBoxResponder({});
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
}
