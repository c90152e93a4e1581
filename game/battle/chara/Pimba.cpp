// Pimba's class data, her set-up, her dash with the tiger, her two jumping volleys and her card.
#include "game/battle/chara/Pimba.h"

#include <cmath>

#include "engine/base/Random.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/chara/CharaFrames.h"
#include "game/battle/chara/CharaMath.h"
#include "game/battle/chara/CharaMotionSet.h"
#include "game/battle/chara/JumpShot.h"
#include "game/battle/chara/PimbaOptionUnit.h"
#include "game/battle/chara/PimbaShot1Bullet.h"
#include "game/battle/chara/PimbaShot2Bullet.h"

namespace palvo::battle {
namespace {

// One set shared by the whole class: LoadResources fills it and the constructor applies it to the
// unit.
CharaMotionSet gMotions;

constexpr float kDashSpeed = 8.0f;
constexpr float kLeftEdge = -500.0f;
constexpr float kComeBackX = 300.0f;
// The enemies' formation centre, where the tiger is released, and the window around it.
constexpr float kEnemyCentreX = -140.0f;
constexpr float kReleaseWindow = 10.0f;
constexpr float kHomeWindow = 10.0f;

// Indexed by the number passed to BeginShotStep, so the rows must stay in the order A, B, C.
const StepNumbers kSteps[] = {{0.2f, 2}, {0.4f, 2}, {0.25f, 1}};

}  // namespace

Pimba::Pimba() { gMotions.Apply(*this); }

void Pimba::LoadResources() {
    gMotions.Load(chara::PIMBA);
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<PimbaShot1Bullet>(PimbaShot1Bullet::kPoolSize);
    objects.Reserve<PimbaShot2Bullet>(PimbaShot2Bullet::kPoolSize);
    objects.Reserve<PimbaOptionUnit>(1);
}

void Pimba::ReleaseResources() { gMotions.Release(); }

void Pimba::InitCharacter() {
    wrapped_ = false;
    released_ = false;
    tiger_.Reset();
    optionUnit_ = kovolib::ObjectManager::Instance().Create<PimbaOptionUnit>(this);
}

void Pimba::StateSpellAttack() { StandThroughCard(); }

// Runs ahead of the step's updates, so ShotUpdateA starts unwrapped and with its release still to
// come, whatever an earlier dash left behind.
void Pimba::BeginShotStep(int32_t step) {
    ApplyStepNumbers(kSteps[step]);
    wrapped_ = false;
    released_ = false;
    tiger_.Reset();
}

void Pimba::ShotBeginA() { BeginShotStep(0); }
void Pimba::ShotBeginB() { BeginShotStep(1); }
void Pimba::ShotBeginC() { BeginShotStep(2); }

void Pimba::FinishStep() { ChangeState(&BattleUnit::StateAttackFinished, kMotionIdle); }

// ---- the dash ----

void Pimba::ShotUpdateA() {
    const int32_t r = StepMotion(true);
    // Until the motion gets past these values she does not move, and holding the counter at 0
    // makes stateFrames_ count from the end of the wind-up.
    if (r == kStepBandLow || r == 0 || r == 1) {
        stateFrames_ = 0;  // the wind-up
        return;
    }
    // A motion without frames reports its end at once and never leaves a kind-2 frame: it sets off then, or the
    // dash would stand for ever.
    if (r == 2 || (r == kStepMotionEnd && velocity_ == kovolib::Vec3() && !wrapped_)) {
        velocity_.Set(-kDashSpeed, 0.0f, 0.0f);
        wrapped_ = false;
    }
    position_ += velocity_;
    if (!wrapped_) {
        if (position_.x <= kLeftEdge) {
            // Home supplies y and z and only x is replaced, so the unchanged leftward velocity
            // carries her from x = 300 along her own line back to her place.
            position_ = GetHome();
            position_.x = kComeBackX;
            wrapped_ = true;
        }
        // The window runs from x = -150 to -130. At 8 a frame she cannot step over its 20 units,
        // but two or three frames fall inside it, which is why released_ has to bar a second
        // tiger.
        if (!released_ && std::fabs(position_.x - kEnemyCentreX) <= kReleaseWindow) ReleaseTiger();
        return;
    }
    // Tested only after the wrap, so being near home on the way out cannot end the step. Steps of
    // 8 seldom land exactly on home, hence the window and the snap to the exact place.
    if (position_.IsInCube(GetHome(), kHomeWindow)) {
        FinishStep();
        position_ = GetHome();
        // The next dash relies on this too: the start for a motion without frames looks for a zero
        // velocity.
        velocity_.Clear();
    }
}

void Pimba::ReleaseTiger() {
    // Set before the checks below, so a missing target or a full pool uses up this dash's release
    // instead of being tried again next frame.
    released_ = true;
    BattleUnit* target = GetTarget();
    if (!target) return;
    PimbaShot2Bullet* tiger = kovolib::ObjectManager::Instance().Create<PimbaShot2Bullet>(this);
    if (!tiger) return;  // both tigers out: this dash goes without
    kovolib::Vec3 own, theirs;
    GetCenter(own);
    target->GetCenter(theirs);
    const kovolib::Vec3 lift(0.0f, 200.0f, -0.5f);
    const kovolib::Vec3 ground(target->GetPosition().x, 0.0f, target->GetPosition().z - 0.5f);
    // The curve's points are her centre, a point 200 above the midway point, the target's centre
    // and the ground under it. With centres at (-130, 40) and (-150, 40) the second point is
    // (-140, 240).
    tiger->SetCurve(own + kovolib::Vec3(0.0f, 0.0f, -0.5f), (own + theirs) * 0.5f + lift, theirs, ground);
    tiger->SetTargetUnit(target);
    tiger_ = tiger;
}

// ---- the jumps ----

void Pimba::JumpAndFire(bool spray) {
    // The helper works through the jump and names the phase; a volley is thrown only in Firing,
    // and Done closes the step.
    const JumpShotPhase phase = StepJumpShot(*this, stateFrames_);
    if (phase == JumpShotPhase::Done) {
        FinishStep();
        return;
    }
    if (phase != JumpShotPhase::Firing) return;
    const BattleUnit* target = GetTarget();
    if (!target) return;
    // Only the z part of this direction is used, as the depth share of each shot's velocity; the
    // angle and speed below decide the rest.
    const kovolib::Vec3 n = (target->GetPosition() - position_).Normalized();
    ForEachFireEvent(*this, [&](const kovolib::Vec3& p) {
        // The fan aims along the screen: its y grows downward, so the difference is turned over.
        const kovolib::Vec2 d(target->GetHitCentre().x - hitCentre_.x, -(target->GetHitCentre().y - hitCentre_.y));
        const float aim = d.Angle();
        const int32_t count = spray ? kSprayShots : kFanShots;
        for (int32_t j = 0; j < count; ++j) {
            PimbaShot1Bullet* shot = kovolib::ObjectManager::Instance().Create<PimbaShot1Bullet>(this);
            // A full pool costs just this shot; the loop goes on with the next one.
            if (!shot) continue;
            const float fj = static_cast<float>(j);
            // The spray takes a random angle from 100 to 120 degrees for each shot, at speeds from
            // 6.0 to 8.7. The fan's five shots lie at -10, -5, 0, 5 and 10 degrees around the aim,
            // at speeds from 4.0 to 5.2.
            const float a = spray ? (kovolib::RandomFloatRange(-10.0f, 10.0f) + 110.0f) * kDegToRad
                                  : aim + static_cast<float>(5 * j - 10) * kDegToRad;
            kovolib::Vec3 v;
            v.SetFromAngle(a, n.z, spray ? 6.0f + 0.3f * fj : 4.0f + 0.3f * fj);
            shot->SetVelocity(v);
            shot->SetRotation(a * kRadToDeg);
            // Each shot is set 0.1 further down in z than the one before, so the shots from one
            // event do not share a depth.
            shot->SetPosition({p.x, p.y, p.z - 0.1f * fj});
            shot->SetTarget(target->GetPosition());
            // The shot's Init leaves steering on, so the spray has to switch it off here or its
            // shots would turn back at a bounce.
            if (spray) shot->SetSteer(false);
        }
    });
}

void Pimba::ShotUpdateB() { JumpAndFire(true); }
void Pimba::ShotUpdateC() { JumpAndFire(false); }

}  // namespace palvo::battle
