#include "game/battle/chara/OrlenShot2Bullet.h"

#include "game/battle/chara/CharaFrames.h"

namespace palvo::battle {
namespace {

kovolib::TEX_ID gImage = 0;
kovolib::MDL_ID gQuad = 0;

}  // namespace

void OrlenShot2Bullet::LoadResources() {
    gImage = kovolib::TextureManager::Instance().Load("data/character/orlen/charm_a.bmp");
    gQuad = kovolib::RenderManager::Instance().CreateModel2D(16.0f, 16.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

void OrlenShot2Bullet::Init() { InitTalisman(10.0f, gImage, gQuad); }

void OrlenShot2Bullet::Fly() {
    position_ += velocity_ * speed_;
    // Only a shot aimed downward reaches the ground; the common end catches the others, once the first draw has
    // put the hit centre on the shot's screen point (the first update runs before it).
    if (position_.y <= 0.0f || (age_ > 1 && IsShotOffField(hitCentre_, position_, age_))) Kill();
}

kovolib::Matrix OrlenShot2Bullet::ShotWorld() const {
    return kovolib::MatrixMultiply(kovolib::MatrixRotationZ(rotation_),
                                   kovolib::MatrixTranslation(position_.x, position_.y, position_.z));
}

kovolib::Vec3 OrlenShot2Bullet::TrailScale(int32_t i) const { return {2.0f + 0.2f * static_cast<float>(i), 1.0f, 1.0f}; }

// The trail takes the shot's current turn, in radians, whatever the copy.
float OrlenShot2Bullet::TrailTurn(int32_t) const { return rotation_; }

}  // namespace palvo::battle
