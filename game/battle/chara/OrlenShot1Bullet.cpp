/*
 * Steers by nudging a direction every tenth frame. The pull has to sit between the two base steps:
 * SpinAndSpeedUp leaves the velocity at unit length, and MoveAndLeaveSquare multiplies it by the
 * speed and moves.
 */
#include "game/battle/chara/OrlenShot1Bullet.h"

#include "game/battle/chara/CharaMath.h"

namespace palvo::battle {
namespace {

kovolib::TEX_ID gImage = 0;
kovolib::MDL_ID gQuad = 0;

}  // namespace

void OrlenShot1Bullet::LoadResources() {
    gImage = kovolib::TextureManager::Instance().Load("data/character/orlen/charm_a.bmp");
    gQuad = kovolib::RenderManager::Instance().CreateModel2D(20.0f, 20.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

void OrlenShot1Bullet::Init() { InitTalisman(3.0f, gImage, gQuad); }

void OrlenShot1Bullet::Fly() {
    SpinAndSpeedUp();
    if (age_ % 10 == 0) {
        // Always pulled toward the enemy side; only height and depth follow the target point.
        const kovolib::Vec3 d = (target_ - position_).Normalized();
        // A direction of (0, 1, 0) with d = (-0.6, 0.8, 0) becomes (-1, 1.8, 0), about (-0.49,
        // 0.87, 0) once normalized.
        velocity_.x += -1.0f;
        velocity_.y += d.y;
        velocity_.z += d.z;
        velocity_.Normalize();
    }
    MoveAndLeaveSquare();
}

kovolib::Matrix OrlenShot1Bullet::ShotWorld() const {
    return ScaleTurnMove(scale_, rotation_ * kDegToRad, position_);
}

kovolib::Vec3 OrlenShot1Bullet::TrailScale(int32_t i) const {
    // The growth ignores the shot's scale: at 0.75, copy 0 is 0.9 and copy 2 is 1.3.
    const float grow = 0.2f * static_cast<float>(i);
    return {scale_.x * 1.2f + grow, scale_.y * 1.2f + grow, scale_.z * 1.2f + grow};
}

}  // namespace palvo::battle
