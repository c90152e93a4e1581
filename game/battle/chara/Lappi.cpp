// Lappi's class data, attack table, set-ups and its jumping attack with its two volleys.
#include "game/battle/chara/Lappi.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/chara/CharaFrames.h"
#include "game/battle/chara/CharaMath.h"
#include "game/battle/chara/CharaMotionSet.h"
#include "game/battle/chara/LappiShot1Bullet.h"

namespace palvo::battle {
namespace {

CharaMotionSet gMotions;

}  // namespace

Lappi::Lappi() { gMotions.Apply(*this); }

void Lappi::LoadResources() {
    gMotions.Load(chara::LAPPI);
    kovolib::ObjectManager::Instance().Reserve<LappiShot1Bullet>(LappiShot1Bullet::kPoolSize);
}

void Lappi::ReleaseResources() { gMotions.Release(); }

void Lappi::InitCharacter() { attackCounter_ = 0; }

void Lappi::BuildAttackTable() {
    attackTable_[0] = {&Enemy::AttackBegin1, &Enemy::AttackUpdate1, kMotionShot};
    attackTable_[1] = attackTable_[0];
    attackTable_[2] = attackTable_[0];
    attackTable_[3] = {&Enemy::AttackBegin2, &Enemy::AttackUpdate2, kMotionShot};
    attackTable_[4] = attackTable_[3];
}

void Lappi::AttackBegin1() { SetAttackNumbers(0.25f, false); }

void Lappi::AttackBegin2() { SetAttackNumbers(0.25f, true); }

void Lappi::AttackUpdate1() { RunAttack(true); }
void Lappi::AttackUpdate2() { RunAttack(false); }

// Plays the attack as a chain of three motions, with GetMotion() as the phase: jump until the
// height is reached, shot until that motion ends, then fall to the ground and play out the
// landing.
void Lappi::RunAttack(bool aimed) {
    // The table gives the shot motion for this attack, so the first frame swaps in the jump;
    // without it the volleys would be fired from the ground.
    if (stateFrames_ == 1) {
        SetMotion(kMotionJump);
        return;
    }
    switch (GetMotion()) {
    case kMotionJump: {
        const int32_t r = StepMotion(true);
        if (r != kStepBandMiddle && r != 3 && r != 4) return;
        // From rest, 0 + 10 is capped to 8 at once, so the rise is a steady 8 a frame: 19 rising
        // frames from the ground reach 152, the first height past 150.
        velocity_.y = std::min(velocity_.y + 10.0f, 8.0f);
        position_.y += velocity_.y;
        if (position_.y >= kJumpHeight) {
            SetMotion(kMotionShot);
            // The fall builds its speed up from this zero.
            velocity_.Clear();
        }
        return;
    }
    case kMotionShot:
        if (StepMotionSimple()) {
            SetMotion(kMotionFall);
            return;
        }
        UpdateDrawPosition();
        // The carrots leave from the artwork's own side of the frame.
        ForEachFireEvent(*this, true, [this, aimed](const kovolib::Vec3& o) {
            if (aimed) {
                FireAimed(o);
            } else {
                FireRain(o);
            }
            return true;
        }, true);
        return;
    case kMotionFall:
        if (position_.y > 0.0f) {
            StepMotion(true);
            // From rest at 152, the speed grows by 0.9 a frame, meets the cap of 8 on the ninth
            // frame, and the ground is reached on the 23rd.
            velocity_.y = std::max(velocity_.y - 0.9f, -8.0f);
            position_.y += velocity_.y;
            if (position_.y <= 0.0f) {
                SkipToActiveFrame();
                // Setting exactly 0 makes the next frame fail the height test and go on to the
                // landing part below.
                position_.y = 0.0f;
            }
            return;
        }
        if (StepMotionSimple()) {
            // Drops the remaining fall speed before the next state takes over.
            velocity_.Clear();
            ChangeState(&BattleUnit::StateAttackFinished, kMotionIdle);
        }
        return;
    default: return;
    }
}

void Lappi::FireAimed(const kovolib::Vec3& origin) {
    const BattleUnit* target = GetTarget();
    if (!target) return;
    const kovolib::Vec2 toTarget = target->GetHitCentre() - GetHitCentre();
    // Hit centres are screen points whose y runs against the world's, so y is negated to give a
    // heading that fits the velocity.
    const float h = kovolib::Vec2(toTarget.x, -toTarget.y).Angle();
    const kovolib::Vec3 d = (target->GetPosition() - position_).Normalized();
    for (int32_t k = 0; k < 5; ++k) {
        auto* shot = kovolib::ObjectManager::Instance().Create<LappiShot1Bullet>(this);
        if (!shot) continue;
        // k from 0 to 4 gives -10, -5, 0, 5 and 10 degrees off the heading, with speeds from 6.0
        // to 7.2.
        const float a = h + static_cast<float>(5 * k - 10) * kDegToRad;
        const float v = 6.0f + 0.3f * static_cast<float>(k);
        shot->SetVelocity({std::cos(a) * v, std::sin(a) * v, d.z * v});
        shot->SetPosition({origin.x, origin.y, origin.z - 0.1f * static_cast<float>(k)});
        // The carrot compares its x with this point at a bounce to decide whether to turn back.
        shot->SetTarget(target->GetPosition());
    }
}

void Lappi::FireRain(const kovolib::Vec3& origin) {
    for (int32_t k = 0; k < 10; ++k) {
        auto* shot = kovolib::ObjectManager::Instance().Create<LappiShot1Bullet>(this);
        if (!shot) continue;
        // The rain does not aim: it leaves upward and toward +x at 50 to 70 degrees, with speeds
        // from 6.0 to 8.7, and its bounces turn it back toward the party centre.
        const float a = (60.0f + kovolib::RandomFloatRange(-10.0f, 10.0f)) * kDegToRad;
        const float v = 6.0f + 0.3f * static_cast<float>(k);
        const float z = kovolib::RandomFloatRange(-0.3f, 0.3f);
        shot->SetVelocity({std::cos(a) * v, std::sin(a) * v, z * v});
        shot->SetPosition({origin.x, origin.y, origin.z - 0.1f * static_cast<float>(k)});
        shot->SetTarget(kPartyCentre);
    }
}

}  // namespace palvo::battle
