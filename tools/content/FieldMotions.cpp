#include "tools/content/FieldMotions.h"

namespace datatool {
namespace {

constexpr int32_t kFieldEventEffect = 1;
constexpr int32_t kFieldEventTalisman = 3;

}  // namespace

// Running loops its kind-3 to kind-5 frames and skids on its kind-6 frame; the jumps take off on a short
// kind-0 frame (the rise waits for it); the fall's kind-6 tail is the landing; the crouch loops while down is
// held, rises on its closing frames and opens boxes as its kind-3 frame ends; the throws release the talisman
// (event 3) as their middle frame starts; the slide holds a long middle frame that the field cuts short.
void AddHeroineFieldMotions(MotionWriter& m) {
    const float w = m.Width(), h = m.Height();
    const palvo::FrameEvent slash = OwnEvent(kFieldEventEffect, 0, 0, 0.0f, 0.0f);
    const palvo::FrameEvent airSlash = OwnEvent(kFieldEventEffect, 1, 0, 0.0f, 0.0f);
    // From the sprite's front edge, at chest height.
    const palvo::FrameEvent talisman = OwnEvent(kFieldEventTalisman, 0, 0, w * 0.1f, h * 0.55f);
    m.Add("[IDLE]", {{Pose::Idle0, 14, 0}, {Pose::Idle1, 14, 0}});
    m.Add("[WALK]", {{Pose::Dash, 10, 0}, {Pose::Idle0, 10, 0}});
    m.Add("[DASH]", {{Pose::Dash, 3, 0}, {Pose::Dash, 6, 3}, {Pose::Idle0, 6, 4}, {Pose::Dash, 6, 5}, {Pose::Back, 8, 6}});
    m.Add("[JUMP_UP]", {{Pose::Back, 2, 0}, {Pose::Float, 8, 3}, {Pose::Float, 8, 5}});
    m.Add("[JUMP_DOWN]", {{Pose::Float, 4, 0}, {Pose::Float, 8, 3}, {Pose::Float, 8, 5}, {Pose::Back, 4, 6}});
    m.Add("[JUMP_DOWN2]", {{Pose::Back, 6, 6}});
    m.Add("[ATTACK]", {{Pose::Attack0, 4, 0},
                       {Pose::Attack1, 6, 3, 0, true, {slash}},
                       {Pose::Attack1, 4, 4, 0, true},
                       {Pose::Attack0, 6, 6}});
    m.Add("[JUMP_ATTACK]", {{Pose::Attack0, 3, 0}, {Pose::Attack1, 8, 3, 0, true, {airSlash}}, {Pose::Attack0, 5, 6}});
    m.Add("[ACTION]", {{Pose::Shot0, 6, 0}, {Pose::Shot1, 10, 3, 0, false, {talisman}}, {Pose::Shot0, 6, 6}});
    m.Add("[JUMP_ACTION]", {{Pose::Shot0, 4, 0}, {Pose::Shot1, 10, 3, 0, false, {talisman}}, {Pose::Shot0, 4, 6}});
    m.Add("[DAMAGE]", {{Pose::Damage, 12, 0}});
    m.Add("[SP_00]", {{Pose::Back, 10, 3}, {Pose::Back, 14, 6}});
    m.Add("[SP_01]",
          {{Pose::Back, 4, 0}, {Pose::Back, 6, 3}, {Pose::Back, 10, 5}, {Pose::Back, 4, 6}, {Pose::Idle0, 4, 6}});
    m.Add("[SP_02]", {{Pose::Back, 2, 0}, {Pose::Float, 8, 3}, {Pose::Float, 8, 5}});
    m.Add("[SP_03]", {{Pose::Float, 6, 0}, {Pose::Float, 6, 0}});
    m.Add("[SP_05]", {{Pose::Idle1, 20, 0}});
    m.Add("[SP_06]", {{Pose::Damage, 30, 0}});
    m.Add("[SP_07]", {{Pose::Dash, 4, 3}, {Pose::Dash, 30, 3}, {Pose::Back, 8, 6}});
}

// Moving loops a middle frame (the rush waits for it); the stun shows its rocks as its middle frame starts;
// the rushing kind waits at home on SP_00.
void AddFieldEnemyMotions(MotionWriter& m) {
    m.Add("[IDLE]", {{Pose::Idle0, 12, 0}, {Pose::Idle1, 12, 0}});
    m.Add("[DASH]", {{Pose::Dash, 4, 0}, {Pose::Dash, 8, 3}, {Pose::Idle0, 8, 5}});
    m.Add("[DAMAGE]", {{Pose::Damage, 6, 0}, {Pose::Damage, 20, 3}});
    m.Add("[SP_00]", {{Pose::Idle1, 20, 0}});
}

}  // namespace datatool
