#pragma once
// The jumping shot step that Orlen (her second Shooter step) and Pimba (her second and third) share: on the
// step's first frame the jump motion (SP_00) starts; on its middle frames the unit rises, at most 8 a frame,
// until it is 200 up, where the firing motion (SHOT02) starts and it stands still; when that motion wraps the fall
// (SP_01) starts, speeding up by 0.9 a frame to at most 8; on reaching the ground it skips to the fall's first
// closing frame and stands on y 0 until the motion wraps. Main thread only.
#include <cstdint>

#include "game/object/Unit.h"

namespace palvo::battle {

enum class JumpShotPhase {
    Rising,   // started, rising, or just reached the top
    Firing,   // the firing motion shows: the caller fires the events of this frame
    Falling,  // falling, or landed and waiting for the motion to wrap
    Done,     // landed and the fall motion wrapped: the step ends
};

// One frame of the step; stateFrames is the unit's frame counter.
JumpShotPhase StepJumpShot(Unit& unit, int32_t stateFrames);

}  // namespace palvo::battle
