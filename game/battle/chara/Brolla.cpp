// Brolla's class data, attack table, set-ups and the three ordinary attacks.
#include "game/battle/chara/Brolla.h"

#include <cmath>

#include "effects/EffectPlayer.h"
#include "engine/base/Constants.h"
#include "engine/base/Random.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/chara/BrollaShot3Laser.h"
#include "game/battle/chara/BrollaSpell01Bullet.h"
#include "game/battle/chara/CharaFrames.h"
#include "game/battle/chara/CharaMath.h"
#include "game/battle/chara/CharaMotionSet.h"
#include "game/battle/chara/DummyBrolla.h"
#include "game/battle/enemy/EnemyGeneralBullet.h"

namespace palvo::battle {
namespace {

// One motion set serves the class: LoadResources fills it, the constructor applies it to the unit
// and ReleaseResources frees it.
CharaMotionSet gMotions;

constexpr int32_t kMotionLaser = 7;   // SHOT01
constexpr int32_t kMotionVolley = 8;  // SHOT02
constexpr uint32_t kEffectGroup = 5000;
// The spiral's status by the draw 0..9 (the same for r and r + 5); 4 and 9 inflict none.
constexpr uint32_t kSpiralStatus[5] = {1, 16, 32, 128, 0};

}  // namespace

Brolla::Brolla() { gMotions.Apply(*this); }

void Brolla::LoadResources() {
    gMotions.Load(chara::BROLLA);
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<BrollaShot3Laser>(1);
    objects.Reserve<BrollaSpell01Bullet>(BrollaSpell01Bullet::kPoolSize);
    objects.Reserve<DummyBrolla>(1);
}

void Brolla::ReleaseResources() { gMotions.Release(); }

// A pooled object may be used again, so counters and handles left by an earlier fight are dropped
// here. The wander step stays empty until OnSpellPhase sets it.
void Brolla::InitCharacter() {
    shotsLeft_ = 0;
    directionFlag_ = 0;
    laserDone_ = false;
    laser_.Reset();
    laserEffect_.Reset();
    laserEffectMade_ = false;
    baseAngle_ = 0.0f;
    afterImage_.Reset();
    wanderStep_.Clear();
    wanderTimer_ = 0;
    wanderWait_ = 120;
    spellOrigin_.Clear();
}

// Each row pairs a set-up with the update that reads its counters. An update run without its own
// set-up would work from the shotsLeft_ or attackCounter_ of the attack before.
void Brolla::BuildAttackTable() {
    attackTable_[0] = {&Enemy::AttackBegin1, &Enemy::AttackUpdate1, kMotionVolley};
    attackTable_[1] = attackTable_[0];
    attackTable_[2] = {&Enemy::AttackBegin2, &Enemy::AttackUpdate2, kMotionVolley};
    attackTable_[3] = attackTable_[2];
    attackTable_[4] = {&Enemy::AttackBegin3, &Enemy::AttackUpdate3, kMotionLaser};
}

void Brolla::AttackBegin1() {
    SetAttackNumbers(0.1f, true, 0, 0);
    shotsLeft_ = 6;
}

void Brolla::AttackBegin2() {
    // A draw of 4 or 9 would leave the mask of whatever attack came before: it inflicts nothing instead.
    SetAttackNumbers(0.13f, false, kSpiralStatus[kovolib::RandomInt(10) % 5], 3);
    // Counts pairs of shots, not single shots: 36 pairs ten degrees apart make one full turn.
    shotsLeft_ = 36;
    directionFlag_ = 1;
}

void Brolla::AttackBegin3() {
    SetAttackNumbers(0.4f, false, 0, 0);
    attackCounter_ = 0;
    laserDone_ = false;
    laser_.Reset();
    laserEffect_.Reset();
    laserEffectMade_ = false;
}

void Brolla::AttackUpdate1() {
    // The motion loops while volleys remain, so that the attack does not end with some of them
    // unfired.
    const int32_t r = StepMotion(shotsLeft_ > 0);
    if (r == kStepMotionEnd) {
        ChangeState(&BattleUnit::StateAttackFinished, kMotionIdle);
        return;
    }
    if (r == 5 && shotsLeft_ < 1) SkipToActiveFrame();
    UpdateDrawPosition();
    const int32_t t = stateFrames_;
    // Lets through frames from 30 on whose remainder by 20 is 0 or 5: 40, 45, 60, 65, 80, 85 and
    // so on. A volley still needs a fire event in the motion frame then showing.
    if (shotsLeft_ <= 0 || t < 30 || t % 20 > 5 || t % 5 != 0) return;
    // The pacing comes from stateFrames_ above, so the event's own tick is not matched.
    ForEachFireEvent(*this, false, [this](const kovolib::Vec3& o) {
        const float aim = kovolib::Vec2(kPartyCentre.x - o.x, kPartyCentre.z - o.z).Angle() * kRadToDeg;
        for (int32_t i = 0; i < 8; ++i) {
            // The offsets run from -40 to +30 degrees in steps of ten, so the fifth shot (i = 4)
            // flies straight at the party's centre. The angle lies in the floor plane, x and z.
            const float b = (aim + static_cast<float>(10 * i - 40)) * kDegToRad;
            EnemyGeneralBullet::Launch(this, 0, o, {8.0f * std::cos(b), 0.0f, 8.0f * std::sin(b)});
        }
        --shotsLeft_;
        return true;
    });
}

void Brolla::AttackUpdate2() {
    const int32_t r = StepMotion(shotsLeft_ > 0 || directionFlag_ != 0);
    if (r == kStepMotionEnd) {
        ChangeState(&BattleUnit::StateAttackFinished, kMotionIdle);
        return;
    }
    if (r == 5 && shotsLeft_ < 1) SkipToActiveFrame();
    UpdateDrawPosition();
    if (shotsLeft_ < 1) return;
    // A count above 36 is a delay, not ammunition: from 46 it takes ten frames to come down to 36,
    // where the second sweep starts.
    if (shotsLeft_ > 36) {
        --shotsLeft_;  // the pause between the two sweeps
        return;
    }
    ForEachFireEvent(*this, false, [this](const kovolib::Vec3& o) {
        kovolib::Vec3 d;
        // Only the depth part of this direction is used below; x and y come from the spiral angle.
        if (const BattleUnit* target = GetTarget()) d = (target->GetPosition() - o).Normalized();
        const float n = static_cast<float>(10 * shotsLeft_);
        for (float base : {90.0f, 270.0f}) {
            // For base 90 the first sweep runs from 90 - 360 = -270 up to 80 degrees, and the
            // second from 90 + 360 = 450 down to 100. The other base keeps its shot opposite.
            const float a = (directionFlag_ == 1 ? base - n : base + n) * kDegToRad;
            EnemyGeneralBullet::Launch(this, 0, o, {10.0f * std::cos(a), 10.0f * std::sin(a), 10.0f * d.z});
        }
        --shotsLeft_;
        if (shotsLeft_ < 1 && directionFlag_ == 1) {
            shotsLeft_ = 46;
            directionFlag_ = 0;
        }
        // Stops once the count is spent, so that another fire event in the same frame cannot fire
        // at zero.
        return shotsLeft_ >= 1;
    });
}

// Measured from the unit's position, not from the muzzle. The height is dropped before
// normalizing, so the result has its full length along the floor.
kovolib::Vec3 Brolla::LaserDirection() const {
    const BattleUnit* target = GetTarget();
    if (!target) return {};
    kovolib::Vec3 h = target->GetPosition() - position_;
    h.y = 0.0f;
    return h.Normalized();
}

void Brolla::AttackUpdate3() {
    // The beam is over or never came: the motion runs out without looping, and its end finishes
    // the attack.
    if (laserDone_) {
        if (StepMotion(false) == kStepMotionEnd) ChangeState(&BattleUnit::StateAttackFinished, kMotionIdle);
        return;
    }
    StepMotion(true);
    UpdateDrawPosition();
    ForEachFireEvent(*this, true, [this](const kovolib::Vec3& o) {
        // The direction as it stands in this frame: the target may have moved since the effect appeared.
        const kovolib::Vec3 h = LaserDirection();
        // The effect's turn about the vertical axis: a direction of (0, 0, 1) gives an angle of 0
        // and so a turn of 90 degrees.
        const float turn = kovolib::HALF_PI - kovolib::Vec2(h.z, -h.x).Angle();
        if (!laserEffectMade_) {
            laserEffectMade_ = true;
            laserEffect_ = kovolib::EffectPlayer::Instance().Create("eff_vessa_laser", kEffectGroup);
            if (!laserEffect_) {
                // Nothing would show the beam: the attack plays its motion out instead.
                laserDone_ = true;
                SkipToActiveFrame();
                // The skip has moved the motion to another frame, so the walk over the old frame's
                // events must stop.
                return false;
            }
            laserEffect_.Scale({1.5f, 1.5f, 1.5f});
            laserEffect_.RotateY(turn);
            laserEffect_.Translate(o);
            laserEffect_.ApplyTransform();
            return true;
        }
        if (laser_) return true;
        if (stateFrames_ <= 20) return false;  // not before frame 21
        auto* laser = kovolib::ObjectManager::Instance().Create<BrollaShot3Laser>(this);
        // attackCounter_ is still 0 here, so the attack stays open and a later matching fire event
        // tries again.
        if (!laser) return true;
        laser->SetPosition(o);
        laser->SetVelocity(h * 0.5f);
        laser->AddSegment();
        laser_ = laser;
        laserEffect_.RotateY(turn);
        laserEffect_.Translate(o);
        laserEffect_.ApplyTransform();
        attackCounter_ = 1;
        return true;
    });
    // A counter of 0 means that no beam has started, so the time spent on the warning effect does
    // not count toward its length.
    if (laserDone_ || attackCounter_ == 0) return;
    // The counter is set to 1 and raised to 2 in the beam's first frame, so it passes 160 in the
    // beam's 160th frame, counting that first one.
    if (++attackCounter_ <= kLaserFrames) return;
    // The handle may already be empty if the beam ended by itself. Closing comes before the reset,
    // which gives up the only reference kept here.
    if (BrollaShot3Laser* laser = laser_.Get()) laser->Close();
    laser_.Reset();
    laserEffect_.FadeOut(0.1f);
    laserEffect_.Reset();
    SkipToActiveFrame();
    laserDone_ = true;
    attackCounter_ = 0;
}

}  // namespace palvo::battle
