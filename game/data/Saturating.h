#pragma once
// The game's integer arithmetic on record values: sums that stop at the int32 limits instead of wrapping, and
// float products truncated into the int32 range. Stats, counts and money come from data files and saves, so an
// addition or a conversion must never reach undefined behaviour, whatever a file held.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace palvo {

// a + b held to the int32 range. b may be any 64-bit value (the negation of INT32_MIN included).
inline int32_t SaturatingAdd(int32_t a, int64_t b) {
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    // Held first, so that the 64-bit sum cannot overflow either.
    const int64_t sum = static_cast<int64_t>(a) + std::clamp<int64_t>(b, 2 * kMin, 2 * kMax);
    return static_cast<int32_t>(std::clamp(sum, kMin, kMax));
}

// v truncated toward zero, held to the int32 range; NaN gives 0.
inline int32_t TruncToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

}  // namespace palvo
