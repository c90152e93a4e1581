#pragma once
// What the battle characters read from the frame events of their motions, and the rule by which their shots
// leave the field. A frame event is six integers and two floats: word 0 the kind (1 effect, 2 sound, 3 fire),
// word 1 the sub (the sound id, or which attack a fire event belongs to), word 5 the tick of the frame at which it
// happens, x and y a pixel of the frame image (origin at its top left, y downward).
#include <cstdint>
#include <type_traits>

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

// The effect handler of ForEachFireEvent when a caller wants the fire events alone.
struct IgnoreEffectEvents {
    bool operator()(const kovolib::Vec3&) const { return true; }
};

// Runs fire(origin) for each fire event (kind 3) of the unit's current frame, only those whose tick is the frame
// timer when matchTick, with the event's point as origin (FrameEventPoint in the given form); given an effect
// handler, also effect(origin) for each effect event (kind 1) whose tick is the frame timer, in the events' order.
// Stops when a handler returns false (say, once it has moved the motion to another frame).
template <class Fire, class Effect = IgnoreEffectEvents>
void ForEachFireEvent(const Unit& unit, bool matchTick, Fire fire, bool leftFacingForm = false, Effect effect = {}) {
    const FrameEvent* events = unit.GetFrameEvents();
    const int32_t count = unit.GetFrameEventCount();
    const int32_t timer = unit.GetFrameTimer();
    for (int32_t i = 0; i < count; ++i) {
        const FrameEvent& e = events[i];
        if (EventKind(e) == kFrameEventFire) {
            if (matchTick && EventTick(e) != timer) continue;
            if (!fire(FrameEventPoint(unit, e, leftFacingForm))) return;
        } else if constexpr (!std::is_same_v<Effect, IgnoreEffectEvents>) {
            if (EventKind(e) != kFrameEventEffect || EventTick(e) != timer) continue;
            if (!effect(FrameEventPoint(unit, e, leftFacingForm))) return;
        }
    }
}

// A StepMotion report of the middle band: a frame of kind 3 to 5 showing, or a frame of kind 3 or 4 just left.
inline bool IsMiddleFrame(int32_t r) { return r == kStepBandMiddle || r == 3 || r == 4; }

// Every fire event of the unit's current frame whose tick is the frame timer: the draw position recomputed, then
// fire(point) with the event's point in the left-facing form (a shooting member faces the enemy side).
template <class Fire>
void ForEachFireEvent(Unit& unit, Fire fire);

// The counted volleys of Nivva's and Ossia's steps: while fewer than `limit` fire events have been handled the
// motion loops and each fire event of the frame fires (count + 1 each); after that the motion runs out once more
// without looping. True when it has run out (at once for a motion without frames, which has no events to count).
template <class Fire>
bool StepCountedVolleys(Unit& unit, int32_t& count, int32_t limit, Fire fire);

// Plays the sound of every sound event of the unit's current frame (one call per update while the frame shows).
void PlayFrameSounds(const Unit& unit);

// The square the party's own shots fly in: gone once x or y reaches -500 or 500.
bool IsOutsideShotSquare(const kovolib::Vec3& position);

// The common end of a battle shot: its 2D hit centre outside x -100..800 or y -100..600, its depth outside
// -400..500, or an age of 120 frames.
bool IsShotOffField(const kovolib::Vec2& hitCentre, const kovolib::Vec3& position, int32_t age);

template <class Fire>
void ForEachFireEvent(Unit& unit, Fire fire) {
    unit.UpdateDrawPosition();
    ForEachFireEvent(
        static_cast<const Unit&>(unit), true,
        [&](const kovolib::Vec3& p) {
            fire(p);
            return true;
        },
        true);
}

template <class Fire>
bool StepCountedVolleys(Unit& unit, int32_t& count, int32_t limit, Fire fire) {
    if (count >= limit) return unit.StepMotion(false) == kStepMotionEnd;
    if (unit.GetMotionRecord().frameCount <= 0) return true;
    unit.StepMotion(true);
    ForEachFireEvent(unit, [&](const kovolib::Vec3& p) {
        fire(p);
        ++count;
    });
    return false;
}

}  // namespace palvo::battle
