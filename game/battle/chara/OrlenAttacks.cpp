// Orlen's six attack steps, one frame each.
#include <cmath>

#include "effects/EffectPlayer.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/chara/CharaFrames.h"
#include "game/battle/chara/CharaMath.h"
#include "game/battle/chara/JumpShot.h"
#include "game/battle/chara/Orlen.h"
#include "game/battle/chara/OrlenShot1Bullet.h"
#include "game/battle/chara/OrlenShot2Bullet.h"
#include "game/battle/chara/OrlenShot3Bullet.h"
#include "game/object/EffectLauncher.h"
#include "game/object/HitEffect.h"

namespace palvo::battle {
namespace {

constexpr uint32_t kEffectGroup = 5000;
constexpr int32_t kMotionRise = 5;      // ATTACK02
constexpr int32_t kMotionDashThrough = 6;  // ATTACK03
constexpr int32_t kMotionFall = 14;     // SP_01
constexpr int32_t kSlashKind = 5;       // the dash's slash sprite


float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

// Makes a shot with a velocity of length 1 in the x-y plane at the given angle. Returns null when
// none could be made, so callers test before using it.
template <class Shot>
Shot* MakeShot(kovolib::Object* owner, const kovolib::Vec3& at, float degrees) {
    Shot* shot = kovolib::ObjectManager::Instance().Create<Shot>(owner);
    if (!shot) return nullptr;
    shot->SetPosition(at);
    const float a = degrees * kDegToRad;
    shot->SetVelocity(std::cos(a), std::sin(a), 0.0f);
    return shot;
}

}  // namespace

// ---- Attacker ----

void Orlen::AttackUpdateA() {
    PlayFrameSounds(*this);
    if (StepMotionSimple()) FinishStep(true);
}

// Picks its stage from the motion, hopCount_ and the height: slowed rise, free rise, fall,
// landing. AttackBeginB must have zeroed hopCount_, or the slowed rise would be skipped.
void Orlen::AttackUpdateB() {
    if (stateFrames_ <= 1) {
        // Two up for one forward, with moveSpeed_ as the length of the whole: a speed of 10 gives
        // about 4.5 across and 8.9 up.
        velocity_ = kovolib::Vec3(-1.0f, 2.0f, 0.0f).Normalized() * moveSpeed_;
        if (!IsFacingLeft()) velocity_.x = -velocity_.x;
        hopEffect_ = kovolib::EffectPlayer::Instance().Create("eff_orlen_a02_00", kEffectGroup);
    }
    CarryEffect(hopEffect_);
    if (GetMotion() == kMotionRise && hopCount_ == 0) {
        const int32_t r = StepMotion(true);
        // Result 5 closes the slowed rise; the unit does not move on that frame.
        if (r == 5) {
            ++hopCount_;
        } else if (IsMiddleFrame(r)) {
            // The sideways speed fades faster than the climb, so the path steepens: after ten
            // moves about 74% of y is left but 48% of x.
            velocity_.y *= 0.97f;
            velocity_.x *= 0.93f;
            position_ += velocity_;
        }
    } else if (GetMotion() == kMotionRise) {
        if (StepMotionSimple()) SetMotion(kMotionFall);
        // The velocity is no longer damped here, and the move is made on the frame that changes to
        // the fall as well.
        position_ += velocity_;
    } else if (position_.y > 0.0f) {
        StepMotion(true);
        velocity_.y -= 0.5f;
        position_ += velocity_;
        // At height 0 the test above fails on the next frame, which hands over to the landing
        // branch; the clamp keeps her from ending below the ground.
        if (position_.y <= 0.0f) {
            SkipToActiveFrame();
            position_.y = 0.0f;
        }
    } else if (StepMotionSimple()) {
        FinishStep(true);
        return;
    }
    PlayFrameSounds(*this);
}

// stateFrames_ doubles as the stage: up to 2 the choice between backing off and dashing, then the
// dash, and from 30 the closing motion. The branches below write to it to hold or skip a stage.
void Orlen::AttackUpdateC() {
    if (stateFrames_ <= 2) {
        const BattleUnit* target = GetTarget();
        kovolib::Vec3 own, theirs;
        GetCenter(own);
        if (target) target->GetCenter(theirs);
        if (!IsTargetInReach()) {
            // Out of reach (at once, or after backing off): the dash.
            kovolib::Vec3 d(theirs.x - own.x, 0.0f, theirs.z - own.z);
            d = d.Normalized();
            // Depth is dropped after normalising, so a target off to the side in depth gives a
            // slower dash: an offset of 3 in x and 4 in z leaves 0.6 of the speed along x.
            d.z = 0.0f;
            velocity_ = d * (moveSpeed_ * 1.2f);
            // Backing off turned her round, so she is turned again before the dash.
            if (GetMotion() == kMotionBack) SetFacingLeft(!IsFacingLeft());
            SetMotion(kMotionDashThrough);
            // Leaves the choosing stage even if the dash began on an earlier count; this same
            // frame goes on into the dash code below.
            stateFrames_ = 2;
        } else {
            // Too close to dash through: back off first.
            StepMotion(true);
            if (stateFrames_ <= 1) {
                SetMotion(kMotionBack);
                SkipToFrameKindAbove2();
                velocity_.Set(Sign(own.x - theirs.x) * moveSpeed_, 0.0f, 0.0f);
                SetFacingLeft(!IsFacingLeft());
            }
            // Held at 1 so that the next count is 2: the reach is tested again, but the set-up of
            // the back-off is not repeated.
            stateFrames_ = 1;
            position_ += velocity_;
            return;
        }
    }
    // The trail goes off and the motion plays to its end before the step finishes.
    if (stateFrames_ >= 30) {
        trailVisible_ = false;
        if (StepMotionSimple()) FinishStep(true);
        return;
    }
    StepMotion(true);
    trailVisible_ = true;
    UpdateDrawPosition();
    const FrameEvent* events = GetFrameEvents();
    const int32_t count = GetFrameEventCount();
    for (int32_t i = 0; i < count; ++i) {
        const FrameEvent& e = events[i];
        // An effect event can stand on many frames in a row; the test on 5 thins the slashes out.
        if (EventKind(e) == kFrameEventEffect && stateFrames_ % 5 == 0) {
            HitEffect* slash = EffectLauncher::Instance().CreateOriginalEffect(
                kSlashKind, this, FrameEventPoint(*this, e, IsFacingLeft()));
            if (slash) slash->SetMirrorFlag(!IsFacingLeft());
        } else if (EventKind(e) == kFrameEventFire) {
            // The dash moves her on fire events and not on plain frames, so the motion's data sets
            // how far she gets.
            position_ += velocity_;
            SetFacingLeft(velocity_.x < 0.0f);
        }
    }
}

// ---- Shooter ----

void Orlen::ShotUpdateA() {
    if (StepMotionSimple()) {
        FinishStep(false);
        return;
    }
    const BattleUnit* target = GetTarget();
    ForEachFireEvent(*this, [&](const kovolib::Vec3& at) {
        // Both lean toward -x, one up and one down: about (-0.5, 0.87) and (-0.5, -0.87). With no
        // target they are still thrown, but get no target point.
        for (float degrees : {120.0f, 240.0f}) {
            OrlenShot1Bullet* shot = MakeShot<OrlenShot1Bullet>(this, at, degrees);
            if (shot && target) shot->SetTarget(target->GetPosition());
        }
    });
}

void Orlen::ShotUpdateB() {
    const JumpShotPhase phase = StepJumpShot(*this, stateFrames_);
    if (phase == JumpShotPhase::Done) {
        FinishStep(false);
        return;
    }
    if (phase != JumpShotPhase::Firing) return;
    const BattleUnit* target = GetTarget();
    ForEachFireEvent(*this, [&](const kovolib::Vec3& at) {
        const float aim = target ? ScreenAimAngle(hitCentre_, target->GetHitCentre()) : kovolib::Vec2().Angle();
        for (int32_t j = 0; j < 5; ++j) {
            // Steps of 5 degrees from -10 to +10, with the middle shot, j = 2, exactly on the aim.
            const float a = aim + static_cast<float>(5 * j - 10) * kDegToRad;
            // MakeShot takes degrees, so the radians are converted for it. Each shot sits 0.1
            // lower in z than the one before, which keeps the five at separate depths.
            OrlenShot2Bullet* shot =
                MakeShot<OrlenShot2Bullet>(this, {at.x, at.y, at.z - 0.1f * static_cast<float>(j)}, a / kDegToRad);
            if (!shot) continue;
            shot->SetVelocity(std::cos(a), std::sin(a), 0.0f);
            shot->SetRotation(a);  // read in radians by this talisman's draw
        }
    });
}

void Orlen::ShotUpdateC() {
    if (StepMotionSimple()) {
        FinishStep(false);
        return;
    }
    ForEachFireEvent(*this, [&](const kovolib::Vec3& at) {
        // A fixed fan, not aimed: 160, 170, 180, 190 and 200 degrees, centred on -x, with z rising
        // by 0.1 a shot.
        for (int32_t j = 0; j < 5; ++j)
            MakeShot<OrlenShot3Bullet>(this, {at.x, at.y, at.z + 0.1f * static_cast<float>(j)},
                                       160.0f + 10.0f * static_cast<float>(j));
    });
}

}  // namespace palvo::battle
