// The resource tables: dialog templates in dialog units, dialog initialisation data, menus and
// strings. Plain data; the dialog layer turns it into windows.
#pragma once

#include <cstdint>
#include <span>

namespace res {

// Window styles of a dialog template.
namespace dlg {
inline constexpr std::uint32_t kPopup = 1u << 0;
inline constexpr std::uint32_t kVisible = 1u << 1;
inline constexpr std::uint32_t kCaption = 1u << 2;
inline constexpr std::uint32_t kSysMenu = 1u << 3;
inline constexpr std::uint32_t kMinimizeBox = 1u << 4;
inline constexpr std::uint32_t kModalFrame = 1u << 5;
inline constexpr std::uint32_t kSetFont = 1u << 6;
inline constexpr std::uint32_t kAppWindow = 1u << 7;  // its own task-bar button
}  // namespace dlg

// Styles of a control; which ones apply depends on the control's class.
namespace ctl {
inline constexpr std::uint32_t kVisible = 1u << 0;
inline constexpr std::uint32_t kDisabled = 1u << 1;
inline constexpr std::uint32_t kGroup = 1u << 2;
inline constexpr std::uint32_t kTabStop = 1u << 3;
inline constexpr std::uint32_t kVScroll = 1u << 4;
inline constexpr std::uint32_t kLeft = 1u << 5;      // static text
inline constexpr std::uint32_t kCenter = 1u << 6;    // static text
inline constexpr std::uint32_t kNoPrefix = 1u << 7;  // static text: '&' is a plain character
inline constexpr std::uint32_t kBitmap = 1u << 8;    // static picture
inline constexpr std::uint32_t kGroupBox = 1u << 9;  // button class
inline constexpr std::uint32_t kDefPushButton = 1u << 10;
inline constexpr std::uint32_t kReadOnly = 1u << 11;  // edit
inline constexpr std::uint32_t kAutoHScroll = 1u << 12;
inline constexpr std::uint32_t kNoBorder = 1u << 13;
inline constexpr std::uint32_t kDropDownList = 1u << 14;  // combo box
inline constexpr std::uint32_t kSort = 1u << 15;
}  // namespace ctl

enum class ControlClass : std::uint8_t { Button, Static, Edit, ComboBox };

struct ControlTemplate {
    ControlClass cls;
    std::int32_t id;
    std::int16_t x, y, cx, cy;  // dialog units; a combo box's cy is its dropped-down height
    const char* text;           // nullptr for a picture
    std::uint32_t style;
    std::int32_t picture;  // resource id of a static picture's bitmap, else 0
    // A label: the id of the control it names for assistive technology, else 0. Template
    // order cannot say it: a list stands before its label, a figure before its label.
    std::int32_t labelFor = 0;
};

// A dialog's initialisation data: texts added to a list control when the dialog initialises.
struct DialogInitRecord {
    std::int32_t controlId;
    const char* text;
};

struct DialogTemplate {
    std::int32_t id;
    std::uint32_t style;
    std::int16_t x, y, cx, cy;
    std::int32_t menu;  // 0: none
    const char* caption;
    const char* fontFace;
    std::int32_t fontPoints;
    std::span<const ControlTemplate> controls;
    std::span<const DialogInitRecord> init;
};

// One item of a menu bar: the popup it sits in and its text; a null text is a separator.
struct MenuItemTemplate {
    const char* popup;
    const char* text;
    std::int32_t command;
};

struct MenuTemplate {
    std::int32_t id;
    std::span<const MenuItemTemplate> items;
};

const DialogTemplate* FindDialog(std::int32_t id);
const MenuTemplate* FindMenu(std::int32_t id);
// The string table entry, or nullptr when there is none.
const char* FindString(std::int32_t id);

}  // namespace res
