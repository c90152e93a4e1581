/*
 * Moves a bouncing shot under constant pull and keeps its effect aligned with it. Fly handles the
 * ground first, then the effect and the field edge, and a shot that has used up its bounces leaves
 * before those last two.
 */
#include "game/battle/chara/LappiShot1Bullet.h"

#include <cmath>

#include "effects/EffectPlayer.h"
#include "engine/base/Random.h"

namespace palvo::battle {
namespace {

constexpr const char* kEffect = "eff_shot_pimm_00";
constexpr float kFieldEdge = 500.0f;

}  // namespace

LappiShot1Bullet::LappiShot1Bullet() : EnemyEffectShot(kEffect) {}

void LappiShot1Bullet::LoadResources() { kovolib::EffectPlayer::Instance().Preload(kEffect); }

void LappiShot1Bullet::Init() {
    EnemyEffectShot::Init();
    hitRadius_ = 30.0f;
    hitEffect_ = 1;
    bouncesLeft_ = kBounces;
}

void LappiShot1Bullet::Fly() {
    velocity_.y -= 0.4f;
    position_ += velocity_;
    if (position_.y <= 0.0f) {
        // Lifting the shot back to the ground keeps a deep landing from counting as a second
        // bounce on the next frame.
        position_.y = 0.0f;
        // The fall speed is negative here, so the minus sends the shot up: -10 becomes 6 to 9.
        velocity_.y = -kovolib::RandomFloatRange(0.6f, 0.9f) * velocity_.y;
        // A carrot flying away from its target point turns back toward it.
        const float ahead = target_.x - position_.x;
        if ((ahead >= 0.0f && velocity_.x <= 0.0f) || (ahead <= 0.0f && velocity_.x >= 0.0f)) {
            velocity_.x = -velocity_.x;
            velocity_.z = -velocity_.z;
        }
        if (--bouncesLeft_ <= 0) {
            Kill();
            return;
        }
    }
    AlignEffect();
    if (std::fabs(position_.x) >= kFieldEdge || std::fabs(position_.y) >= kFieldEdge) Kill();
}

}  // namespace palvo::battle
