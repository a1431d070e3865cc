// The resource script: dialog templates 102 and 100, the Red list's initialisation data, menu
// 146, the string table and the version block (also kept as a named section of the binary).
#include <array>
#include <cstddef>

#include "res/resource.h"
#include "res/templates.h"

namespace res {
namespace {

using enum ControlClass;

constexpr const char* kLegalNotice = "Copyright (C) 2026 the Orvane developers";

// Every label starts a group; every panel figure is a borderless read-only edit.
constexpr std::uint32_t kLabel = ctl::kVisible | ctl::kGroup | ctl::kLeft;
constexpr std::uint32_t kFigure =
    ctl::kVisible | ctl::kTabStop | ctl::kReadOnly | ctl::kAutoHScroll | ctl::kNoBorder;
constexpr std::uint32_t kList = ctl::kVisible | ctl::kTabStop | ctl::kVScroll | ctl::kDropDownList;

constexpr ControlTemplate kBattleControls[] = {
    {Button, IDC_STATIC, 0, 0, 534, 369, "Static", ctl::kGroupBox, 0},
    {ComboBox, IDC_BLUE_LIST, 535, 25, 86, 117, "", kList | ctl::kSort, 0},
    {Static, IDC_STATIC, 536, 4, 22, 9, "Ships:", kLabel, 0},
    {Static, IDC_STATIC, 536, 85, 30, 10, "Damage:", kLabel, 0, IDC_DAMAGE},
    {Edit, IDC_DAMAGE, 567, 85, 36, 12, "", kFigure, 0},
    {Static, IDC_STATIC, 535, 74, 18, 8, "Type:", kLabel, 0, IDC_TYPE},
    {Static, IDC_TYPE, 555, 74, 41, 8, "Static", kLabel, 0},
    {Static, IDC_STATIC, 536, 97, 38, 8, "Experience:", kLabel, 0, IDC_EXPERIENCE},
    {Edit, IDC_EXPERIENCE, 577, 97, 25, 9, "", kFigure, 0},
    {Static, IDC_STATIC, 536, 109, 25, 9, "Morale:", kLabel, 0, IDC_MORALE},
    {Edit, IDC_MORALE, 563, 109, 38, 9, "", kFigure, 0},
    {Static, IDC_TROOPS_LABEL, 536, 127, 26, 10, "Troops:", kLabel, 0, IDC_TROOPS},
    {Edit, IDC_TROOPS, 564, 127, 35, 9, "", kFigure, 0},
    {Edit, IDC_TROOP_EXPERIENCE, 596, 139, 18, 9, "", kFigure, 0},
    {Static, IDC_TROOP_EXPERIENCE_LABEL, 536, 139, 58, 9, "Troop experience:", kLabel, 0,
     IDC_TROOP_EXPERIENCE},
    {Static, IDC_STATIC, 6, 9, 44, 16, "American fleet", kLabel & ~ctl::kVisible, 0},
    {Static, IDC_STATIC, 535, 16, 52, 9, "United America:", kLabel, 0, IDC_BLUE_LIST},
    {Static, IDC_STATIC, 535, 42, 27, 8, "Europe:", kLabel, 0, IDC_RED_LIST},
    {ComboBox, IDC_RED_LIST, 535, 51, 86, 79, "", kList | ctl::kDisabled, 0},
    {Static, IDC_STATIC, 478, 359, 46, 9, "European fleet", kLabel & ~ctl::kVisible, 0},
};

// The Red list keeps this order: it is not sorted.
constexpr DialogInitRecord kBattleInit[] = {
    {IDC_RED_LIST, "Ranger"},        {IDC_RED_LIST, "Hunter"},     {IDC_RED_LIST, "Falcon"},
    {IDC_RED_LIST, "Diamondcrunch"}, {IDC_RED_LIST, "EBC Moscow"}, {IDC_RED_LIST, "ESS Burke"},
    {IDC_RED_LIST, "ESS Nelson"},
};

constexpr ControlTemplate kAboutControls[] = {
    {Static, IDC_STATIC, 0, 63, 133, 8, "Orvane Version 1.1",
     ctl::kVisible | ctl::kGroup | ctl::kCenter | ctl::kNoPrefix, 0},
    {Static, IDC_STATIC, 0, 72, 133, 8, kLegalNotice, ctl::kVisible | ctl::kGroup | ctl::kCenter,
     0},
    {Button, 1, 41, 93, 51, 14, "OK",
     ctl::kVisible | ctl::kGroup | ctl::kTabStop | ctl::kDefPushButton, 0},
    {Static, IDC_STATIC, 0, 0, 133, 62, nullptr, ctl::kVisible | ctl::kBitmap, IDB_ABOUT_BANNER},
};

constexpr DialogTemplate kDialogs[] = {
    {IDD_BATTLE_DIALOG,
     dlg::kPopup | dlg::kVisible | dlg::kCaption | dlg::kSysMenu | dlg::kMinimizeBox |
         dlg::kModalFrame | dlg::kSetFont | dlg::kAppWindow,
     0, 0, 621, 369, IDR_MENU, "Orvane", "MS Sans Serif", 8, kBattleControls, kBattleInit},
    {IDD_ABOUTBOX,
     dlg::kPopup | dlg::kCaption | dlg::kSysMenu | dlg::kModalFrame | dlg::kSetFont,
     0,
     0,
     133,
     108,
     0,
     "About Orvane",
     "MS Sans Serif",
     8,
     kAboutControls,
     {}},
};

constexpr MenuItemTemplate kMainMenu[] = {
    {"&File", "&New", ID_FILE_NEW},
    {"&File", nullptr, 0},
    {"&File", "E&xit", ID_FILE_EXIT},
    {"&Help", "&About", ID_APP_ABOUT},
};

constexpr MenuTemplate kMenus[] = {{IDR_MENU, kMainMenu}};

struct StringEntry {
    std::int32_t id;
    const char* text;
};
constexpr StringEntry kStrings[] = {{IDS_ABOUTBOX, "&About Orvane..."}};

// The version block, which outside tools read from its section of the binary. The fixed part
// comes first as key/value pairs too, so that the section holds the whole block. The numbers
// are the project's version, handed over by the build.
struct VersionEntry {
    const char* key;
    const char* value;
};
constexpr VersionEntry kVersion[] = {
    {"FILEVERSION", ORVANE_VERSION},
    {"PRODUCTVERSION", ORVANE_VERSION},
    {"FILEFLAGSMASK", "0x3F"},
    {"FILEFLAGS", "0x0"},
    {"FILEOS", "VOS__WINDOWS32"},
    {"FILETYPE", "VFT_APP"},
    {"Translation", "0x0409 1200"},
    {"CompanyName", ""},
    {"FileDescription", "Orvane MFC Application"},
    {"FileVersion", ORVANE_VERSION_TEXT},
    {"InternalName", "Orvane"},
    {"LegalCopyright", kLegalNotice},
    {"LegalTrademarks", ""},
    {"OriginalFilename", "Orvane.EXE"},
    {"ProductName", "Orvane Application"},
    {"ProductVersion", ORVANE_VERSION_TEXT},
};

constexpr std::size_t Length(const char* s) {
    std::size_t n = 0;
    while (s[n] != '\0') ++n;
    return n;
}

// "key=value" strings, each ending in a NUL, as `readelf -p` lists them.
constexpr std::size_t SectionSize() {
    std::size_t n = 0;
    for (const auto& e : kVersion) n += Length(e.key) + 1 + Length(e.value) + 1;
    return n;
}

constexpr std::array<char, SectionSize()> SectionBytes() {
    std::array<char, SectionSize()> out{};
    std::size_t at = 0;
    auto put = [&](const char* s) {
        for (std::size_t i = 0; s[i] != '\0'; ++i) out[at++] = s[i];
    };
    for (const auto& e : kVersion) {
        put(e.key);
        out[at++] = '=';
        put(e.value);
        out[at++] = '\0';
    }
    return out;
}

}  // namespace

// Kept in this file on purpose: every program that opens a dialog links this object, so the
// version section always reaches the binary.
[[gnu::used, gnu::section(".orvane.version")]] constexpr std::array<char, SectionSize()>
    kVersionSection = SectionBytes();

const DialogTemplate* FindDialog(std::int32_t id) {
    for (const auto& d : kDialogs)
        if (d.id == id) return &d;
    return nullptr;
}

const MenuTemplate* FindMenu(std::int32_t id) {
    for (const auto& m : kMenus)
        if (m.id == id) return &m;
    return nullptr;
}

const char* FindString(std::int32_t id) {
    for (const auto& s : kStrings)
        if (s.id == id) return s.text;
    return nullptr;
}

}  // namespace res
