// Vessa's six attack steps, one frame each.
#include <cmath>

#include "effects/EffectPlayer.h"
#include "engine/base/Constants.h"
#include "engine/base/Random.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/chara/CharaFrames.h"
#include "game/battle/chara/CharaMath.h"
#include "game/battle/chara/Vessa.h"
#include "game/battle/chara/VessaShot1Bullet.h"
#include "game/battle/chara/VessaShot2Laser.h"
#include "game/object/Anim3DEffect.h"
#include "game/object/EffectLauncher.h"

namespace palvo::battle {
namespace {

constexpr uint32_t kEffectGroup = 5000;
constexpr int32_t kMotionRise = 5;    // ATTACK02
constexpr int32_t kMotionCharge = 6;  // ATTACK03
constexpr int32_t kMotionFall = 13;   // SP_00
constexpr int32_t kMotionRush = 14;   // SP_01
constexpr int32_t kHopLoopFrames = 30;
constexpr int32_t kRushMark = 10000;  // the state timer jumps here when the rush first leaves its kind-3 frame
constexpr int32_t kRushFrames = 30;
constexpr int32_t kLaserEarliest = 20;  // no laser in the step's first 20 frames
constexpr int32_t kChargeMeshes[] = {3, 4};
constexpr int32_t kScatter = 200;  // the volley's spread up and down around the target's centre

// StepMotion's result can be a band constant or a plain number; these two helpers treat both forms
// alike for the hop.
bool MiddleBand(int32_t r) { return r == kStepBandMiddle || r == 3 || r == 4 || r == 5; }
bool HighBand(int32_t r) { return r == kStepBandHigh || r == 6 || r == 7; }

kovolib::Vec3 CentreOf(const BattleUnit* unit) {
    kovolib::Vec3 c;
    if (unit) unit->GetCenter(c);
    return c;
}

// An effect shot of Vessa at o flying along the direction; none when the pool is full.
void Shoot(kovolib::Object* owner, const kovolib::Vec3& o, const kovolib::Vec3& direction) {
    auto* shot = kovolib::ObjectManager::Instance().Create<VessaShot1Bullet>(owner);
    if (!shot) return;
    shot->SetPosition(o);
    shot->SetVelocity(direction);
}

}  // namespace

void Vessa::PreShotFlash() const {
    // The handle is local, so the flash stays where it was placed and does not follow her.
    kovolib::BMEffectHandle flash = kovolib::EffectPlayer::Instance().Create("eff_vessa_pre_shot", kEffectGroup);
    flash.Translate(position_);
    flash.ApplyTransform();
}

// ---- Attacker ----

void Vessa::AttackUpdateA() {
    PlayFrameSounds(*this);
    if (StepMotionSimple()) FinishStep(true);
}

// The step has two halves, told apart by the current motion: the rise, driven by what StepMotion
// returns, and the fall, driven by height. The end of the rise motion switches to the second half.
void Vessa::AttackUpdateB() {
    if (stateFrames_ <= 1) velocity_.Set(0.0f, moveSpeed_, 0.0f);
    if (GetMotion() == kMotionRise) {
        // hopCount_ grows only on middle-band frames, so the motion is held until 31 of them have
        // passed and is then allowed to run out.
        const int32_t r = StepMotion(hopCount_ <= kHopLoopFrames);
        if (r == kStepMotionEnd) {
            SetMotion(kMotionFall);
        } else if (r == 2) {
            // Other frames clear the velocity, so the climb has to be started again here.
            velocity_.Set(0.0f, moveSpeed_, 0.0f);
        } else if (MiddleBand(r)) {
            // The climb fades by 3% a frame: after 31 such frames about 39% of the starting speed
            // is left.
            velocity_.y *= 0.97f;
            velocity_.x *= 0.93f;
            position_ += velocity_;
            ++hopCount_;
        } else if (HighBand(r)) {
            velocity_.y -= 0.1f;
            position_ += velocity_;
        } else {
            velocity_.Clear();
        }
        const FrameEvent* events = GetFrameEvents();
        for (int32_t i = 0; i < GetFrameEventCount(); ++i) {
            if (EventKind(events[i]) != kFrameEventEffect || EventTick(events[i]) != GetFrameTimer()) continue;
            UpdateDrawPosition();
            hopEffect_ = kovolib::EffectPlayer::Instance().Create("eff_rvessa_a02_00", kEffectGroup);
        }
    } else {
        velocity_.y -= 0.3f;
        position_ += velocity_;
        // In the air the fall motion repeats. From the ground on it plays to its end while she is
        // held at y 0, which cancels the velocity still building up, and only then does the step
        // finish.
        if (position_.y <= 0.0f) {
            position_.y = 0.0f;
            if (StepMotionSimple()) {
                FinishStep(true);
                return;
            }
        } else {
            StepMotion(true);
        }
    }
    CarryEffect(hopEffect_);
}

void Vessa::AttackUpdateC() {
    // Holds the sign of the way she faces. Facing left it is -1, so the back step moves at +4 and
    // the charge starts at -6.
    const float away = IsFacingLeft() ? -1.0f : 1.0f;  // the artwork faces left: negated when facing left
    if (GetMotion() == kMotionCharge) {
        if (stateFrames_ <= 1) {
            // A short step away from the enemy, and the two blades of the charge on her.
            velocity_.Set(-4.0f * away, 0.0f, 0.0f);
            for (int32_t mesh : kChargeMeshes)
                if (Anim3DEffect* blade = EffectLauncher::Instance().PlayHealMesh(mesh, this))
                    blade->SetMirror(!IsFacingLeft());
            return;
        }
        const int32_t r = StepMotion(false);
        if (r == kStepMotionEnd) {
            SetMotion(kMotionRush);
            velocity_.Set(6.0f * away, 0.0f, 0.0f);
        } else if (r == kStepBandMiddle || r == 4) {
            position_ += velocity_;
        }
        return;
    }
    // The motion repeats until the timer reaches 10030. Jumping to 10000 on the first 3 makes that
    // 30 frames from that moment, however long the lead-in took, and the test against the mark
    // keeps the jump from happening twice.
    const int32_t r = StepMotion(stateFrames_ < kRushMark + kRushFrames);
    if (r == 3 && stateFrames_ < kRushMark) stateFrames_ = kRushMark;
    if (r == kStepMotionEnd) {
        FinishStep(true);
        return;
    }
    if (r == kStepBandMiddle || r == 4 || r == 5) {
        // Speed grows by a fifth per moving frame up to the limit of 10: from 6 it goes 7.2, 8.64,
        // then 10.
        velocity_ = velocity_ * 1.2f;
        velocity_.x = std::fmax(-10.0f, std::fmin(velocity_.x, 10.0f));
        position_ += velocity_;
    }
}

// ---- Shooter ----

void Vessa::ShotUpdateA() {
    // Once six shots are out the motion is no longer repeated, and the step ends when it runs out.
    if (counter_ >= kFanShots) {
        if (StepMotion(false) == kStepMotionEnd) FinishStep(false);
        return;
    }
    StepMotion(true);
    UpdateDrawPosition();
    ForEachFireEvent(
        *this, true,
        [this](const kovolib::Vec3& o) {
            // The target is read again for each shot, so the fan follows a target that moves
            // between fire events.
            const kovolib::Vec3 c = CentreOf(GetTarget());
            const kovolib::Vec3 d = (c - o).Normalized();
            const float a = kovolib::Vec2(c.x - o.x, c.y - o.y).Angle();
            // Counts 0 to 5 give offsets of -10, -5, 0, 5, 10 and 15 degrees, so the third shot
            // goes straight at the centre and the fan leans to one side.
            const float b = a + static_cast<float>(5 * counter_ - 10) * kDegToRad;
            Shoot(this, o, {std::cos(b), std::sin(b), d.z});
            ++counter_;
            return true;
        },
        true,
        [this](const kovolib::Vec3&) {
            PreShotFlash();
            return true;
        });
}

// counter_ is 0 until the laser fires and then counts the frames of the burn; laserDone_ marks the
// closing motion that follows.
void Vessa::ShotUpdateB() {
    if (laserDone_) {
        laser_.Reset();
        if (StepMotion(false) == kStepMotionEnd) FinishStep(false);
        return;
    }
    StepMotion(true);
    UpdateDrawPosition();
    ForEachFireEvent(
        *this, true,
        [this](const kovolib::Vec3& o) {
            if (counter_ != 0) return true;
            // Once per step: a laser the full pool refused still runs the window, so the step always ends.
            if (stateFrames_ <= kLaserEarliest) return false;
            kovolib::Vec3 h;
            if (const BattleUnit* target = GetTarget()) h = target->GetPosition() - position_;
            // Dropping the height keeps the beam level, even when the target is above or below
            // her.
            h.y = 0.0f;
            h = h.Normalized();
            if (auto* laser = kovolib::ObjectManager::Instance().Create<VessaShot2Laser>(this)) {
                // Place and heading are set before the first segment is added, since the beam
                // starts from them.
                laser->SetPosition(o);
                laser->SetVelocity(h);
                laser->AddSegment();
                laser_ = laser;
            }
            const float w = kovolib::Vec2(h.z, -h.x).Angle();
            // Turns the effect to the beam's heading: a heading of (-1, 0, 0) gives w a quarter
            // turn and so no rotation, while (0, 0, 1) gives w 0 and a quarter turn.
            laserEffect_.RotateY(kovolib::HALF_PI - w);
            laserEffect_.Translate(o);
            laserEffect_.ApplyTransform();
            counter_ = 1;
            return true;
        },
        true,
        [this](const kovolib::Vec3& o) {
            // This event only makes the effect and places it; the fire callback above turns it
            // once the heading is known.
            laserEffect_ = kovolib::EffectPlayer::Instance().Create("eff_vessa_laser", kEffectGroup);
            laserEffect_.Translate(o);
            laserEffect_.ApplyTransform();
            return true;
        });
    if (counter_ == 0) return;
    // The firing frame already takes the count from 1 to 2, so 91 is reached on the 90th frame of
    // the burn, counting that one.
    if (++counter_ <= kLaserFrames) return;
    laserDone_ = true;
    // The handle is empty when no laser could be created, yet the window still closes in the same
    // way.
    if (VessaShot2Laser* laser = laser_.Get()) laser->Close();
    SkipToActiveFrame();
}

void Vessa::ShotUpdateC() {
    if (counter_ >= kScatterVolleys) {
        if (StepMotion(false) == kStepMotionEnd) FinishStep(false);
        return;
    }
    StepMotion(true);
    UpdateDrawPosition();
    const bool volleyFrame = GetFrameTimer() % 3 == 0;  // fire events count every third frame, whatever their tick
    ForEachFireEvent(
        *this, false,
        [this, volleyFrame](const kovolib::Vec3& o) {
            if (!volleyFrame) return true;
            const kovolib::Vec3 c = CentreOf(GetTarget());
            for (int32_t n = 0; n < kScatterShotsPerVolley; ++n) {
                kovolib::Vec3 p = c;
                // The remainder runs from 0 to 399, so the aim point moves by -200 to 199.
                // Normalising afterwards means the scatter changes the direction but not the
                // length.
                p.y += static_cast<float>(kovolib::CRand() % (2 * kScatter) - kScatter);
                Shoot(this, o, (p - o).Normalized());
            }
            // Counts volleys, not shots, so the limit of eleven stands for 44 attempted shots.
            ++counter_;
            return true;
        },
        true,
        [this](const kovolib::Vec3&) {
            PreShotFlash();
            return true;
        });
}

}  // namespace palvo::battle
