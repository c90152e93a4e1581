/*
 * Scales the whole velocity before each move, so the direction holds, depth included, while the
 * speed compounds to about 2.7 times after 100 frames.
 */
#include "game/battle/chara/NoctaShot2Bullet.h"

#include "effects/EffectPlayer.h"

namespace palvo::battle {
namespace {

constexpr const char* kEffect = "eff_vessa_shot";

}  // namespace

NoctaShot2Bullet::NoctaShot2Bullet() : EnemyEffectShot(kEffect, {0.5f, 0.5f, 2.0f, 1.0f}, true) {}

void NoctaShot2Bullet::LoadResources() { kovolib::EffectPlayer::Instance().Preload(kEffect); }

void NoctaShot2Bullet::Fly() {
    velocity_.Scale(1.01f);
    position_ += velocity_;
    PlaceEffect();
    EndIfOffField();
}

}  // namespace palvo::battle
