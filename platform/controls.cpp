// CComboBox: the list calls as combo-box messages to the list's window.
#include "platform/controls.h"

#include <QComboBox>

namespace {

// Only the address travels in the message, so the text must stay alive until SendMessage returns.
LPARAM TextParam(const char* text) {
    return reinterpret_cast<LPARAM>(text);
}
// Widened with its sign: -1, which appends or clears the selection, is still -1 when cast back to
// int.
WPARAM IndexParam(int index) {
    return static_cast<WPARAM>(static_cast<std::intptr_t>(index));
}

}  // namespace

int CComboBox::AddString(const char* text) {
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, TextParam(text)));
}

int CComboBox::InsertString(int index, const char* text) {
    return static_cast<int>(SendMessage(CB_INSERTSTRING, IndexParam(index), TextParam(text)));
}

int CComboBox::DeleteString(UINT index) {
    return static_cast<int>(SendMessage(CB_DELETESTRING, index, 0));
}

int CComboBox::GetCurSel() const {
    // Asking changes nothing, so a const list can answer through its window procedure.
    return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETCURSEL, 0, 0));
}

int CComboBox::SetCurSel(int index) {
    return static_cast<int>(SendMessage(CB_SETCURSEL, IndexParam(index), 0));
}

int CComboBox::GetCount() const {
    return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETCOUNT, 0, 0));
}

// Reads the Qt list directly instead of sending a message, so no caller has to size a buffer
// first.
int CComboBox::GetLBText(int index, CString& text) const {
    auto* combo = qobject_cast<QComboBox*>(GetQWidget());
    // With three entries 0 to 2 pass; the CB_ERR of an empty selection ends here too.
    if (!combo || index < 0 || index >= combo->count()) {
        text.Empty();
        return static_cast<int>(CB_ERR);
    }
    text = CString(combo->itemText(index).toStdString());
    // Counts UTF-8 bytes, not characters: "é" gives 2.
    return text.GetLength();
}
