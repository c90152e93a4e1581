/*
 * Runs the knife through throw, wait and dash as separate bullet states. The throw moves it and
 * slows it, the wait only watches the target unit, and the dash reuses the throw's direction at a
 * new speed.
 */
#include "game/battle/chara/QuillaShot3Bullet.h"

#include "game/battle/BattleUnit.h"
#include "game/battle/chara/CharaFrames.h"

namespace palvo::battle {
namespace {

constexpr int32_t kThrowFrames = 4;
constexpr float kThrowSlowing = 0.9f;

}  // namespace

void QuillaShot3Bullet::Init() {
    InitKnife(8.0f);
    targetUnit_.Reset();
    waited_ = 0;
}

void QuillaShot3Bullet::SetTargetUnit(BattleUnit* unit) { targetUnit_ = unit; }

void QuillaShot3Bullet::Fly() {
    // The unit length is kept in velocity_, because the dash multiplies it by speed_ without
    // normalizing again.
    velocity_ = velocity_.Normalized();
    position_ += velocity_ * speed_;
    // Slowing comes after the move, so the steps run 8, 7.2, 6.48 and so on.
    speed_ *= kThrowSlowing;
    if (age_ > kThrowFrames) SetState(&BulletBase::ExtraStateA);
}

void QuillaShot3Bullet::ExtraStateA() {
    const BattleUnit* target = targetUnit_.Get();
    // A target gone from the battle cannot come down; a knife never waits past its limit.
    if (!target || target->GetPosition().y <= kLandedHeight || ++waited_ >= kWaitLimit) StartDash();
}

void QuillaShot3Bullet::StartDash() {
    SetState(&BulletBase::ExtraStateB);
    speed_ = kDashSpeed;
}

void QuillaShot3Bullet::ExtraStateB() {
    position_ += velocity_ * speed_;
    if (IsOutsideShotSquare(position_)) Kill();
}

}  // namespace palvo::battle
