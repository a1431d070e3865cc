// The ship record: one ship's ratings, position, crew and damage.
#pragma once

#include <cstdint>

// A plain record of ten signed 32-bit fields. Move resolution hands the moving ship to combat and
// to the victory test as an independent copy, so copying is by value, field by field.
class CShip {
public:
    CShip() = default;
    CShip(const CShip&) = default;
    CShip& operator=(const CShip&) = default;
    CShip(CShip&&) = default;
    CShip& operator=(CShip&&) = default;
    virtual ~CShip() = default;

    bool operator==(const CShip&) const = default;

    std::int32_t heavyRating = 0;  // attack rating against a heavy target
    std::int32_t lightRating = 0;  // attack rating against a light target
    std::int32_t moveRange = 0;    // half the side of the movement square, in pixels
    std::int32_t x = 0;            // board position of the centre
    std::int32_t y = 0;
    std::int32_t experience = 0;
    std::int32_t morale = 0;
    std::int32_t damage = 0;           // 100 or more: destroyed
    std::int32_t troopExperience = 0;  // troop carriers only
    std::int32_t troops = 0;           // troop carriers only
};
