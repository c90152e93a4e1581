/*
 * Moves the shot by its velocity and turns the effect to match; speed_ is a factor here, not a
 * distance: 0.9 would take a velocity of 8 to 7.2.
 */
#include "game/battle/chara/OndraShot2Bullet.h"

#include "effects/EffectPlayer.h"

namespace palvo::battle {
namespace {

constexpr const char* kEffect = "eff_shot_soulbird";

}  // namespace

OndraShot2Bullet::OndraShot2Bullet() : EnemyEffectShot(kEffect) {}

void OndraShot2Bullet::LoadResources() { kovolib::EffectPlayer::Instance().Preload(kEffect); }

void OndraShot2Bullet::Fly() {
    if (velocity_.Length() > 3.0f) velocity_.Scale(speed_);
    position_ += velocity_;
    AlignEffect();
    EndIfOffField();
}

}  // namespace palvo::battle
