/*
 * A shot that starts at its owner, speeds up along a straight line and is removed outside the
 * square.
 */
#include "game/battle/chara/VessaShot1Bullet.h"

#include "effects/EffectPlayer.h"

namespace palvo::battle {
namespace {

constexpr const char* kEffect = "eff_vessa_shot";

}  // namespace

void VessaShot1Bullet::LoadResources() { kovolib::EffectPlayer::Instance().Preload(kEffect); }

void VessaShot1Bullet::Init() {
    InitEffectShot(kEffect, 7, 7);
    if (const kovolib::Object* owner = GetOwner()) position_.y += owner->GetHitRadius();
    speed_ = 3.0f;
    scale_ = kovolib::Vec3(1.0f, 1.0f, 1.0f);
}

void VessaShot1Bullet::Fly() {
    // From 3, growth of 5% a frame reaches the top speed of 15 after 33 frames.
    Accelerate(1.05f);
    MoveEffect();
    KillOutsideSquare();
}

}  // namespace palvo::battle
