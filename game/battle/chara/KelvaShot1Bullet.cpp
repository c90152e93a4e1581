/*
 * Moves a shot along a widening spiral by recomputing its position from angle, radius and centre
 * each frame instead of adding a velocity. Init zeroes the spiral, so the angle and turn have to
 * be set after it.
 */
#include "game/battle/chara/KelvaShot1Bullet.h"

#include <cmath>

#include "effects/EffectPlayer.h"
#include "game/battle/chara/CharaMath.h"

namespace palvo::battle {
namespace {

constexpr const char* kEffect = "eff_zako_shot";

}  // namespace

KelvaShot1Bullet::KelvaShot1Bullet() : EnemyEffectShot(kEffect, {2.0f, 2.0f, 0.01f, 1.0f}, true) {}

void KelvaShot1Bullet::LoadResources() { kovolib::EffectPlayer::Instance().Preload(kEffect); }

void KelvaShot1Bullet::Init() {
    EnemyEffectShot::Init();
    angle_ = 0.0f;
    radius_ = 0.0f;
    turnSpeed_ = 0.0f;
}

void KelvaShot1Bullet::Fly() {
    radius_ += speed_;
    angle_ += turnSpeed_ * kDegToRad;
    // The decay bounds the turning: a start of 10 degrees a frame adds up to less than 500 degrees
    // in all.
    turnSpeed_ *= 0.98f;
    const kovolib::Vec3 offset(std::cos(angle_) * radius_, std::sin(angle_) * radius_, velocity_.z * radius_);
    radius_ *= 1.01f;
    position_ = target_ + offset;
    PlaceEffect();
    EndIfOffField();
}

}  // namespace palvo::battle
