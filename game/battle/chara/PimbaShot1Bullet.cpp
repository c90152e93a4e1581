/*
 * Steps a bouncing shot through gravity, ground contact and the placing of its effect, in that
 * order. Init refills the bounce count and turns steering on, so a caller that wants a shot
 * without steering must say so after Init.
 */
#include "game/battle/chara/PimbaShot1Bullet.h"

#include <cmath>

#include "effects/EffectPlayer.h"
#include "engine/base/Random.h"

namespace palvo::battle {
namespace {

constexpr const char* kEffect = "eff_shot_pimm_00";
constexpr float kGravity = 0.4f;

}  // namespace

void PimbaShot1Bullet::LoadResources() { kovolib::EffectPlayer::Instance().Preload(kEffect); }

void PimbaShot1Bullet::Init() {
    InitEffectShot(kEffect, 1, 7);
    bouncesLeft_ = kBounces;
    steer_ = true;
}

void PimbaShot1Bullet::Fly() {
    velocity_.y -= kGravity;
    position_ += velocity_;
    if (position_.y <= 0.0f) {
        position_.y = 0.0f;
        velocity_.y = -kovolib::RandomFloatRange(0.7f, 0.9f) * velocity_.y;
        const float ahead = target_.x - position_.x;
        // With the target 50 to the right and velocity_.x at -3, x becomes 3 and z is reversed
        // with it, while the bounce just worked out in y is kept.
        if (steer_ && ((ahead >= 0.0f && velocity_.x <= 0.0f) || (ahead <= 0.0f && velocity_.x >= 0.0f))) {
            velocity_.x = -velocity_.x;
            velocity_.z = -velocity_.z;
        }
        // The fifth contact takes the count from 1 to 0, and the return skips the effect and the
        // square test for a shot already killed.
        if (--bouncesLeft_ <= 0) {
            Kill();
            return;
        }
    }
    if (kovolib::BMEffect* e = effect()) {
        // Turned to its heading on the floor, then pitched along its flight.
        const kovolib::Vec3 floor = kovolib::Vec3(velocity_.x, 0.0f, velocity_.z).Normalized();
        const kovolib::Vec2 rise = kovolib::Vec2(velocity_.x, velocity_.y).Normalized();
        e->RotateY(kovolib::Vec2(floor.x, -floor.z).Angle());
        e->RotateZ(rise.Angle());
        e->Scale(scale_);
        e->Translate(position_);
        e->ApplyTransform();
    }
    KillOutsideSquare();
}

}  // namespace palvo::battle
