// CAboutDlg: the About box, with the banner, the version line and the legal notice.
#pragma once

#include "platform/dialog.h"

// Everything is in its template; OK, Enter, Esc and the close box end it through the base.
class CAboutDlg : public CDialog {
public:
    CAboutDlg();
};
