// Quilla's three shot steps, one frame each.
#include <cmath>

#include "engine/base/Constants.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/chara/CharaFrames.h"
#include "game/battle/chara/CharaMath.h"
#include "game/battle/chara/Quilla.h"
#include "game/battle/chara/QuillaShot1Bullet.h"
#include "game/battle/chara/QuillaShot3Bullet.h"

namespace palvo::battle {
namespace {

constexpr int32_t kMotionVanish = 16;     // SP_03
constexpr int32_t kMotionAppear = 8;      // SHOT02
constexpr int32_t kMotionHome = 17;       // SP_04
constexpr float kSqueeze = 0.2f;          // the width lost or won per frame
constexpr float kStretch = 0.05f;         // the height won or lost with it
constexpr float kGoneHeight = 1.25f;
constexpr float kAwayCount = 200.0f;      // velocity y counts 20 a frame while she is out of sight
const kovolib::Vec3 kBesideTarget(150.0f, 100.0f, 0.0f);
// Four steps of 0.2 from 0.8 leave a rounding residue in single precision: the width counts as gone (or whole)
// within this much, so the squeeze takes its four (and five) frames.
constexpr float kScaleSlack = 1e-4f;

bool MiddleOrLeaving5(int32_t r) { return r == kStepBandMiddle || r == 5; }

}  // namespace

float Quilla::AimAngle() const {
    const BattleUnit* target = GetTarget();
    return target ? ScreenAimAngle(hitCentre_, target->GetHitCentre()) : kovolib::Vec2().Angle();
}

void Quilla::ThrowFans(int32_t count, float first, float step) {
    ForEachFireEvent(*this, [&](const kovolib::Vec3& at) {
        const float aim = AimAngle();
        for (int32_t j = 0; j < count; ++j) {
            auto* knife = kovolib::ObjectManager::Instance().Create<QuillaShot1Bullet>(this);
            if (!knife) continue;  // the pool is full: this knife is skipped
            const float a = aim + (first + step * static_cast<float>(j)) * kDegToRad;
            knife->SetPosition(at);
            knife->SetVelocity(std::cos(a), std::sin(a), 0.0f);
            knife->SetRotation(a);  // read in radians by the knife's draw
        }
    });
}

void Quilla::ShotUpdateA() {
    if (StepMotionSimple()) {
        FinishStep(false);
        return;
    }
    ThrowFans(3, -10.0f, 10.0f);
}

void Quilla::ShotUpdateB() {
    if (stateFrames_ == 1) {
        SetMotion(kMotionVanish);
        drawScale_.x = 0.8f;
        drawScale_.y = 1.05f;
        velocity_.Clear();
        return;
    }
    if (GetMotion() == kMotionVanish) {
        if (!MiddleOrLeaving5(StepMotion(true))) return;
        drawScale_.x -= kSqueeze;
        drawScale_.y += kStretch;
        if (drawScale_.x > kScaleSlack) return;
        drawScale_.x = 0.0f;
        drawScale_.y = kGoneHeight;
        velocity_.y += 20.0f;
        if (velocity_.y < kAwayCount) return;
        velocity_.Clear();
        kovolib::Vec3 c;
        if (const BattleUnit* target = GetTarget()) target->GetCenter(c);
        position_ = c + kBesideTarget;
        SetMotion(kMotionAppear);
        return;
    }
    if (GetMotion() == kMotionAppear) {
        const int32_t r = StepMotion(false);
        if (r == kStepBandLow || r == 2) {
            drawScale_.x += kSqueeze;
            drawScale_.y -= kStretch;
            if (drawScale_.x >= 1.0f - kScaleSlack) {
                drawScale_.Set(1.0f, 1.0f, 1.0f);
                SkipToFrameKindAbove2();
            }
        } else if (r == kStepBandHigh || r == kStepMotionEnd) {
            drawScale_.x -= kSqueeze;
            drawScale_.y += kStretch;
            if (drawScale_.x <= kScaleSlack) {
                drawScale_.x = 0.0f;
                drawScale_.y = kGoneHeight;
                velocity_.y -= 20.0f;
                if (velocity_.y <= -kAwayCount) {
                    velocity_.Clear();
                    position_ = GetHome();
                    SetMotion(kMotionHome);
                    return;
                }
            }
        }
        ThrowFans(5, -10.0f, 5.0f);
        return;
    }
    // Back home: she widens again once she stands at home height, then plays the motion out.
    if (drawScale_.x < 1.0f - kScaleSlack) {
        StepMotion(true);
        if (position_.y == GetHome().y) {
            drawScale_.x += kSqueeze;
            drawScale_.y -= kStretch;
        }
        if (drawScale_.x >= 1.0f - kScaleSlack) {
            drawScale_.Set(1.0f, 1.0f, 1.0f);
            SkipToActiveFrame();
        }
        return;
    }
    if (StepMotionSimple()) FinishStep(false);
}

void Quilla::ShotUpdateC() {
    if (StepMotionSimple()) {
        FinishStep(false);
        return;
    }
    ForEachFireEvent(*this, [this](const kovolib::Vec3& at) {
        BattleUnit* target = GetTarget();
        kovolib::Vec3 v;
        if (target) v = target->GetPosition() - position_;
        v.y = 0.0f;
        for (int32_t n = 0; n < 3; ++n) {
            auto* knife = kovolib::ObjectManager::Instance().Create<QuillaShot3Bullet>(this);
            if (!knife) continue;  // the pool is full: this knife is skipped
            knife->SetPosition({at.x, at.y + static_cast<float>(10 * n - 10), at.z});
            knife->SetVelocity(v);
            knife->SetRotation(kovolib::PI);
            knife->SetTargetUnit(target);
        }
    });
}

}  // namespace palvo::battle
