// The message box of the dialog layer: a modal Qt box in its owner's font, with the layer's own
// title bar where the desktop draws none. Private to the dialog layer.
#pragma once

#include "platform/cstring.h"
#include "platform/types.h"

class QWidget;

// Shows a modal box owned by `owner` (may be null) and returns IDOK, IDYES or IDNO.
int ShowMessageBox(QWidget* owner, const char* text, const CString& title, UINT type);
