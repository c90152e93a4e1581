// Nocta's class data, attack table, hiding behind Briss, set-ups and the two attacks.
#include "game/battle/chara/Nocta.h"

#include <cmath>

#include "engine/base/Random.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/chara/Briss.h"
#include "game/battle/chara/CharaFrames.h"
#include "game/battle/chara/CharaMath.h"
#include "game/battle/chara/CharaMotionSet.h"
#include "game/battle/chara/NoctaShot1Bullet.h"
#include "game/battle/chara/NoctaShot2Bullet.h"

namespace palvo::battle {
namespace {

// One motion set for the class: LoadResources fills it, the constructor applies it to the unit,
// ReleaseResources frees it.
CharaMotionSet gMotions;

constexpr int32_t kMotionArms = 7;   // SHOT01
constexpr int32_t kMotionSpray = 8;  // SHOT02

}  // namespace

Nocta::Nocta() { gMotions.Apply(*this); }

void Nocta::LoadResources() {
    gMotions.Load(chara::NOCTA);
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<NoctaShot1Bullet>(NoctaShot1Bullet::kPoolSize);
    objects.Reserve<NoctaShot2Bullet>(NoctaShot2Bullet::kPoolSize);
}

void Nocta::ReleaseResources() { gMotions.Release(); }

void Nocta::InitCharacter() {
    attackCounter_ = 0;
    shotsLeft_ = 0;
}

void Nocta::BuildAttackTable() {
    // The entries point to Enemy's virtual functions, so a call through one on a Nocta runs the
    // override below.
    attackTable_[0] = {&Enemy::AttackBegin1, &Enemy::AttackUpdate1, kMotionArms};
    attackTable_[1] = attackTable_[0];
    attackTable_[2] = attackTable_[0];
    attackTable_[3] = {&Enemy::AttackBegin2, &Enemy::AttackUpdate2, kMotionSpray};
    attackTable_[4] = attackTable_[3];
}

void Nocta::BeginDefend() {
    if (Briss::IsAmongEnemies()) Hide();
    Enemy::BeginDefend();
}

bool Nocta::CheckAlive() {
    if (Briss::IsAmongEnemies()) Reveal();
    return Enemy::CheckAlive();
}

void Nocta::AttackBegin1() {
    SetAttackNumbers(0.5f, false);
}

void Nocta::AttackBegin2() {
    SetAttackNumbers(0.2f, true);
    // Counts volleys, and also gives each one its angle in FireSpray: 18 * 20 = 360 degrees for
    // the first, 1 * 20 = 20 for the last, one full turn.
    shotsLeft_ = 18;
}

void Nocta::AttackUpdate1() {
    if (StepAttackMotion(false)) return;
    UpdateDrawPosition();
    ForEachFireEvent(*this, true, [this](const kovolib::Vec3& o) {
        FireArms(o);
        return true;
    });
}

void Nocta::AttackUpdate2() {
    if (StepAttackMotion(true)) return;
    UpdateDrawPosition();
    ForEachFireEvent(*this, false, [this](const kovolib::Vec3& o) {
        FireSpray(o);
        // Lowered after the volley, because FireSpray reads the count as it stands. The eighteenth
        // volley brings it to 0, which cuts the loop and stops the walk over the events.
        if (--shotsLeft_ > 0) return true;
        SkipToActiveFrame();
        return false;
    });
}

void Nocta::FireArms(const kovolib::Vec3& origin) {
    kovolib::Vec3 d;
    if (const BattleUnit* target = GetTarget()) d = (target->GetPosition() - origin).Normalized();
    // Five arms a quarter turn apart (the first and last on one line), seven shots along each.
    for (int32_t o = 0; o <= 360; o += 90) {
        // The seven shots share centre and speed, so they stay at one radius and differ by angle:
        // the arm at 90 covers 90 to 150 degrees, which leaves 30 free before the next.
        for (int32_t t = 0; t <= 60; t += 10) {
            auto* shot = kovolib::ObjectManager::Instance().Create<NoctaShot1Bullet>(this);
            // An empty result costs this one shot; the rest are still tried.
            if (!shot) continue;
            shot->SetPosition(origin);
            // The target point serves as the spiral's centre, from which Fly works out the
            // position.
            shot->SetTarget(origin);
            shot->SetSpeed(4.0f);
            shot->SetAngle(static_cast<float>(o + t) * kDegToRad);
            // Fly takes just the z of this direction, as depth per unit of radius: with z 0.5, a
            // radius of 40 puts the shot 20 deeper.
            shot->SetVelocity(d);
        }
    }
}

void Nocta::FireSpray(const kovolib::Vec3& origin) {
    // Five shots over 20 degrees, the same as the step between volleys, so neighbours share an
    // edge: volley 18 covers 360 to 380, volley 17 covers 340 to 360.
    for (int32_t e = 0; e <= 20; e += 5) {
        auto* shot = kovolib::ObjectManager::Instance().Create<NoctaShot2Bullet>(this);
        if (!shot) continue;
        const float a = static_cast<float>(shotsLeft_ * 20 + e) * kDegToRad;
        const float r2 = kovolib::RandomFloatRange(50.0f, 51.0f);
        const float r1 = kovolib::RandomFloatRange(50.0f, 51.0f);
        shot->SetPosition({origin.x + std::cos(a) * r1, origin.y + std::sin(a) * r2, origin.z});
        const float k = kovolib::RandomFloatRange(1.0f, 1.05f);
        const float z = kovolib::RandomFloatRange(-1.0f, 1.0f);
        shot->SetVelocity({std::cos(a) * k, std::sin(a) * k, z});
    }
}

}  // namespace palvo::battle
