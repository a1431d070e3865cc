// Board geometry and the fixed limits and zones of the rules, each written once.
#pragma once

#include <cstdint>

// A rectangle as (left, top, right, bottom) in board pixels.
struct GameRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool operator==(const GameRect&) const = default;

    // The rules test zones by their strict interior: a ship on the outline is outside.
    constexpr bool StrictlyContains(std::int64_t px, std::int64_t py) const {
        return left < px && px < right && top < py && py < bottom;
    }
};

inline constexpr std::int32_t kBoardWidth = 800;
inline constexpr std::int32_t kBoardHeight = 600;

inline constexpr std::int32_t kDestroyedDamage = 100;  // damage at which a ship is destroyed
inline constexpr std::int32_t kRightLimit = 785;       // no click further right is ever a move
inline constexpr std::int32_t kDestroyerRightLimit = 770;
// An enemy at most this many pixels from the destination on both axes is engaged.
inline constexpr std::int32_t kCombatReach = 24;
inline constexpr std::int32_t kRepairAmount = 10;

inline constexpr GameRect kBlueBase{330, 0, 390, 60};
inline constexpr GameRect kRedBase{430, 530, 490, 590};
inline constexpr GameRect kBlueRepair{1, 180, 64, 240};
inline constexpr GameRect kRedRepair{730, 380, 794, 440};

// The four zones as the players call them, in drawing order.
struct NamedZone {
    const GameRect* rect;
    const char* name;
};
inline constexpr NamedZone kNamedZones[] = {
    {&kBlueBase, "Blue base"},
    {&kRedBase, "Red base"},
    {&kBlueRepair, "Blue repair station"},
    {&kRedRepair, "Red repair station"},
};

// The zone a point is in, by the rules' strict interiors; nullptr for none.
constexpr const NamedZone* ZoneAt(std::int64_t x, std::int64_t y) {
    for (const NamedZone& zone : kNamedZones)
        if (zone.rect->StrictlyContains(x, y)) return &zone;
    return nullptr;
}

// How far apart two points are as the rules measure reach: the larger of the two axes' distances,
// so every point of a square around a ship is as far from it as the square's edge.
constexpr std::int64_t Distance(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                std::int64_t y2) {
    const std::int64_t dx = x1 > x2 ? x1 - x2 : x2 - x1;
    const std::int64_t dy = y1 > y2 ? y1 - y2 : y2 - y1;
    return dx > dy ? dx : dy;
}

inline constexpr bool IsDestroyed(std::int32_t damage) {
    return damage >= kDestroyedDamage;
}
