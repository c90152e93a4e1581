/*
 * Holds the common start and splits the flight in two, so that a subclass can steer in between.
 * Velocity is a unit direction after the first half and a full frame's step after the second.
 */
#include "game/battle/chara/OrlenTalisman.h"

#include "game/battle/chara/CharaFrames.h"
#include "game/battle/chara/CharaMath.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {
namespace {

constexpr float kMaxSpeed = 10.0f;
constexpr EFFECT_ID kTalismanHitEffect = 1;
constexpr int32_t kTalismanHitSound = 10;

}  // namespace

void OrlenTalisman::InitTalisman(float speed, kovolib::TEX_ID image, kovolib::MDL_ID model) {
    BulletBase::Init();
    hitRadius_ = 16.0f;
    speed_ = speed;
    targetKinds_ = kKindEnemy;
    hitEffect_ = kTalismanHitEffect;
    hitSound_ = kTalismanHitSound;
    image_ = image;
    model_ = model;
    ResetTrail();
}

void OrlenTalisman::SpinAndSpeedUp() {
    rotation_ += speed_ * 8.0f;
    // The angle restarts at 0 and drops the excess: at speed 10 a step is 80 degrees, so 320 goes
    // to 0, not 40.
    if (rotation_ > 360.0f) rotation_ = 0.0f;
    // From 3, the cap of 10 is reached on the 25th call.
    speed_ = speed_ * 1.05f;
    if (speed_ > kMaxSpeed) speed_ = kMaxSpeed;
    velocity_.Normalize();
}

void OrlenTalisman::MoveAndLeaveSquare() {
    velocity_.Scale(speed_);
    position_ += velocity_;
    if (IsOutsideShotSquare(position_)) Kill();
}

float OrlenTalisman::TrailTurn(int32_t i) const { return trailAngles_[i] * kDegToRad; }

kovolib::Matrix OrlenTalisman::ShotWorld() const {
    return ScaleTurnMove({1.0f, 1.0f, 1.0f}, rotation_ * kDegToRad, position_);
}

uint32_t OrlenTalisman::TrailColor(int32_t i) {
    // Copy 0 gets alpha 178 and copy 3 gets 25; i must not go past 3, where the factor turns
    // negative.
    const uint32_t alpha = static_cast<uint32_t>((0.7 - 0.2 * i) * 255.0);
    return alpha << 24 | kTrailColor;
}

}  // namespace palvo::battle
