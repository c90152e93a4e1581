// Ossia's class data, her set-up, her three counted steps and her card.
#include "game/battle/chara/Ossia.h"

#include "engine/base/Random.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/chara/CharaFrames.h"
#include "game/battle/chara/CharaMath.h"
#include "game/battle/chara/CharaMotionSet.h"
#include "game/battle/chara/OssiaOptionUnit.h"
#include "game/battle/chara/OssiaShot1Bullet.h"
#include "game/battle/chara/OssiaShot2Bullet.h"
#include "game/battle/chara/OssiaShot3Bullet.h"

namespace palvo::battle {
namespace {

// One motion set serves the whole class: LoadResources fills it, the constructor applies it to the
// unit and ReleaseResources lets it go.
CharaMotionSet gMotions;

// One row for each step, picked by BeginShotStep without a range check, so a further step needs
// its own row.
const StepNumbers kSteps[] = {{0.25f, 2}, {0.25f, 2}, {0.26f, 2}};

// Puts a new shot at the fire point and leaves its velocity to the caller. The result is null when
// no shot could be created; callers then skip that one and go on with their loop.
template <class Shot>
Shot* MakeShot(Ossia* owner, const kovolib::Vec3& at) {
    Shot* shot = kovolib::ObjectManager::Instance().Create<Shot>(owner);
    if (shot) shot->SetPosition(at);
    return shot;
}

}  // namespace

Ossia::Ossia() { gMotions.Apply(*this); }

void Ossia::LoadResources() {
    gMotions.Load(chara::OSSIA);
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<OssiaShot1Bullet>(OssiaShot1Bullet::kPoolSize);
    objects.Reserve<OssiaShot2Bullet>(OssiaShot2Bullet::kPoolSize);
    objects.Reserve<OssiaShot3Bullet>(OssiaShot3Bullet::kPoolSize);
    objects.Reserve<OssiaOptionUnit>(1);
}

void Ossia::ReleaseResources() { gMotions.Release(); }

void Ossia::InitCharacter() {
    shotCount_ = 0;
    optionUnit_ = kovolib::ObjectManager::Instance().Create<OssiaOptionUnit>(this);
}

void Ossia::StateSpellAttack() { StandThroughCard(); }

void Ossia::BeginShotStep(int32_t step) {
    ApplyStepNumbers(kSteps[step]);
    // Without this the events counted in the last step would carry over into the next.
    shotCount_ = 0;
}

void Ossia::ShotBeginA() { BeginShotStep(0); }
void Ossia::ShotBeginB() { BeginShotStep(1); }
void Ossia::ShotBeginC() { BeginShotStep(2); }

void Ossia::FinishStep() { ChangeState(&BattleUnit::StateAttackFinished, kMotionIdle); }

// Nine events of four shots make up to 36 in a step, drawn from the same pool of 50 as the
// familiar's shots. With no target an event fires nothing, but the step still runs to its end.
void Ossia::ShotUpdateA() {
    BattleUnit* target = GetTarget();
    const bool done = StepCountedVolleys(*this, shotCount_, kStreamEvents, [&](const kovolib::Vec3& p) {
        if (!target) return;
        for (int32_t i = 0; i < kStreamShots; ++i) {
            OssiaShot1Bullet* shot = MakeShot<OssiaShot1Bullet>(this, p);
            if (!shot) continue;
            kovolib::Vec3 q;
            target->GetCenter(q);
            // The offset moves the aim point, so the spread narrows with distance: 150 up is 45
            // degrees for a target 150 away and about 27 degrees at 300.
            q.y += kovolib::RandomFloatRange(-150.0f, 150.0f);
            // Only the direction matters here, as the shot's Fly sets the length from its own
            // speed.
            shot->SetVelocity((q - p).Normalized());
        }
    });
    if (done) FinishStep();
}

void Ossia::ShotUpdateB() {
    BattleUnit* target = GetTarget();
    const bool done = StepCountedVolleys(*this, shotCount_, kPairEvents, [&](const kovolib::Vec3& p) {
        for (int32_t i = 0; i < 2; ++i) {
            OssiaShot2Bullet* shot = MakeShot<OssiaShot2Bullet>(this, p);
            if (!shot) continue;
            // The range reaches 15 degrees below 90 and 25 above it, so the pair leans toward the
            // larger angles.
            const float a = kovolib::RandomFloatRange(75.0f, 115.0f) * kDegToRad;
            const float s = kovolib::RandomFloatRange(2.0f, 3.0f);
            kovolib::Vec3 v;
            v.SetFromAngle(a, 0.0f, s);
            shot->SetVelocity(v);
            // This speed is separate from the length s above: s carries the shot while it floats,
            // and this one replaces it when the homing starts.
            shot->SetSpeed(kovolib::RandomFloatRange(2.0f, 3.0f));
            // The target may be null; the shot then floats as usual and flies on without turning.
            shot->SetTargetUnit(target);
        }
    });
    if (done) FinishStep();
}

void Ossia::ShotUpdateC() {
    const BattleUnit* target = GetTarget();
    const bool done = StepCountedVolleys(*this, shotCount_, kPairEvents, [&](const kovolib::Vec3& p) {
        // Only n.z is used below, to give the pair the target's depth direction. The angle in the
        // x-y plane is random and does not aim, and the direction is taken from Ossia's position,
        // not from the fire point p.
        const kovolib::Vec3 n = target ? (target->GetPosition() - position_).Normalized() : kovolib::Vec3();
        for (int32_t i = 0; i < 2; ++i) {
            OssiaShot3Bullet* shot = MakeShot<OssiaShot3Bullet>(this, p);
            if (!shot) continue;
            const float a = kovolib::RandomFloatRange(120.0f, 150.0f) * kDegToRad;
            kovolib::Vec3 v;
            v.SetFromAngle(a, n.z, kovolib::RandomFloatRange(6.0f, 7.0f));
            shot->SetVelocity(v);
        }
    });
    // The state changes here, after the volley helper has returned, and not from inside a volley.
    if (done) FinishStep();
}

}  // namespace palvo::battle
