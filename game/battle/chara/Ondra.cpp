// Ondra's class data, attack table, set-ups and the three attacks.
#include "game/battle/chara/Ondra.h"

#include <cmath>

#include "engine/base/Random.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/chara/CharaFrames.h"
#include "game/battle/chara/CharaMath.h"
#include "game/battle/chara/CharaMotionSet.h"
#include "game/battle/chara/OndraShot1Bullet.h"
#include "game/battle/chara/OndraShot2Bullet.h"

namespace palvo::battle {
namespace {

CharaMotionSet gMotions;

constexpr int32_t kMotionShot = 7;

}  // namespace

Ondra::Ondra() { gMotions.Apply(*this); }

void Ondra::LoadResources() {
    gMotions.Load(chara::ONDRA);
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<OndraShot1Bullet>(OndraShot1Bullet::kPoolSize);
    objects.Reserve<OndraShot2Bullet>(OndraShot2Bullet::kPoolSize);
}

void Ondra::ReleaseResources() { gMotions.Release(); }

void Ondra::InitCharacter() {
    attackCounter_ = 0;
    shotsLeft_ = 0;
}

void Ondra::BuildAttackTable() {
    // All five rows play the same motion; the attacks differ by their begin and update functions
    // alone.
    attackTable_[0] = {&Enemy::AttackBegin1, &Enemy::AttackUpdate1, kMotionShot};
    attackTable_[1] = attackTable_[0];
    attackTable_[2] = {&Enemy::AttackBegin2, &Enemy::AttackUpdate2, kMotionShot};
    attackTable_[3] = attackTable_[2];
    attackTable_[4] = {&Enemy::AttackBegin3, &Enemy::AttackUpdate3, kMotionShot};
}

// The count means something else in each attack: single shots in the stream, fans in the second,
// rings in the third.
void Ondra::SetUpAttack(float multiplier, bool wholeParty, int32_t shots) {
    SetAttackNumbers(multiplier, wholeParty);
    shotsLeft_ = shots;
}

void Ondra::AttackBegin1() { SetUpAttack(0.15f, false, 10); }
void Ondra::AttackBegin2() { SetUpAttack(0.2f, true, 4); }
void Ondra::AttackBegin3() { SetUpAttack(0.3f, true, 2); }

void Ondra::AttackUpdate1() {
    if (StepAttackMotion(true)) return;
    UpdateDrawPosition();
    // Here the event's own tick limits the fire; the other two attacks pass false and space their
    // fire by stateFrames_ instead.
    ForEachFireEvent(*this, true, [this](const kovolib::Vec3& o) {
        kovolib::Vec3 v;
        if (const BattleUnit* target = GetTarget()) target->GetCenter(v);
        if (auto* shot = kovolib::ObjectManager::Instance().Create<OndraShot2Bullet>(this)) {
            shot->SetPosition(o);
            shot->SetVelocity((v - o).Normalized() * 8.0f);
        }
        // Counted even when no shot could be made, so a full pool cannot prolong the attack. From
        // 10, the tenth event leaves 0 and goes on; the eleventh leaves -1 and cuts the loop.
        if (--shotsLeft_ >= 0) return true;
        SkipToActiveFrame();
        return false;
    });
}

void Ondra::AttackUpdate2() {
    // Plain StepMotion, because the frame limit below ends this attack and not the motion.
    StepMotion(true);
    if (stateFrames_ >= kFanFrames) {
        ChangeState(&BattleUnit::StateAttackFinished, kMotionIdle);
        return;
    }
    if (shotsLeft_ <= 0 || stateFrames_ % 3 != 0) return;
    UpdateDrawPosition();
    ForEachFireEvent(*this, false, [this](const kovolib::Vec3& o) {
        // The fan goes before the count drops, since FireFan takes its speed and wait from
        // shotsLeft_.
        FireFan(o);
        --shotsLeft_;
        return shotsLeft_ > 0;
    });
}

void Ondra::AttackUpdate3() {
    if (StepAttackMotion(true)) return;
    UpdateDrawPosition();
    if (stateFrames_ % 20 != 0) return;
    // A spent count is noticed at the next multiple of 20, so the cut comes 20 frames after the
    // last ring and not with it.
    if (shotsLeft_ <= 0) SkipToActiveFrame();
    ForEachFireEvent(*this, false, [this](const kovolib::Vec3& o) {
        FireRing(o);
        --shotsLeft_;
        return true;
    });
}

void Ondra::FireFan(const kovolib::Vec3& origin) {
    // Each shot bends out on its own side (up, forward in depth, down, back) before it flies on.
    struct Arm {
        float degrees;
        kovolib::Vec3 bend;
    };
    // The angles are headings in the x-z plane for the flight after the curve; the bends are
    // offsets from the origin for the curve's middle point.
    static const Arm kArms[4] = {
        {40.0f, {30.0f, 100.0f, 0.0f}},
        {20.0f, {30.0f, 0.0f, 100.0f}},
        {-20.0f, {30.0f, -100.0f, 0.0f}},
        {-40.0f, {30.0f, 0.0f, -100.0f}},
    };
    // The first fan, with 4 left, flies at 6; the last, with 1 left, at 4.5.
    const float s = static_cast<float>(shotsLeft_) * 0.5f + 4.0f;
    for (const Arm& arm : kArms) {
        auto* shot = kovolib::ObjectManager::Instance().Create<OndraShot1Bullet>(this);
        if (!shot) continue;
        const float a = arm.degrees * kDegToRad;
        shot->SetVelocity(kovolib::Vec3(std::cos(a), 0.0f, std::sin(a)) * s);
        shot->SetPosition(origin);
        // All four curves end at the same point, 60 along x from the origin, so the shots meet
        // there before their headings part them.
        shot->SetPath(origin, origin + arm.bend, origin + kovolib::Vec3(60.0f, 0.0f, 0.0f));
        // Later fans wait less, which makes up for their later start: fired 3 frames apart, they
        // start at 0, 3, 6 and 9 and wait 12, 9, 6 and 3, so all four leave together.
        shot->SetWait(shotsLeft_ * 3);
    }
}

void Ondra::FireRing(const kovolib::Vec3& origin) {
    // Drawn once for the whole ring: the 10-degree spacing stays even while the ring as a whole
    // turns by up to 10 either way. The shots at 0 and 360 share one line.
    const float phase = kovolib::RandomFloatRange(-10.0f, 10.0f);
    for (int32_t u = 0; u <= 360; u += 10) {
        auto* shot = kovolib::ObjectManager::Instance().Create<OndraShot2Bullet>(this);
        if (!shot) continue;
        const float a = (static_cast<float>(u) + phase) * kDegToRad;
        shot->SetPosition(origin);
        shot->SetVelocity({std::cos(a) * 6.0f, 0.0f, std::sin(a) * 6.0f});
    }
}

}  // namespace palvo::battle
