// Bringing a wider sum back into the signed 32-bit range that every coordinate and statistic has.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// Sums are taken in 64 bits, so that odd values never overflow; the result keeps its sign and
// stops at the nearest end of the range instead of wrapping round.
constexpr std::int32_t ClampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
