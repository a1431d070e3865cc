// The two sides, the ship types and the built-in roster of the sixteen ships.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "game/board.h"

enum class Side : std::uint8_t { Blue = 0, Red = 1 };

// How a moving ship engages.
enum class AttackMode : std::int32_t { Light = 0, Heavy = 1, Boarding = 2 };

enum class ShipType : std::uint8_t {
    Bomber,
    Fighter,
    LightFighter,
    Shuttle,
    Destroyer,
    BoardingCraft
};

// Three defenders report a different damage amount from the usual one; see ResolveCombat.
enum class DamageQuirk : std::uint8_t {
    None,
    LightRatingAlways,  // Hunter: the attacker's damage always uses Hunter's light rating
    IgnoreOwnDamage,    // Diamondcrunch: its own damage is not subtracted
    // Longsword: neither its own damage nor, when it wins, the attacker's counts
    IgnoreAllDamage,
};

// One roster row: everything about a ship that does not change during a game.
struct RosterRow {
    Side side;
    std::int32_t index;  // place in its side's list; never changes during a game
    const char* name;
    const char* kiaText;  // name + " (KIA)"
    ShipType type;
    AttackMode mode;
    std::int32_t heavyRating;
    std::int32_t lightRating;
    std::int32_t moveRange;
    std::int32_t x;
    std::int32_t y;
    std::int32_t experience;
    std::int32_t morale;
    std::int32_t troops;
    std::int32_t troopExperience;
    bool takesTroops;  // sets its troops from the boarding result after a combat
    DamageQuirk quirk;
};

inline constexpr std::int32_t kBlueShipCount = 9;
inline constexpr std::int32_t kRedShipCount = 7;
inline constexpr std::int32_t kShipCount = kBlueShipCount + kRedShipCount;

// The side's colour as the players call it, and as the question after a win names the winner.
constexpr const char* SideName(Side side) {
    return side == Side::Red ? "Red" : "Blue";
}
constexpr Side Enemy(Side side) {
    return side == Side::Blue ? Side::Red : Side::Blue;
}
constexpr bool IsValidSide(Side side) {
    return side == Side::Blue || side == Side::Red;
}
constexpr std::int32_t ShipCount(Side side) {
    return side == Side::Blue ? kBlueShipCount : kRedShipCount;
}

// The text the panel shows after "Type:".
const char* TypeText(ShipType type);
constexpr bool IsLightTarget(ShipType t) {
    return t == ShipType::Bomber || t == ShipType::Fighter || t == ShipType::LightFighter;
}
constexpr bool IsDestroyer(ShipType t) {
    return t == ShipType::Destroyer;
}
// Shuttles, boarding craft and destroyers carry troops.
constexpr bool IsTroopCarrier(ShipType t) {
    return !IsLightTarget(t);
}

// All sixteen rows, Blue in list order then Red in list order.
std::span<const RosterRow, kShipCount> Roster();
// The rows of one side, in list order.
std::span<const RosterRow> SideRoster(Side side);
// The row of a side's list entry, or nullptr when the index names no ship (no selection).
const RosterRow* FindRow(Side side, std::int32_t index);

// The largest click x the ship accepts: destroyers stop short of the right edge.
constexpr std::int32_t RightLimit(const RosterRow& row) {
    return IsDestroyer(row.type) ? kDestroyerRightLimit : kRightLimit;
}
// The list index selected after this ship is destroyed: the next one, wrapping to 0.
constexpr std::int32_t NextSelection(const RosterRow& row) {
    return (row.index + 1) % ShipCount(row.side);
}
