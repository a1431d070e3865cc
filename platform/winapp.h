// CWinApp: the application object, the program's start-up, and the calls that go with it.
//
// Implemented: the one global application object (AfxGetApp), InitInstance, Run, ExitInstance,
// m_pMainWnd (the owner of the program's other windows), Enable3dControlsStatic (a bevelled,
// grey look for every control), LoadIcon from the embedded icons, a message map for commands no
// window handled (OnHelp does nothing: there is no help file), and the entry point in
// platform/main/win_main.cpp: it makes the QApplication, calls InitInstance and, only if that
// returns TRUE, runs the application's own message loop. Not implemented: document templates,
// settings, command-line parsing, idle processing.
#pragma once

#include "platform/message_map.h"
#include "platform/types.h"

class CWnd;

class CWinApp : public CCmdTarget {
public:
    CWinApp();
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int Run();
    virtual int ExitInstance() { return 0; }

    BOOL Enable3dControlsStatic();
    HICON LoadIcon(UINT id) const;
    void OnHelp() {}

    CWnd* m_pMainWnd = nullptr;
};

// The application object, or nullptr when the program has none (as in tests).
CWinApp* AfxGetApp();
// Icon `id` of the program's resources (its 32 x 32 and 16 x 16 images, each read when a size of
// it is first drawn); the handle stays valid for the whole run. An icon without pictures is an
// empty icon, not a null handle.
HICON LoadIcon(UINT id);
// The bevelled 3D look of the controls, for the whole application.
void Apply3dControlsLook();
