// The sprite set: one memory surface per board item, each holding its own loaded picture.
#include "platform/gdi.h"
#include "res/resource.h"
#include "ui/battle_dlg.h"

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

    // Load order: the static items, then the Blue ships in Blue list order, then the Red ships in
    // Red list order. Ships of one type each load their own copy of the picture.
    struct Sprite {
        CDC CBattleDlg::*surface;
        UINT bitmap;
    };
    static constexpr Sprite kLoadOrder[] = {
        {&CBattleDlg::m_dcBlueRepair, IDB_BLUE_REPAIR},
        {&CBattleDlg::m_dcRedRepair, IDB_RED_REPAIR},
        {&CBattleDlg::m_dcBlueBase, IDB_BLUE_BASE},
        {&CBattleDlg::m_dcRedBase, IDB_RED_BASE},
        {&CBattleDlg::m_dcHammer, IDB_BLUE_BOMBER},
        {&CBattleDlg::m_dcLongsword, IDB_BLUE_FIGHTER},
        {&CBattleDlg::m_dcNightstalker, IDB_BLUE_LIGHT_FIGHTER},
        {&CBattleDlg::m_dcTigershark, IDB_BLUE_FIGHTER},
        {&CBattleDlg::m_dcMontana, IDB_BLUE_SHUTTLE},
        {&CBattleDlg::m_dcWashington, IDB_BLUE_SHUTTLE},
        {&CBattleDlg::m_dcDefender, IDB_BLUE_DESTROYER},
        {&CBattleDlg::m_dcKatana, IDB_BLUE_DESTROYER},
        {&CBattleDlg::m_dcWolfpack, IDB_BLUE_FIGHTER},
        {&CBattleDlg::m_dcRanger, IDB_RED_FIGHTER},
        {&CBattleDlg::m_dcHunter, IDB_RED_FIGHTER},
        {&CBattleDlg::m_dcFalcon, IDB_RED_LIGHT_FIGHTER},
        {&CBattleDlg::m_dcDiamondcrunch, IDB_RED_BOMBER},
        {&CBattleDlg::m_dcMoscow, IDB_RED_BOARDING_CRAFT},
        {&CBattleDlg::m_dcBurke, IDB_RED_DESTROYER},
        {&CBattleDlg::m_dcNelson, IDB_RED_DESTROYER},
    };

    CBitmap bitmap;
    {
        // Outside a paint this only stands as the reference the surfaces are made compatible with.
        CPaintDC dc(this);

        // The turn state of a fresh game: Blue moves first.
        m_blueList.EnableWindow(TRUE);
        m_redList.EnableWindow(FALSE);

        for (const Sprite& sprite : kLoadOrder) {
            CDC& surface = this->*sprite.surface;
            bitmap.LoadBitmap(sprite.bitmap);
            surface.CreateCompatibleDC(&dc);
            surface.SelectObject(&bitmap);
            // The surface keeps its share of the picture; the bitmap object is free for the next.
            bitmap.DeleteObject();
        }
    }
}
