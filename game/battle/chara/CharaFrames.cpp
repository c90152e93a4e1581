/*
 * Converts frame events to world points, plays their sounds and decides when shots have left the
 * field, keeping no state of its own.
 */
#include "game/battle/chara/CharaFrames.h"

#include "game/SystemHub.h"
#include "game/object/Unit.h"

namespace palvo::battle {

kovolib::Vec3 FrameEventPoint(const Unit& unit, const FrameEvent& e, bool leftFacingForm) {
    const kovolib::Vec3& draw = unit.GetDrawPosition();
    const MotionRecord& m = unit.GetMotionRecord();
    // With draw x 100, half width 32 and event x 10, the left-facing form gives 78 and the
    // mirrored one 122.
    const float x = leftFacingForm ? draw.x - m.halfWidth + e.x : draw.x + m.halfWidth - e.x;
    return {x, draw.y + 2.0f * m.halfHeight - e.y, draw.z};
}

void PlayFrameSounds(const Unit& unit) {
    const FrameEvent* events = unit.GetFrameEvents();
    for (int32_t i = 0; i < unit.GetFrameEventCount(); ++i)
        if (EventKind(events[i]) == kFrameEventSound) SystemHub::Instance().PlaySe(EventSub(events[i]));
}

bool IsOutsideShotSquare(const kovolib::Vec3& position) {
    constexpr float kSquare = 500.0f;
    return position.x <= -kSquare || position.x >= kSquare || position.y <= -kSquare || position.y >= kSquare;
}

bool IsShotOffField(const kovolib::Vec2& hitCentre, const kovolib::Vec3& position, int32_t age) {
    constexpr int32_t kShotLifeFrames = 120;
    // The position limits themselves still count as inside, so a hit centre at x 800 stays, but
    // age 120 already ends the shot.
    return hitCentre.x > 800.0f || hitCentre.x < -100.0f || hitCentre.y > 600.0f || hitCentre.y < -100.0f ||
           position.z > 500.0f || position.z < -400.0f || age >= kShotLifeFrames;
}

}  // namespace palvo::battle
