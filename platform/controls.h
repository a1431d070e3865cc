// The dialog controls the game binds to members: CComboBox, CStatic, CEdit.
//
// Implemented: CComboBox over a drop-down list (AddString, which sorts the text in when the list
// is sorted, case-insensitively; InsertString at exactly an index, even in a sorted list;
// DeleteString; GetCurSel; SetCurSel, which never notifies; GetCount; GetLBText), each a
// combo-box message to the list's window. The list
// notifies CBN_SELCHANGE to its dialog only when the user chooses an entry, by mouse or keyboard.
// Deleting the selected entry leaves the list without a selection. CStatic and CEdit are plain
// windows (text, showing, enabling come from CWnd).
// Not implemented: editable combo boxes, item data, owner drawing, finding strings, resetting.
#pragma once

#include "platform/cstring.h"
#include "platform/wnd.h"

class CComboBox : public CWnd {
public:
    // The index of the new entry, or CB_ERR.
    int AddString(const char* text);
    // index -1 appends. The index of the new entry, or CB_ERR for an index past the end.
    int InsertString(int index, const char* text);
    // The number of entries left, or CB_ERR for an index that names no entry.
    int DeleteString(UINT index);
    // The selected index, or CB_ERR when nothing is selected.
    int GetCurSel() const;
    // Selects without notifying. -1 (or any index that names no entry) clears the selection
    // and returns CB_ERR.
    int SetCurSel(int index);
    int GetCount() const;
    // The entry's text; CB_ERR (and an empty text) for an index that names no entry.
    int GetLBText(int index, CString& text) const;
};

class CStatic : public CWnd {};

class CEdit : public CWnd {};
