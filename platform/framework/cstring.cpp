// CString's loading from the string table.
#include "platform/cstring.h"

#include "res/templates.h"

BOOL CString::LoadString(UINT id) {
    const char* text = res::FindString(static_cast<std::int32_t>(id));
    m_text = text ? text : "";
    return text != nullptr ? TRUE : FALSE;
}
