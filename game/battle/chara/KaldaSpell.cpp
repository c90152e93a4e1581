// Kalda's spell cards: knives spinning in and aimed swords (card 1), turning rings of swords and knives from
// Kalda (card 2), and their end rule.
#include <cmath>

#include "engine/base/Random.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/chara/CharaMath.h"
#include "game/battle/chara/Kalda.h"
#include "game/battle/chara/KaldaShot1Bullet.h"
#include "game/battle/chara/KaldaShot2Bullet.h"
#include "game/battle/chara/SpellCardEnd.h"

namespace palvo::battle {
namespace {

constexpr float kKnifeSpeed = 4.5f;
constexpr float kAimedSwordSpeed = 7.0f;
constexpr float kRingSwordSpeed = 3.0f;
constexpr float kRingRadius = 100.0f;

// The angle of the velocity in the screen plane, in radians: the way a sword points.
float ScreenAngle(const kovolib::Vec3& v) { return kovolib::Vec2(v.x, v.y).Angle(); }

}  // namespace

void Kalda::Sword(const kovolib::Vec3& at, const kovolib::Vec3& velocity) {
    auto* sword = kovolib::ObjectManager::Instance().Create<KaldaShot1Bullet>(this);
    if (!sword) return;  // the pool of 500 is full: this sword is skipped
    sword->SetPosition(at);
    sword->SetVelocity(velocity);
    sword->SetRotation(ScreenAngle(velocity));
}

void Kalda::Knife(const kovolib::Vec3& at, float extraTurns) {
    auto* knife = kovolib::ObjectManager::Instance().Create<KaldaShot2Bullet>(this);
    if (!knife) return;
    kovolib::Vec3 v = (TargetCentre() - at).Normalized() * kKnifeSpeed;
    v.z = 0.0f;
    knife->SetPosition(at);
    knife->SetVelocity(v);
    knife->SetRotation(ScreenAngle(v) * kRadToDeg + 360.0f * extraTurns);
}

bool Kalda::EndCardIfDone() {
    if (!IsSpellCardOver(stateFrames_)) return false;
    SetState(&BattleUnit::StateIdle);
    spellFunction_.Set(&Enemy::SpellStep2);
    stateFrames_ = 0;
    caught_ = kCardEndPause;
    return true;
}

void Kalda::SpellStep1() {
    launch_ = 0;
    StepMotion(true);
    const int32_t t = stateFrames_;
    if (t % 25 == 0 && t <= kLastKnife) {
        for (int32_t i = 0; i < 3; ++i) {
            // Drawn in this order: x, then y.
            const float x = kovolib::RandomFloatRange(-400.0f, 0.0f);
            const float y = kovolib::RandomFloatRange(-300.0f, 300.0f);
            // A knife drawn farther than 500 from the origin goes on its first frame of flight, as it always has.
            Knife({x, y, -50.0f}, 1.0f);
        }
    }
    if (t < 90) return;
    // The swords aim where the target stood at the last multiple of 90 frames.
    if (t % 90 == 0) aimPoint_ = TargetCentre();
    if (t % 90 < 60 && t % 3 == 0) {
        const kovolib::Vec3 c = Centre();
        for (float dy : {100.0f, -100.0f}) {
            const kovolib::Vec3 s(c.x, c.y + dy, c.z - static_cast<float>(t) * 0.1f);
            kovolib::Vec3 v = (aimPoint_ - s).Normalized() * kAimedSwordSpeed;
            v.z = 0.0f;
            Sword(s, v);
        }
    }
    if (EndCardIfDone()) volleyCounter_ = 0;
}

void Kalda::SpellStep2() {
    launch_ = 0;
    StepMotion(true);
    const int32_t t = stateFrames_;
    const kovolib::Vec3 c = Centre();
    if (t % 20 == 0) {
        const float k = static_cast<float>(++volleyCounter_);
        // Two rings of nine leaving tangentially, one turning each way, each volley turned 6 degrees further.
        for (int32_t a = 0; a < 360; a += 40) {
            const float b1 = (6.0f * k + static_cast<float>(a)) * kDegToRad;
            const float b2 = (static_cast<float>(a) - 6.0f * k) * kDegToRad;
            const float quarter = 90.0f * kDegToRad;
            Sword(c + kovolib::Vec3(kRingRadius * std::cos(b1), kRingRadius * std::sin(b1), -50.0f),
                  kovolib::Vec3(std::cos(b1 + quarter), std::sin(b1 + quarter), 0.0f) * kRingSwordSpeed);
            Sword(c + kovolib::Vec3(kRingRadius * std::cos(b2), kRingRadius * std::sin(b2), -50.0f),
                  kovolib::Vec3(std::cos(b2 - quarter), std::sin(b2 - quarter), 0.0f) * kRingSwordSpeed);
        }
    }
    if (t % 30 == 0 && t <= kLastKnife) Knife(c + kovolib::Vec3(0.0f, 0.0f, -50.0f), 2.0f);
    EndCardIfDone();
}

}  // namespace palvo::battle
