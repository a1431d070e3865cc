// The built-in roster: the sixteen ships with their start statistics and positions.
#include "game/roster.h"

namespace {

using enum Side;
using enum ShipType;
using enum AttackMode;
using enum DamageQuirk;

// Blue in the order of its sorted list, then Red in the order of its list.
// clang-format off
constexpr std::array<RosterRow, kShipCount> kRoster{{
    // side index name kia type mode heavy light range x y exp morale troops troopExp takes quirk
    {Blue, 0, "Hammer", "Hammer (KIA)", Bomber, Light, 80, 60, 100, 50, 20, 70, 80, 0, 0, false,
     None},
    {Blue, 1, "Longsword", "Longsword (KIA)", Fighter, Light, 60, 80, 125, 95, 140, 85, 90, 0, 0,
     false, IgnoreAllDamage},
    {Blue, 2, "Nightstalker", "Nightstalker (KIA)", LightFighter, Light, 70, 70, 135, 121, 50, 75,
     70, 0, 0, false, None},
    {Blue, 3, "Tigershark", "Tigershark (KIA)", Fighter, Light, 60, 80, 125, 150, 150, 75, 85, 0, 0,
     false, None},
    {Blue, 4, "UESC Montana", "UESC Montana (KIA)", Shuttle, Boarding, 100, 20, 100, 130, 100, 80,
     80, 150, 90, true, None},
    {Blue, 5, "UESC Washington", "UESC Washington (KIA)", Shuttle, Boarding, 100, 20, 100, 180, 32,
     85, 85, 150, 95, true, None},
    {Blue, 6, "UESS Defender", "UESS Defender (KIA)", Destroyer, Heavy, 95, 85, 90, 35, 110, 75, 90,
     100, 80, false, None},
    {Blue, 7, "UESS Katana", "UESS Katana (KIA)", Destroyer, Heavy, 95, 85, 90, 25, 170, 85, 95,
     100, 80, false, None},
    {Blue, 8, "Wolfpack", "Wolfpack (KIA)", Fighter, Light, 60, 80, 125, 25, 73, 80, 80, 0, 0,
     false, None},
    {Red, 0, "Ranger", "Ranger (KIA)", Fighter, Light, 60, 85, 120, 635, 560, 85, 90, 0, 0, false,
     None},
    {Red, 1, "Hunter", "Hunter (KIA)", Fighter, Light, 60, 85, 120, 765, 500, 90, 85, 0, 0, false,
     LightRatingAlways},
    {Red, 2, "Falcon", "Falcon (KIA)", LightFighter, Light, 65, 70, 135, 755, 570, 80, 80, 0, 0,
     false, None},
    {Red, 3, "Diamondcrunch", "Diamondcrunch (KIA)", Bomber, Light, 85, 50, 110, 730, 530, 80, 75,
     0, 0, false, IgnoreOwnDamage},
    {Red, 4, "EBC Moscow", "EBC Moscow (KIA)", BoardingCraft, Boarding, 100, 40, 100, 690, 565, 80,
     85, 175, 90, true, None},
    // ESS Burke engages as a boarder but keeps its own troops; see the move rules.
    {Red, 5, "ESS Burke", "ESS Burke (KIA)", Destroyer, Boarding, 90, 85, 90, 650, 515, 85, 90, 125,
     90, false, None},
    {Red, 6, "ESS Nelson", "ESS Nelson (KIA)", Destroyer, Heavy, 90, 85, 90, 690, 480, 80, 80, 125,
     90, false, None},
}};
// clang-format on

}  // namespace

const char* TypeText(ShipType type) {
    switch (type) {
        case Bomber:
            return "Bomber";
        case Fighter:
            return "Fighter";
        case LightFighter:
            return "Light fighter";
        case Shuttle:
            return "Shuttle";
        case Destroyer:
            return "Destroyer";
        case BoardingCraft:
            return "Boarding craft";
    }
    return "";
}

std::span<const RosterRow, kShipCount> Roster() {
    return kRoster;
}

std::span<const RosterRow> SideRoster(Side side) {
    if (side == Blue) return std::span<const RosterRow>(kRoster).first(kBlueShipCount);
    if (side == Red) return std::span<const RosterRow>(kRoster).last(kRedShipCount);
    return {};
}

const RosterRow* FindRow(Side side, std::int32_t index) {
    const auto rows = SideRoster(side);
    if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return nullptr;
    return &rows[static_cast<std::size_t>(index)];
}
