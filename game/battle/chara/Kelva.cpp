// Kelva's class data, attack table, set-ups and the three attacks.
#include "game/battle/chara/Kelva.h"

#include <cmath>

#include "engine/base/Random.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/chara/CharaFrames.h"
#include "game/battle/chara/CharaMath.h"
#include "game/battle/chara/CharaMotionSet.h"
#include "game/battle/chara/KelvaShot1Bullet.h"
#include "game/battle/enemy/EnemyGeneralBullet.h"

namespace palvo::battle {
namespace {

CharaMotionSet gMotions;

constexpr int32_t kMotionShot = 7;
constexpr uint32_t kStatusCurse = 128;

}  // namespace

Kelva::Kelva() { gMotions.Apply(*this); }

void Kelva::LoadResources() {
    gMotions.Load(chara::KELVA);
    kovolib::ObjectManager::Instance().Reserve<KelvaShot1Bullet>(KelvaShot1Bullet::kPoolSize);
}

void Kelva::ReleaseResources() { gMotions.Release(); }

void Kelva::InitCharacter() {
    attackCounter_ = 0;
    shotsLeft_ = 0;
}

void Kelva::BuildAttackTable() {
    attackTable_[0] = {&Enemy::AttackBegin1, &Enemy::AttackUpdate1, kMotionShot};
    attackTable_[1] = attackTable_[0];
    attackTable_[2] = {&Enemy::AttackBegin2, &Enemy::AttackUpdate2, kMotionShot};
    attackTable_[3] = attackTable_[2];
    attackTable_[4] = {&Enemy::AttackBegin3, &Enemy::AttackUpdate3, kMotionShot};
}

// Stores the attack's numbers and the volley count that RunAttack counts down. The fan starts at 8
// yet fires nine volleys, because it also fires at 0.
void Kelva::SetUpAttack(float multiplier, bool wholeParty, int32_t shots, uint32_t status, int32_t turns) {
    SetAttackNumbers(multiplier, wholeParty, status, turns);
    shotsLeft_ = shots;
}

void Kelva::AttackBegin1() { SetUpAttack(0.3f, false, 3, 0, 0); }
void Kelva::AttackBegin2() { SetUpAttack(0.2f, true, 8, 0, 0); }
void Kelva::AttackBegin3() { SetUpAttack(0.2f, false, 10, kStatusCurse, 3); }

// Steps the motion, leaves for the finished state when it ends, and otherwise calls volley for
// those events of the frame whose kind, sub and tick match. The volley runs before the count
// drops, so FireRing and FireFan read a count that still includes the volley being fired.
template <class Volley>
void Kelva::RunAttack(int32_t sub, int32_t spentBelow, bool stopsWhenSpent, Volley volley) {
    const int32_t r = StepMotion(true);
    if (r == kStepMotionEnd) {
        ChangeState(&BattleUnit::StateAttackFinished, kMotionIdle);
        return;
    }
    if (shotsLeft_ < spentBelow && r == 5) SkipToActiveFrame();
    UpdateDrawPosition();
    const FrameEvent* events = GetFrameEvents();
    const int32_t count = GetFrameEventCount();
    for (int32_t i = 0; i < count; ++i) {
        const FrameEvent& e = events[i];
        if (EventKind(e) != kFrameEventFire || EventSub(e) != sub || EventTick(e) != GetFrameTimer()) continue;
        // The fan takes its angle from the count, so a tenth volley, at -1, would leave at -75
        // degrees. The rings and the stream skip this test, and their count may fall below 0.
        if (stopsWhenSpent && shotsLeft_ < spentBelow) continue;
        volley(FrameEventPoint(*this, e, false));
        --shotsLeft_;
    }
}

void Kelva::AttackUpdate1() {
    RunAttack(0, 1, false, [this](const kovolib::Vec3& o) { FireRing(o); });
}

void Kelva::AttackUpdate2() {
    RunAttack(1, 0, true, [this](const kovolib::Vec3& o) { FireFan(o); });
}

void Kelva::AttackUpdate3() {
    RunAttack(1, 1, false, [this](const kovolib::Vec3& o) { FireAimed(o); });
}

void Kelva::FireRing(const kovolib::Vec3& origin) {
    kovolib::Vec3 d;
    if (const BattleUnit* target = GetTarget()) d = (target->GetPosition() - origin).Normalized();
    // One random phase for the whole ring turns it without disturbing its 20 degree spacing.
    const float phase = kovolib::RandomFloatRange(-10.0f, 10.0f);
    // The second ring (two rings left as it fires) turns the other way.
    const float turn = shotsLeft_ == 2 ? -10.0f : 10.0f;
    // The bound is inclusive, which gives 19 shots, the first and last at the same angle.
    for (int32_t u = 0; u <= 360; u += 20) {
        auto* shot = kovolib::ObjectManager::Instance().Create<KelvaShot1Bullet>(this);
        if (!shot) continue;
        shot->SetPosition(origin);
        // The shot's Fly rebuilds its position from the target point, so the origin has to be
        // stored there too, or the spiral would circle another centre.
        shot->SetTarget(origin);
        shot->SetSpeed(2.0f);
        shot->SetAngle((static_cast<float>(u) + phase) * kDegToRad);
        // Fly reads just the z of this direction, as depth drift per unit of radius.
        shot->SetVelocity(d);
        shot->SetTurnSpeed(turn);
    }
}

void Kelva::FireFan(const kovolib::Vec3& origin) {
    // Counts 8 down to 0 give 60, 45 and so on to -60 degrees, each shifted by up to 5. With y at
    // 0 the sweep runs through x and depth.
    const float a = (static_cast<float>(shotsLeft_ * 15 - 60) + kovolib::RandomFloatRange(-5.0f, 5.0f)) * kDegToRad;
    const kovolib::Vec3 v = kovolib::Vec3(std::cos(a), 0.0f, std::sin(a)).Normalized() * 3.1f;
    for (int32_t j = 0; j < 5; ++j) {
        // The five shots share origin and velocity and differ in this value, 1.01 up to 1.03.
        if (auto* shot = EnemyGeneralBullet::Launch(this, 0, origin, v))
            shot->SetSpeed(1.01f + 0.005f * static_cast<float>(j));
    }
}

void Kelva::FireAimed(const kovolib::Vec3& origin) {
    kovolib::Vec3 v;
    if (const BattleUnit* target = GetTarget()) target->GetCenter(v);
    v -= origin;
    // Added before normalising, the offset bends the aim but leaves the launch speed at 10.
    v.y += static_cast<float>(kovolib::RandomIntRange(-30, 30));
    if (auto* shot = EnemyGeneralBullet::Launch(this, 0, origin, v.Normalized() * 10.0f))
        shot->SetColor(2.0f, 2.0f, 2.0f, 0.1f);
}

}  // namespace palvo::battle
