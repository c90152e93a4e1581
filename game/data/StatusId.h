#pragma once
// STATUS_ID: the 18 status ailments. A status counter is 0 (off), a number of turns, or -1 (permanent); bit n
// of a guard mask belongs to status n.
#include <cstdint>

namespace palvo {

using STATUS_ID = int32_t;

namespace status {
enum : STATUS_ID {
    POISON = 0,
    REGENE,
    DRUNK,
    SLUMBER,
    DALL,
    CHAIN,
    BLESS,
    CURSE,
    BURN,
    FROST,
    MAGIC_UP,
    MENTAL_UP,
    POWER_UP,
    INT_UP,
    MAGIC_DOWN,
    MENTAL_DOWN,
    POWER_DOWN,
    INT_DOWN,
};
}  // namespace status

constexpr int32_t kStatusCount = 18;
constexpr int32_t kStatusPermanent = -1;

constexpr bool IsStatusId(int32_t s) { return s >= 0 && s < kStatusCount; }

// The icon image of a status ("data/game/interface/poison_icon.bmp"); "" outside 0..17.
const char* GetStatusIconPath(STATUS_ID s);

}  // namespace palvo
