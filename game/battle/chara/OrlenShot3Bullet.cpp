/*
 * Runs the two base flight steps with nothing between them, so the direction given by the firer
 * holds and only the speed changes.
 */
#include "game/battle/chara/OrlenShot3Bullet.h"

namespace palvo::battle {
namespace {

kovolib::TEX_ID gImage = 0;
kovolib::MDL_ID gQuad = 0;

}  // namespace

void OrlenShot3Bullet::LoadResources() {
    gImage = kovolib::TextureManager::Instance().Load("data/character/orlen/charm_02.bmp");
    gQuad = kovolib::RenderManager::Instance().CreateModel2D(32.0f, 32.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

void OrlenShot3Bullet::Init() { InitTalisman(3.0f, gImage, gQuad); }

void OrlenShot3Bullet::Fly() {
    SpinAndSpeedUp();
    MoveAndLeaveSquare();
}

kovolib::Vec3 OrlenShot3Bullet::TrailScale(int32_t i) const {
    // Copy 0 is 1.2 and copy 2 is 1.6, whatever scale the shot has.
    const float s = 1.2f + 0.2f * static_cast<float>(i);
    return {s, s, s};
}

}  // namespace palvo::battle
