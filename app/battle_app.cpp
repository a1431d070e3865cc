// CBattleApp: the one application object, and the start and end of the program.
#include "app/battle_app.h"

#include "res/resource.h"
#include "ui/battle_dlg.h"

const MessageMap* CBattleApp::GetThisMessageMap() {
    static constexpr MessageEntry kEntries[] = {
        MapCommand<&CWinApp::OnHelp>(ID_HELP),
    };
    static constexpr MessageMap kMap{&CWinApp::GetThisMessageMap, kEntries};
    return &kMap;
}

// Constructed before the start-up code runs; the platform finds it through AfxGetApp().
CBattleApp theApp;

BOOL CBattleApp::InitInstance() {
    Enable3dControlsStatic();

    CBattleDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;  // the dialog goes with this scope; nothing may reach it afterwards

    // The dialog has closed: no message loop of our own, the program ends.
    return FALSE;
}
