/*
 * Works in two phases: Fly floats the shot on its given velocity, then hands over to ExtraStateA,
 * which homes until its time runs out or the shot leaves the square. The age restarts at the
 * switch, so each limit counts its own phase.
 */
#include "game/battle/chara/OssiaShot2Bullet.h"

#include <cmath>

#include "game/battle/BattleUnit.h"
#include "game/battle/chara/CharaMath.h"

namespace palvo::battle {
namespace {

constexpr float kHalfPi = 1.5707963f;
constexpr float kMaxSpeed = 8.0f;
constexpr int32_t kFreeTurnFrames = 20;

}  // namespace

void OssiaShot2Bullet::Init() {
    OssiaShot::Init();
    heading_ = 0.0f;
    targetUnit_.Reset();
}

void OssiaShot2Bullet::SetTargetUnit(BattleUnit* unit) { targetUnit_ = unit; }

bool OssiaShot2Bullet::IsHoming() const { return IsInState(&OssiaShot2Bullet::ExtraStateA); }

void OssiaShot2Bullet::Fly() {
    position_ += velocity_;
    PlaceEffect(kHalfPi);
    if (age_ < kFloatFrames) return;
    SetState(&OssiaShot2Bullet::ExtraStateA);
    age_ = 0;
    // The homing turns this angle in steps, so it has to start from the real flight direction or
    // the first turn would jump.
    heading_ = kovolib::Vec2(velocity_.x, velocity_.y).Angle() * kRadToDeg;
    velocity_ = velocity_.Normalized() * speed_;
}

void OssiaShot2Bullet::ExtraStateA() {
    const BattleUnit* target = targetUnit_.Get();
    if (age_ % 3 == 1 && target) {
        kovolib::Vec3 centre;
        target->GetCenter(centre);
        const kovolib::Vec3 d = centre - position_;
        // The sign tells the side: flying along (1, 0) with the target at (0, 1) gives 1, so the
        // heading grows.
        const float cross = velocity_.x * d.y - velocity_.y * d.x;
        if (cross > 0.0f) {
            heading_ += kTurnDegrees;
        } else if (cross < 0.0f) {
            heading_ -= kTurnDegrees;
        }
        const float dot = velocity_.x * d.x + velocity_.y * d.y;
        // From frame 20 on, a target behind the shot no longer bends its flight, so a shot that
        // has passed its target flies on. The heading still changes, but the velocity does not
        // take it up.
        if (dot > 0.0f || age_ < kFreeTurnFrames) {
            const kovolib::Vec3 n = d.Normalized();
            kovolib::Vec3 v;
            // Depth follows the target's direction at once, while the heading moves by a fixed
            // step.
            v.SetFromAngle(heading_ * kDegToRad, n.z, velocity_.Length());
            velocity_ = v;
        }
    }
    const float s = std::fmin(velocity_.Length() * 1.05f, kMaxSpeed);
    velocity_ = velocity_.Normalized() * s;
    position_ += velocity_;
    AlignToFlight();
    if (KillOutsideSquare()) return;
    if (age_ >= kHomingFrames) Kill();
}

}  // namespace palvo::battle
