// Data exchange between a dialog's controls and its members.
#include <charconv>
#include <string>
#include <string_view>

#include "platform/dialog.h"

namespace {

// The control a text field is exchanged with; nullptr (and the exchange failed) when the
// exchange has failed already or the dialog has no such control.
CWnd* Field(CDataExchange* dx, int id) {
    if (dx->Failed()) return nullptr;
    CWnd* item = dx->m_pDlgWnd->GetDlgItem(id);
    if (!item) dx->Fail();
    return item;
}

}  // namespace

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    if (dx->Failed() || control.GetQWidget()) return;
    if (!dx->m_pDlgWnd->Bind(control, id)) dx->Fail();
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    CWnd* item = Field(dx, id);
    if (!item) return;
    if (dx->m_bSaveAndValidate) {
        value = item->GetWindowText();
    } else {
        item->SetWindowText(value);
    }
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
    CWnd* item = Field(dx, id);
    if (!item) return;
    if (!dx->m_bSaveAndValidate) {
        item->SetWindowText(std::to_string(value).c_str());
        return;
    }
    const CString text = item->GetWindowText();
    std::string_view s(text.GetString());
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int parsed = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), parsed);
    if (s.empty() || error != std::errc() || end != s.data() + s.size()) {
        dx->Fail();
        return;
    }
    value = parsed;
}
