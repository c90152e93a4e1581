#pragma once
// How each status ailment shows on a unit: the texture stage's colour operation (adding or subtracting the
// vertex colour) and the strongest colour of the tint, and which statuses put a unit in a pinch.
#include <cstdint>

#include "game/data/StatusId.h"

namespace palvo {

struct StatusTint {
    bool add;        // true: the colour is added to the picture; false: subtracted
    int32_t r, g, b;
};

// The tint of a status 0..17 (callers check the id).
const StatusTint& GetStatusTint(STATUS_ID s);

// POISON, SLUMBER, DALL, CHAIN, CURSE, BURN, FROST and the four lowered stats.
constexpr uint32_t kPinchMask = 0x3C3B9;

}  // namespace palvo
