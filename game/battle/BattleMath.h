#pragma once
// The battle's integer arithmetic: products formed in double and truncated toward zero, and totals that stop
// at the int32 limits instead of overflowing. Record values come from data files, so a product of two large
// ones must not reach the undefined conversion of an out-of-range double.
#include <cmath>
#include <cstdint>
#include <limits>

namespace palvo::battle {

// v truncated toward zero, held to the int32 range; NaN gives 0.
inline int32_t TruncToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// a + b held to the int32 range.
inline int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

// a x 100 / b in 64-bit integers, a negative a taken as 0 and b <= 0 giving 0: the share of HP a bar shows.
inline int32_t PercentOf(int32_t a, int32_t b) {
    if (b <= 0) return 0;
    const int64_t share = static_cast<int64_t>(a < 0 ? 0 : a) * 100 / b;
    return share > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                         : static_cast<int32_t>(share);
}

}  // namespace palvo::battle
