/*
 * A falling bullet that gains speed each frame and removes itself at the ground.
 */
#include "game/battle/chara/TubbaShot1Bullet.h"

#include "effects/EffectPlayer.h"

namespace palvo::battle {
namespace {

constexpr const char* kEffect = "eff_oke_00";

}  // namespace

TubbaShot1Bullet::TubbaShot1Bullet() : EnemyEffectShot(kEffect) {}

void TubbaShot1Bullet::LoadResources() { kovolib::EffectPlayer::Instance().Preload(kEffect); }

void TubbaShot1Bullet::Init() {
    EnemyEffectShot::Init();
    hitEffect_ = 0;
    velocity_ = kovolib::Vec3(0.0f, -0.4f, 0.0f);
}

void TubbaShot1Bullet::Fly() {
    // Speed grows before the move, so the first frame falls 0.7 and the second 1.0; from height
    // 300 the ground is reached on frame 43.
    velocity_.y -= 0.3f;
    position_ += velocity_;
    PlaceEffect();
    if (position_.y <= 0.0f) Kill();
}

}  // namespace palvo::battle
