#include "game/object/StatusTint.h"

namespace palvo {
namespace {

// REGENE, DRUNK, BLESS and the raised stats add their colour; every other status subtracts it.
constexpr StatusTint kTints[kStatusCount] = {
    {false, 200, 100, 200},  // POISON
    {true, 0, 150, 0},       // REGENE
    {true, 100, 0, 0},       // DRUNK
    {false, 0, 0, 200},      // SLUMBER
    {false, 0, 0, 200},      // DALL
    {false, 0, 0, 200},      // CHAIN
    {true, 100, 100, 100},   // BLESS
    {false, 100, 100, 100},  // CURSE
    {false, 100, 100, 100},  // BURN
    {false, 100, 100, 100},  // FROST
    {true, 100, 100, 100},   // MAGIC_UP
    {true, 100, 100, 100},   // MENTAL_UP
    {true, 100, 100, 100},   // POWER_UP
    {true, 100, 100, 100},   // INT_UP
    {false, 100, 100, 100},  // MAGIC_DOWN
    {false, 100, 100, 100},  // MENTAL_DOWN
    {false, 100, 100, 100},  // POWER_DOWN
    {false, 100, 100, 100},  // INT_DOWN
};

}  // namespace

const StatusTint& GetStatusTint(STATUS_ID s) { return kTints[s]; }

}  // namespace palvo
