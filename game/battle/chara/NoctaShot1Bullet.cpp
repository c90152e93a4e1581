/*
 * Works the position out afresh each frame from centre, angle and radius instead of adding up
 * moves: at speed 4, ten frames give radius 40 and a turn of 10 degrees. Init zeroes the angle, so
 * SetAngle must follow it.
 */
#include "game/battle/chara/NoctaShot1Bullet.h"

#include <cmath>

#include "effects/EffectPlayer.h"
#include "game/battle/chara/CharaMath.h"

namespace palvo::battle {
namespace {

constexpr const char* kEffect = "eff_zako_shot";

}  // namespace

NoctaShot1Bullet::NoctaShot1Bullet() : EnemyEffectShot(kEffect, {2.0f, 2.0f, 0.1f, 1.0f}, true) {}

void NoctaShot1Bullet::LoadResources() { kovolib::EffectPlayer::Instance().Preload(kEffect); }

void NoctaShot1Bullet::Init() {
    EnemyEffectShot::Init();
    angle_ = 0.0f;
    radius_ = 0.0f;
}

void NoctaShot1Bullet::Fly() {
    radius_ += speed_;
    angle_ += kDegToRad;
    position_ = target_ + kovolib::Vec3(std::cos(angle_) * radius_, std::sin(angle_) * radius_, velocity_.z * radius_);
    PlaceEffect();
    EndIfOffField();
}

}  // namespace palvo::battle
