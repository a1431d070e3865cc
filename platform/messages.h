// The messages, notification codes, command ids and flags of the dialog layer.
//
// Implemented: the window messages the game sends or handles (paint, left click, system command,
// drag icon, set icon, icon background, command, close, dialog initialisation), the combo-box
// messages and notification, the system commands Minimize and Close, the dialog's own
// command ids, message-box types and answers, ShowWindow and AppendMenu flags, and the packing of
// the two halves of a command's wParam and of a click point.
// Values are this layer's own: nothing outside the program reads them.
#pragma once

#include "platform/types.h"

// Window messages.
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_PAINT = 0x0011;
inline constexpr UINT WM_ICONERASEBKGND = 0x0012;
inline constexpr UINT WM_QUERYDRAGICON = 0x0013;
inline constexpr UINT WM_SETICON = 0x0014;
inline constexpr UINT WM_INITDIALOG = 0x0020;
inline constexpr UINT WM_COMMAND = 0x0021;
inline constexpr UINT WM_SYSCOMMAND = 0x0022;
inline constexpr UINT WM_LBUTTONDOWN = 0x0030;
// A key pressed in a keyboard area, sent to its dialog: the key in wParam, the modifier flags
// (MK_SHIFT, MK_CONTROL) in lParam; the handler answers nonzero when it took the key. And the
// area gaining and losing the keyboard focus.
inline constexpr UINT WM_KEYDOWN = 0x0040;
inline constexpr UINT WM_SETFOCUS = 0x0041;
inline constexpr UINT WM_KILLFOCUS = 0x0042;

// Key codes of WM_KEYDOWN; a letter is its capital's character code, and '?' is its own.
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_F1 = 0x70;

// Combo-box messages; a text travels in lParam as a const char*.
inline constexpr UINT CB_ADDSTRING = 0x0100;
inline constexpr UINT CB_DELETESTRING = 0x0101;
inline constexpr UINT CB_INSERTSTRING = 0x0102;
inline constexpr UINT CB_GETCURSEL = 0x0103;
inline constexpr UINT CB_SETCURSEL = 0x0104;
inline constexpr UINT CB_GETCOUNT = 0x0105;
// An entry's text in UTF-8: its length in bytes, and a copy into the char buffer in lParam,
// which must hold that length and the closing NUL.
inline constexpr UINT CB_GETLBTEXTLEN = 0x0106;
inline constexpr UINT CB_GETLBTEXT = 0x0107;
inline constexpr LRESULT CB_ERR = -1;

// Notification codes, in the high half of a WM_COMMAND's wParam (0: a menu command).
inline constexpr UINT BN_CLICKED = 0;
inline constexpr UINT CBN_SELCHANGE = 1;

// System commands: the four low bits are free for the system's own use, so handlers compare
// the id with those bits cleared.
inline constexpr UINT SC_MINIMIZE = 0xF000;
inline constexpr UINT SC_CLOSE = 0xF020;

// Command ids of a dialog's buttons, and message-box answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Message-box types.
inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_YESNO = 0x4;

// ShowWindow.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;

// AppendMenu.
inline constexpr UINT MF_STRING = 0x0;
inline constexpr UINT MF_SEPARATOR = 0x1;

// WM_SETICON's wParam.
inline constexpr WPARAM ICON_SMALL = 0;
inline constexpr WPARAM ICON_BIG = 1;

// Key-state flags of a click or a key.
inline constexpr UINT MK_LBUTTON = 0x1;
inline constexpr UINT MK_SHIFT = 0x4;
inline constexpr UINT MK_CONTROL = 0x8;

constexpr WPARAM MAKEWPARAM(UINT low, UINT high) {
    return static_cast<WPARAM>((low & 0xFFFFu) | ((high & 0xFFFFu) << 16));
}
constexpr UINT LOWORD(WPARAM w) {
    return static_cast<UINT>(w & 0xFFFFu);
}
constexpr UINT HIWORD(WPARAM w) {
    return static_cast<UINT>((w >> 16) & 0xFFFFu);
}

// A click point in lParam: both coordinates keep their full signed 32-bit range.
constexpr LPARAM MakePointParam(int x, int y) {
    return static_cast<LPARAM>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(y)) << 32) |
                               static_cast<std::uint32_t>(x));
}
constexpr CPoint PointFromParam(LPARAM l) {
    const auto bits = static_cast<std::uint64_t>(l);
    return {static_cast<int>(static_cast<std::int32_t>(bits & 0xFFFFFFFFu)),
            static_cast<int>(static_cast<std::int32_t>(bits >> 32))};
}
