#pragma once
// What the battle characters read from the frame events of their motions, and the rule by which their shots
// leave the field. A frame event is six integers and two floats: word 0 the kind (1 effect, 2 sound, 3 fire),
// word 1 the sub (the sound id, or which attack a fire event belongs to), word 5 the tick of the frame at which it
// happens, x and y a pixel of the frame image (origin at its top left, y downward).
#include <cstdint>

#include "engine/base/Math.h"
#include "game/data/MotionData.h"
#include "game/object/Unit.h"

namespace palvo::battle {

constexpr int32_t kFrameEventEffect = 1;
constexpr int32_t kFrameEventSound = 2;
constexpr int32_t kFrameEventFire = 3;

inline int32_t EventKind(const FrameEvent& e) { return e.words[0]; }
inline int32_t EventSub(const FrameEvent& e) { return e.words[1]; }
inline int32_t EventTick(const FrameEvent& e) { return e.words[5]; }

// The world point of an event of the unit's current frame, from the draw position and the current motion's half
// sizes: the artwork's own (left-facing) form x = draw x - half width + event x, or mirrored, draw x + half width
// - event x; y = draw y + 2 x half height - event y; z = draw z. Enemies always take the mirrored form (their
// volley origin). The caller recomputes the draw position first.
kovolib::Vec3 FrameEventPoint(const Unit& unit, const FrameEvent& e, bool leftFacingForm);

// Runs fire(origin) for each fire event (kind 3) of the unit's current frame, only those whose tick is the frame
// timer when matchTick, with the event's point as origin (FrameEventPoint in the given form); stops when fire
// returns false (say, once it has moved the motion to another frame).
template <class Fire>
void ForEachFireEvent(const Unit& unit, bool matchTick, Fire fire, bool leftFacingForm = false) {
    const FrameEvent* events = unit.GetFrameEvents();
    const int32_t count = unit.GetFrameEventCount();
    const int32_t timer = unit.GetFrameTimer();
    for (int32_t i = 0; i < count; ++i) {
        const FrameEvent& e = events[i];
        if (EventKind(e) != kFrameEventFire || (matchTick && EventTick(e) != timer)) continue;
        if (!fire(FrameEventPoint(unit, e, leftFacingForm))) return;
    }
}

// Plays the sound of every sound event of the unit's current frame (one call per update while the frame shows).
void PlayFrameSounds(const Unit& unit);

// The common end of a battle shot: its 2D hit centre outside x -100..800 or y -100..600, its depth outside
// -400..500, or an age of 120 frames.
bool IsShotOffField(const kovolib::Vec2& hitCentre, const kovolib::Vec3& position, int32_t age);

}  // namespace palvo::battle
