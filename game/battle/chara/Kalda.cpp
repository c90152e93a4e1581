// Kalda's class data, attack table, set-ups and the two ordinary attacks.
#include "game/battle/chara/Kalda.h"

#include <cmath>

#include "engine/scene/ObjectManager.h"
#include "game/battle/chara/CharaMath.h"
#include "game/battle/chara/CharaMotionSet.h"
#include "game/battle/chara/KaldaShot1Bullet.h"
#include "game/battle/chara/KaldaShot2Bullet.h"
#include "game/battle/enemy/EnemyGeneralBullet.h"

namespace palvo::battle {
namespace {

CharaMotionSet gMotions;

constexpr int32_t kMotionShot = 7;  // SHOT01
constexpr int32_t kKunai = 1;       // generic bullet kinds
constexpr int32_t kWedge = 3;
constexpr int32_t kFanHold = 100;   // the fans' motion loops until this state frame

}  // namespace

Kalda::Kalda() { gMotions.Apply(*this); }

void Kalda::LoadResources() {
    gMotions.Load(chara::KALDA);
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<KaldaShot1Bullet>(KaldaShot1Bullet::kPoolSize);
    objects.Reserve<KaldaShot2Bullet>(KaldaShot1Bullet::kPoolSize);
}

void Kalda::ReleaseResources() { gMotions.Release(); }

void Kalda::BuildAttackTable() {
    attackTable_[0] = {&Enemy::AttackBegin2, &Enemy::AttackUpdate2, kMotionShot};
    attackTable_[1] = {&Enemy::AttackBegin1, &Enemy::AttackUpdate1, kMotionShot};
    attackTable_[2] = attackTable_[1];
    attackTable_[3] = attackTable_[1];
    attackTable_[4] = attackTable_[0];
}

void Kalda::AttackBegin1() { SetAttackNumbers(0.1f, true); }

void Kalda::AttackBegin2() {
    SetAttackNumbers(0.25f, true);
    // A count left at 20 from an earlier stream would make AttackUpdate2 play out the motion
    // without launching a wedge.
    volleyCounter_ = 0;
}

kovolib::Vec3 Kalda::Centre() const {
    kovolib::Vec3 c;
    GetCenter(c);
    return c;
}

kovolib::Vec3 Kalda::TargetCentre() const {
    kovolib::Vec3 c;
    if (const BattleUnit* target = GetTarget()) return target->GetCenter(c);
    return Centre();
}

void Kalda::AttackUpdate1() {
    const int32_t t = stateFrames_;
    // Looping until frame 100 keeps the motion going past the last volley at 90; after that it
    // runs out and its end finishes the attack.
    if (t < kFanHold) {
        StepMotion(true);
    } else if (StepMotion(false) == kStepMotionEnd) {
        ChangeState(&BattleUnit::StateAttackFinished, kMotionIdle);
        return;
    }
    if (t != 30 && t != 60 && t != 90) return;
    const kovolib::Vec3 c = Centre();
    // Seven groups of four, 20 degrees apart, each group 3 degrees between its kunai.
    for (int32_t s = -60; s <= 60; s += 20) {
        for (int32_t j = 0; j < 4; ++j) {
            // The first group covers -60 to -51 degrees and the next starts at -40, leaving gaps
            // of 11 between groups; the last kunai flies at 69. The angle lies in the x-z plane
            // and ignores the target, and y stays 0, so the kunai keep their height.
            const float a = static_cast<float>(s + 3 * j) * kDegToRad;
            EnemyGeneralBullet::Launch(this, kKunai, c, {8.0f * std::cos(a), 0.0f, 8.0f * std::sin(a)});
        }
    }
}

void Kalda::AttackUpdate2() {
    // All wedges are out, so the motion may now leave its loop and end the attack. With one wedge
    // every second frame from 30, the twentieth leaves on frame 68.
    if (volleyCounter_ >= kWedges) {
        if (StepMotion(false) == kStepMotionEnd) ChangeState(&BattleUnit::StateAttackFinished, kMotionIdle);
        return;
    }
    StepMotion(true);
    const int32_t t = stateFrames_;
    if (t < 30 || t % 2 != 0) return;
    const kovolib::Vec3 c = Centre();
    // Read again for every wedge, so the sweep stays centred on a target that moves during the
    // stream.
    const kovolib::Vec3 e = TargetCentre();
    const kovolib::Vec3 q = (e - c).Normalized();
    const float a0 = kovolib::Vec2(e.x - c.x, e.y - c.y).Angle() * kRadToDeg;
    // Out 40 degrees to one side and across to 60 on the other, then back to 50 on the first.
    const int32_t n = volleyCounter_;
    // Wedge 0 gives -40, 4 gives 0 and 10 gives 60; the way back starts at 30 with wedge 11,
    // crosses 0 at 14 and ends at -50 with 19.
    const float offset = static_cast<float>(n <= 10 ? 10 * n - 40 : (10 - n) * 10 + 40);
    const float a = (a0 + offset) * kDegToRad;
    // The sweep turns only the x-y part, whose speed is always 8; depth follows the target's
    // direction on top of that. With q.z at 0.6 the z speed is 4.8 and the whole speed about 9.3.
    EnemyGeneralBullet::Launch(this, kWedge, c, {8.0f * std::cos(a), 8.0f * std::sin(a), 8.0f * q.z});
    ++volleyCounter_;
}

}  // namespace palvo::battle
