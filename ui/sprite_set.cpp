// The sprite set: the rows of the board items, each with its picture and its place on the board,
// and one memory surface per item holding its own loaded picture.
#include "platform/gdi.h"
#include "res/resource.h"
#include "ui/battle_dlg.h"

// The frames are the zones of the rules, so a ship inside a frame is inside the zone.
// clang-format off
constexpr CBattleDlg::StaticItem CBattleDlg::kStaticItems[kStaticItemCount] = {
    // picture, picture's top-left, size, frame, words at their top-left
    {IDB_BLUE_BASE, {350, 20}, {20, 20}, kBlueBase, {}},
    {IDB_RED_BASE, {450, 550}, {20, 20}, kRedBase, {}},
    {IDB_BLUE_REPAIR, {20, 200}, {24, 20}, kBlueRepair,
     {{{"Blue", {15, 240}}, {"Repairs", {5, 255}}}}},
    {IDB_RED_REPAIR, {750, 400}, {24, 20}, kRedRepair,
     {{{"Red", {750, 440}}, {"Repairs", {735, 455}}}}},
};

// The ships that share a type share a picture and a place for it, but each has its own surface
// and its own place for its name.
constexpr CBattleDlg::ShipSprite CBattleDlg::kShipSprites[kShipCount] = {
    // side, list index, picture, picture's top-left, copied size, name's top-left
    {Side::Blue, 0, IDB_BLUE_BOMBER, {-18, -13}, {36, 27}, {-25, 12}},
    {Side::Blue, 1, IDB_BLUE_FIGHTER, {-18, -8}, {36, 17}, {-30, 7}},
    {Side::Blue, 2, IDB_BLUE_LIGHT_FIGHTER, {-18, -10}, {36, 20}, {-30, 10}},
    {Side::Blue, 3, IDB_BLUE_FIGHTER, {-18, -8}, {36, 17}, {-25, 10}},
    {Side::Blue, 4, IDB_BLUE_SHUTTLE, {-18, -8}, {36, 17}, {-40, 10}},
    {Side::Blue, 5, IDB_BLUE_SHUTTLE, {-18, -8}, {36, 17}, {-60, 10}},
    {Side::Blue, 6, IDB_BLUE_DESTROYER, {-30, -10}, {60, 21}, {-55, 10}},
    {Side::Blue, 7, IDB_BLUE_DESTROYER, {-30, -10}, {60, 21}, {-45, 10}},
    {Side::Blue, 8, IDB_BLUE_FIGHTER, {-18, -8}, {36, 17}, {-28, 5}},
    {Side::Red, 0, IDB_RED_FIGHTER, {-18, -8}, {36, 17}, {-20, 5}},
    {Side::Red, 1, IDB_RED_FIGHTER, {-18, -8}, {36, 17}, {-20, 5}},
    {Side::Red, 2, IDB_RED_LIGHT_FIGHTER, {-18, -8}, {36, 17}, {-25, 5}},
    {Side::Red, 3, IDB_RED_BOMBER, {-18, -8}, {36, 17}, {-45, 5}},
    {Side::Red, 4, IDB_RED_BOARDING_CRAFT, {-18, -8}, {36, 17}, {-45, 10}},
    {Side::Red, 5, IDB_RED_DESTROYER, {-30, -8}, {60, 25}, {-25, 10}},
    {Side::Red, 6, IDB_RED_DESTROYER, {-30, -8}, {60, 25}, {-25, 10}},
};
// clang-format on

void CBattleDlg::BuildSpriteSet() {
    // The surfaces of the previous game go first, so that a new game never adds surfaces; the
    // first time round they are still empty and are skipped. Each surface holds only its own
    // picture, so the order they go in is nobody's business.
    for (CDC& surface : m_surfaces)
        if (surface.HasDC()) surface.DeleteDC();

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
        // Ships of one type each load their own copy of the picture.
        for (std::size_t i = 0; i < kStaticItemCount; ++i)
            load(StaticSurface(i), kStaticItems[i].bitmap);
        for (std::size_t i = 0; i < kShipCount; ++i) load(ShipSurface(i), kShipSprites[i].bitmap);
    }
}
