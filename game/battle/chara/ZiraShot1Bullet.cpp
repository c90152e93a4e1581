/*
 * One effect name serves both the preload and the constructor, so the effect loaded ahead is the
 * one the shots use.
 */
#include "game/battle/chara/ZiraShot1Bullet.h"

#include "effects/EffectPlayer.h"

namespace palvo::battle {
namespace {

constexpr const char* kEffect = "eff_vessa_shot";

}  // namespace

ZiraShot1Bullet::ZiraShot1Bullet() : EnemyEffectShot(kEffect, {0.5f, 0.5f, 2.0f, 1.0f}, true) {}

void ZiraShot1Bullet::LoadResources() { kovolib::EffectPlayer::Instance().Preload(kEffect); }

}  // namespace palvo::battle
