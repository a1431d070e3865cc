// CComboBox: the list calls as combo-box messages to the list's window.
#include "platform/controls.h"

#include <string>
#include <utility>

namespace {

LPARAM TextParam(const char* text) {
    return reinterpret_cast<LPARAM>(text);
}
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

int CComboBox::GetLBText(int index, CString& text) const {
    auto* self = const_cast<CComboBox*>(this);
    // A list that has no window yet has no entries either.
    const LRESULT length =
        GetQWidget() ? self->SendMessage(CB_GETLBTEXTLEN, IndexParam(index), 0) : CB_ERR;
    if (length < 0) {
        text.Empty();
        return static_cast<int>(CB_ERR);
    }
    std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
    self->SendMessage(CB_GETLBTEXT, IndexParam(index), reinterpret_cast<LPARAM>(buffer.data()));
    buffer.resize(static_cast<std::size_t>(length));
    text = CString(std::move(buffer));
    return text.GetLength();
}
