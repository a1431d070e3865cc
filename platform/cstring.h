// CString: the dialog layer's string, a small value class over std::string (UTF-8).
//
// Implemented: construction from a C string or std::string, the C-string view, length and
// emptiness, comparison, appending, LoadString from the string table.
// Not implemented: formatting, searching, character access beyond the view, wide strings.
#pragma once

#include <string>
#include <utility>

#include "platform/types.h"

class CString {
public:
    CString() = default;
    CString(const char* text) : m_text(text ? text : "") {}  // NOLINT: implicit, like a literal
    CString(std::string text) : m_text(std::move(text)) {}   // NOLINT

    operator const char*() const noexcept { return m_text.c_str(); }  // NOLINT
    const char* GetString() const noexcept { return m_text.c_str(); }
    int GetLength() const noexcept { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const noexcept { return m_text.empty(); }
    void Empty() { m_text.clear(); }

    // Loads string `id` of the program's string table; FALSE (and empty) when there is none.
    BOOL LoadString(UINT id);

    CString& operator+=(const CString& other) {
        m_text += other.m_text;
        return *this;
    }
    friend CString operator+(CString a, const CString& b) { return a += b; }
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, const char* b) { return a.m_text == (b ? b : ""); }

private:
    std::string m_text;
};
