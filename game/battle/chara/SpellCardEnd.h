#pragma once
// The end rule every boss's spell card follows: it is over after 900 frames, or as soon as the party slot of the
// member dodging it holds no member (nothing left to aim at). What ending then does is each boss's own.
#include <cstdint>

namespace palvo::battle {

constexpr int32_t kSpellCardFrames = 900;

// True when a card that has run for stateFrames frames is over.
bool IsSpellCardOver(int32_t stateFrames);

}  // namespace palvo::battle
