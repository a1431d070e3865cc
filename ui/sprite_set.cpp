// The sprite set: one memory surface per board item, each holding its own loaded picture, and
// the table of which surface shows which ship, with its picture and its place on the board.
#include "platform/gdi.h"
#include "res/resource.h"
#include "ui/battle_dlg.h"

// The ships that share a type share a picture and a place for it, but each has its own surface
// and its own place for its name.
// clang-format off
constexpr CBattleDlg::ShipSprite CBattleDlg::kShipSprites[kShipCount] = {
    // side, list index, surface, picture, picture's top-left, copied size, name's top-left
    {Side::Blue, 0, &CBattleDlg::m_dcHammer, IDB_BLUE_BOMBER, {-18, -13}, {36, 27}, {-25, 12}},
    {Side::Blue, 1, &CBattleDlg::m_dcLongsword, IDB_BLUE_FIGHTER, {-18, -8}, {36, 17}, {-30, 7}},
    {Side::Blue, 2, &CBattleDlg::m_dcNightstalker, IDB_BLUE_LIGHT_FIGHTER, {-18, -10}, {36, 20},
     {-30, 10}},
    {Side::Blue, 3, &CBattleDlg::m_dcTigershark, IDB_BLUE_FIGHTER, {-18, -8}, {36, 17}, {-25, 10}},
    {Side::Blue, 4, &CBattleDlg::m_dcMontana, IDB_BLUE_SHUTTLE, {-18, -8}, {36, 17}, {-40, 10}},
    {Side::Blue, 5, &CBattleDlg::m_dcWashington, IDB_BLUE_SHUTTLE, {-18, -8}, {36, 17}, {-60, 10}},
    {Side::Blue, 6, &CBattleDlg::m_dcDefender, IDB_BLUE_DESTROYER, {-30, -10}, {60, 21}, {-55, 10}},
    {Side::Blue, 7, &CBattleDlg::m_dcKatana, IDB_BLUE_DESTROYER, {-30, -10}, {60, 21}, {-45, 10}},
    {Side::Blue, 8, &CBattleDlg::m_dcWolfpack, IDB_BLUE_FIGHTER, {-18, -8}, {36, 17}, {-28, 5}},
    {Side::Red, 0, &CBattleDlg::m_dcRanger, IDB_RED_FIGHTER, {-18, -8}, {36, 17}, {-20, 5}},
    {Side::Red, 1, &CBattleDlg::m_dcHunter, IDB_RED_FIGHTER, {-18, -8}, {36, 17}, {-20, 5}},
    {Side::Red, 2, &CBattleDlg::m_dcFalcon, IDB_RED_LIGHT_FIGHTER, {-18, -8}, {36, 17}, {-25, 5}},
    {Side::Red, 3, &CBattleDlg::m_dcDiamondcrunch, IDB_RED_BOMBER, {-18, -8}, {36, 17}, {-45, 5}},
    {Side::Red, 4, &CBattleDlg::m_dcMoscow, IDB_RED_BOARDING_CRAFT, {-18, -8}, {36, 17}, {-45, 10}},
    {Side::Red, 5, &CBattleDlg::m_dcBurke, IDB_RED_DESTROYER, {-30, -8}, {60, 25}, {-25, 10}},
    {Side::Red, 6, &CBattleDlg::m_dcNelson, IDB_RED_DESTROYER, {-30, -8}, {60, 25}, {-25, 10}},
};
// clang-format on

void CBattleDlg::BuildSpriteSet() {
    // The surfaces of the previous game go first, so that a new game never adds surfaces; the
    // first time round they are still empty and are skipped.
    static constexpr CDC CBattleDlg::*kDeleteOrder[] = {
        &CBattleDlg::m_dcWolfpack,   &CBattleDlg::m_dcKatana,        &CBattleDlg::m_dcDefender,
        &CBattleDlg::m_dcTigershark, &CBattleDlg::m_dcNightstalker,  &CBattleDlg::m_dcLongsword,
        &CBattleDlg::m_dcHammer,     &CBattleDlg::m_dcWashington,    &CBattleDlg::m_dcMontana,
        &CBattleDlg::m_dcFalcon,     &CBattleDlg::m_dcNelson,        &CBattleDlg::m_dcBurke,
        &CBattleDlg::m_dcMoscow,     &CBattleDlg::m_dcDiamondcrunch, &CBattleDlg::m_dcHunter,
        &CBattleDlg::m_dcRanger,     &CBattleDlg::m_dcBlueRepair,    &CBattleDlg::m_dcRedRepair,
        &CBattleDlg::m_dcBlueBase,   &CBattleDlg::m_dcRedBase,
    };
    for (CDC CBattleDlg::*surface : kDeleteOrder)
        if ((this->*surface).HasDC()) (this->*surface).DeleteDC();

    // Load order: the bases and repair stations, then the ships in the order of their table.
    // Ships of one type each load their own copy of the picture.
    struct StaticSprite {
        CDC CBattleDlg::*surface;
        UINT bitmap;
    };
    static constexpr StaticSprite kStaticSprites[] = {
        {&CBattleDlg::m_dcBlueRepair, IDB_BLUE_REPAIR},
        {&CBattleDlg::m_dcRedRepair, IDB_RED_REPAIR},
        {&CBattleDlg::m_dcBlueBase, IDB_BLUE_BASE},
        {&CBattleDlg::m_dcRedBase, IDB_RED_BASE},
    };

    CBitmap bitmap;
    {
        // Outside a paint this only stands as the reference the surfaces are made compatible with.
        CPaintDC dc(this);

        // The turn state of a fresh game: Blue moves first.
        m_blueList.EnableWindow(TRUE);
        m_redList.EnableWindow(FALSE);

        const auto load = [&](CDC& surface, UINT picture) {
            // The picture comes with the art drawn for denser screens, ready for the screens
            // present, so a copy on any of them fills the same rectangle from the art its
            // pixel ratio needs.
            bitmap.LoadBitmap(picture);
            surface.CreateCompatibleDC(&dc);
            surface.SelectObject(&bitmap);
            // The surface keeps its share of the picture; the bitmap object is free for the next.
            bitmap.DeleteObject();
        };
        for (const StaticSprite& sprite : kStaticSprites)
            load(this->*sprite.surface, sprite.bitmap);
        for (const ShipSprite& sprite : kShipSprites) load(this->*sprite.surface, sprite.bitmap);
    }
}
