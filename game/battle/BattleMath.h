#pragma once
// The battle's integer arithmetic: products formed in double and truncated toward zero, and totals that stop
// at the int32 limits instead of overflowing. Record values come from data files, so a product of two large
// ones must not reach the undefined conversion of an out-of-range double.
#include <cstdint>
#include <limits>

#include "game/data/Saturating.h"

namespace palvo::battle {

// SaturatingAdd and TruncToInt are the game's own (game/data/Saturating.h), found from here by name.

// a x 100 / b in 64-bit integers, a negative a taken as 0 and b <= 0 giving 0: the share of HP a bar shows.
inline int32_t PercentOf(int32_t a, int32_t b) {
    if (b <= 0) return 0;
    const int64_t share = static_cast<int64_t>(a < 0 ? 0 : a) * 100 / b;
    return share > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                         : static_cast<int32_t>(share);
}

}  // namespace palvo::battle
