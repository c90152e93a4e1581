/*
 * One effect name serves both the preload and the shot's start, so the two must stay on the same
 * constant.
 */
#include "game/battle/chara/FennaShot1Bullet.h"

#include "effects/EffectPlayer.h"

namespace palvo::battle {
namespace {

constexpr const char* kEffect = "eff_fenna_shot";

}  // namespace

void FennaShot1Bullet::LoadResources() { kovolib::EffectPlayer::Instance().Preload(kEffect); }

void FennaShot1Bullet::Init() {
    InitEffectShot(kEffect, 1, 7);
    speed_ = 3.0f;
}

}  // namespace palvo::battle
