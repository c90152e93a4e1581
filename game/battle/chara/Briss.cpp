// Briss's class data, attack table, hiding, set-ups, the laser and the rings.
#include "game/battle/chara/Briss.h"

#include <cmath>

#include "effects/EffectPlayer.h"
#include "engine/base/Constants.h"
#include "engine/base/Random.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/chara/BrissShot2Bullet.h"
#include "game/battle/chara/CharaFrames.h"
#include "game/battle/chara/CharaMath.h"
#include "game/battle/chara/CharaMotionSet.h"
#include "game/object/BulletBase.h"

namespace palvo::battle {
namespace {

// One set serves the whole class: LoadResources fills it, each constructor applies it and
// ReleaseResources drops it.
CharaMotionSet gMotions;

constexpr int32_t kMotionShot = 7;
constexpr uint32_t kWarningGroup = 5000;
constexpr const char* kWarningEffect = "eff_vessa_laser";

}  // namespace

Briss::Briss() { gMotions.Apply(*this); }

void Briss::LoadResources() {
    gMotions.Load(chara::BRISS);
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<BrissShot1Laser>(1);
    objects.Reserve<BrissShot2Bullet>(BrissShot2Bullet::kPoolSize);
}

void Briss::ReleaseResources() { gMotions.Release(); }

// Looks only at the character id in each enemy slot; HP plays no part.
bool Briss::IsAmongEnemies() {
    for (int32_t i = 0; i < kEnemySlots; ++i) {
        const BattleUnit* unit = current::GetEnemy(i);
        if (unit && unit->GetStatusRecord().charaId == chara::BRISS) return true;
    }
    return false;
}

void Briss::InitCharacter() {
    attackCounter_ = 0;
    shotsLeft_ = 0;
    laserFinished_ = false;
    laser_.Reset();
    warningEffect_.Reset();
}

// Entries 0 to 2 are the laser and 3 and 4 the rings, all on the same motion.
void Briss::BuildAttackTable() {
    attackTable_[0] = {&Enemy::AttackBegin1, &Enemy::AttackUpdate1, kMotionShot};
    attackTable_[1] = attackTable_[0];
    attackTable_[2] = attackTable_[0];
    attackTable_[3] = {&Enemy::AttackBegin2, &Enemy::AttackUpdate2, kMotionShot};
    attackTable_[4] = attackTable_[3];
}

void Briss::OnHit(kovolib::Object* other) {
    if (bodyFade_ > kFadeOutStart) {
        Enemy::OnHit(other);
        return;
    }
    // Hidden: a blow passes through; a member's shot finds it.
    if ((other->GetKind() & (kKindPlayerBullet | kKindLingeringShot)) == 0) return;
    // The cast relies on the kind test above, so that test must stay first. A shot whose owner is
    // gone, or is no party unit, is ignored.
    const kovolib::Object* owner = static_cast<BulletBase*>(other)->GetLiveOwner();
    if (!owner || (owner->GetKind() & kKindPlayerUnit) == 0) return;
    Reveal();
    Enemy::OnHit(other);
}

// While a spell runs the hiding is skipped and only the base class's start of defence happens.
void Briss::BeginDefend() {
    if (!current::IsSpellRunning()) {
        Hide();
        // Faded out, but still in the hit tests.
        RemoveCollisionState(kCollisionPaused);
    }
    Enemy::BeginDefend();
}

bool Briss::CheckAlive() {
    // Comes before the base check, so a faded body is already revealed whichever way that check
    // turns out.
    if (bodyFade_ < kFadeOutStart) Reveal();
    return Enemy::CheckAlive();
}

// Clears what an earlier laser attack left behind; a laserFinished_ still true would send
// AttackUpdate1 straight to its closing part.
void Briss::AttackBegin1() {
    SetAttackNumbers(0.3f, false);
    attackCounter_ = 0;
    laserFinished_ = false;
    laser_.Reset();
    warningEffect_.Reset();
}

void Briss::AttackBegin2() {
    SetAttackNumbers(0.2f, false);
    // Counts rings, not single shots.
    shotsLeft_ = 4;
}

// Heading to the target along the ground: from the origin to (3, 5, 4) it is (0.6, 0, 0.8).
// Without a target the default vector is returned.
kovolib::Vec3 Briss::FlatDirection(const kovolib::Vec3& from) const {
    const BattleUnit* target = GetTarget();
    if (!target) return {};
    kovolib::Vec3 d = target->GetPosition() - from;
    d.y = 0.0f;
    return d.Normalized();
}

void Briss::PlaceWarning(const kovolib::Vec3& direction, const kovolib::Vec3& at) {
    if (!warningEffect_) return;
    // A direction of (0, 0, 1) gives the vector (1, 0) with angle 0, so the effect turns by
    // HALF_PI.
    warningEffect_.RotateY(kovolib::HALF_PI - kovolib::Vec2(direction.z, -direction.x).Angle());
    warningEffect_.Translate(at);
    warningEffect_.ApplyTransform();
}

// Works in two parts. Until the laser has had its time, the motion is stepped here and its fire
// events place the warning and the laser; after that laserFinished_ hands the rest of the attack
// to StepAttackMotion.
void Briss::AttackUpdate1() {
    if (laserFinished_) {
        laser_.Reset();
        StepAttackMotion(false);
        return;
    }
    StepMotion(true);
    UpdateDrawPosition();
    ForEachFireEvent(
        *this, true,
        [this](const kovolib::Vec3& o) {
            // Further fire events must not make a second laser or restart the timer, so either a
            // live laser or a running timer blocks them.
            if (laser_ || attackCounter_ != 0) return true;
            // The timer starts even when the pool had no laser to give, so the attack still ends.
            if (auto* laser = kovolib::ObjectManager::Instance().Create<BrissShot1Laser>(this)) {
                laser->SetPosition(o);
                laser->SetVelocity(FlatDirection(position_));
                laser->AddSegment();
                laser_ = laser;
            }
            // Turns the warning again, as the target may have moved since it was placed.
            PlaceWarning(FlatDirection(position_), o);
            attackCounter_ = 1;
            return true;
        },
        false,
        [this](const kovolib::Vec3& o) {
            warningEffect_ = kovolib::EffectPlayer::Instance().Create(kWarningEffect, kWarningGroup);
            PlaceWarning(FlatDirection(position_), o);
            return true;
        });
    // Zero means not fired yet. The firing update sets 1 and raises it to 2 here, so the laser
    // closes kLaserFrames - 1 updates later.
    if (attackCounter_ == 0 || ++attackCounter_ <= kLaserFrames) return;
    laserFinished_ = true;
    if (BrissShot1Laser* laser = laser_.Get()) laser->Close();
    SkipToActiveFrame();
}

void Briss::AttackUpdate2() {
    if (StepAttackMotion(true)) return;
    UpdateDrawPosition();
    ForEachFireEvent(*this, true, [this](const kovolib::Vec3& o) {
        kovolib::Vec3 d;
        if (const BattleUnit* target = GetTarget()) d = (target->GetPosition() - o).Normalized();
        // Both ends are included, which makes 37 steps, the first and last with the same heading.
        for (int32_t u = 0; u <= 360; u += 10) {
            auto* shot = kovolib::ObjectManager::Instance().Create<BrissShot2Bullet>(this);
            // A shot the pool refuses leaves a gap, and the rest of the ring still goes out.
            if (!shot) continue;
            const float a = static_cast<float>(u) * kDegToRad;
            const float s = kovolib::RandomFloatRange(6.0f, 7.0f);
            shot->SetPosition(o);
            // The ring opens in the x-y plane while all its shots share one z speed towards the
            // target: with d.z at -1, the shot at 90 degrees and speed 6 flies at about (0, 6,
            // -6.5).
            shot->SetVelocity({std::cos(a) * s, std::sin(a) * s, d.z * 6.5f});
        }
        // Starting from 4, the first three rings return true; the fourth brings the count to 0,
        // skips the motion on and returns false.
        if (--shotsLeft_ >= 1) return true;
        SkipToActiveFrame();
        return false;
    });
}

}  // namespace palvo::battle
