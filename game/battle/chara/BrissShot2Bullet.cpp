/*
 * Ties the ring shot to one effect name, used both by the constructor and by the preload ahead of
 * battle.
 */
#include "game/battle/chara/BrissShot2Bullet.h"

#include "effects/EffectPlayer.h"

namespace palvo::battle {
namespace {

constexpr const char* kEffect = "eff_zako_shot";

}  // namespace

BrissShot2Bullet::BrissShot2Bullet() : EnemyEffectShot(kEffect, {2.0f, 2.0f, 0.01f, 1.0f}, true) {}

void BrissShot2Bullet::LoadResources() { kovolib::EffectPlayer::Instance().Preload(kEffect); }

}  // namespace palvo::battle
