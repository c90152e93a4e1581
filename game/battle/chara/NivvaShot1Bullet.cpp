/*
 * Compounds speed_ up to its cap and rebuilds velocity_ from it, while drift_ goes straight into
 * the position and so never alters the heading.
 */
#include "game/battle/chara/NivvaShot1Bullet.h"

#include <cmath>

#include "effects/EffectPlayer.h"

namespace palvo::battle {
namespace {

constexpr const char* kEffect = "eff_nivva_shot";

}  // namespace

void NivvaShot1Bullet::LoadResources() { kovolib::EffectPlayer::Instance().Preload(kEffect); }

void NivvaShot1Bullet::Init() {
    InitEffectShot(kEffect, 8, 7);
    speed_ = 2.0f;
    // Cleared so that a shot without SetDrift flies straight.
    drift_.Clear();
}

void NivvaShot1Bullet::Fly() {
    speed_ = std::fmin(speed_ * 1.1f, kTopSpeed);
    velocity_ = velocity_.Normalized() * speed_;
    position_ += velocity_ + drift_;
    PlaceEffect(0.0f);
    KillOutsideSquare();
}

}  // namespace palvo::battle
