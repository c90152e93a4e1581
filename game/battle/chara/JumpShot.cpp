/*
 * Uses the unit's current motion as the step's state, and its height to tell falling from landed,
 * so nothing is kept here between calls. The caller must pass 1 on the first frame, since only
 * that starts the jump, and then call once per frame.
 */
#include "game/battle/chara/JumpShot.h"

#include <cmath>

#include "game/battle/chara/CharaFrames.h"

namespace palvo::battle {
namespace {

constexpr int32_t kMotionJumpShot = 8;  // SHOT02
constexpr int32_t kMotionJump = 13;     // SP_00
constexpr int32_t kMotionFall = 14;     // SP_01
constexpr float kJumpTop = 200.0f;


}  // namespace

JumpShotPhase StepJumpShot(Unit& unit, int32_t stateFrames) {
    kovolib::Vec3 p = unit.GetPosition();
    kovolib::Vec3 v = unit.GetVelocity();
    if (stateFrames == 1) {
        unit.SetMotion(kMotionJump);
        return JumpShotPhase::Rising;
    }
    if (unit.GetMotion() == kMotionJump) {
        if (IsMiddleFrame(unit.StepMotion(true))) {
            // From rest the cap applies at once, min(10, 8) = 8, so 200 takes 25 rising frames.
            v.y = std::fmin(v.y + 10.0f, 8.0f);
            p.y += v.y;
        }
        if (p.y >= kJumpTop) {
            unit.SetMotion(kMotionJumpShot);
            // Without this the fall would start with the leftover 8 upward and climb further.
            v.Clear();
        }
        unit.SetPosition(p);
        unit.SetVelocity(v);
        return JumpShotPhase::Rising;
    }
    if (unit.GetMotion() == kMotionJumpShot) {
        if (!unit.StepMotionSimple()) return JumpShotPhase::Firing;
        unit.SetMotion(kMotionFall);
        return JumpShotPhase::Falling;
    }
    if (p.y > 0.0f) {
        unit.StepMotion(true);
        // From rest the speed reaches its limit on the ninth frame, where 8.1 is cut to 8.
        v.y = std::fmax(v.y - 0.9f, -8.0f);
        p.y += v.y;
        if (p.y <= 0.0f) {
            unit.SkipToActiveFrame();
            p.y = 0.0f;
        }
        unit.SetPosition(p);
        unit.SetVelocity(v);
        return JumpShotPhase::Falling;
    }
    return unit.StepMotionSimple() ? JumpShotPhase::Done : JumpShotPhase::Falling;
}

}  // namespace palvo::battle
