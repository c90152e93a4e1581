/*
 * Adds a spin-up phase in front of the inherited straight flight. Init runs the base set-up first
 * and then replaces its texture and quad. Fly turns and fades the knife in place, then hands over
 * to ExtraStateA, which calls the inherited Move.
 */
#include "game/battle/chara/KaldaShot2Bullet.h"

#include <algorithm>

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "game/battle/chara/CharaMath.h"
#include "game/battle/chara/FlatShotDraw.h"

namespace palvo::battle {
namespace {

kovolib::TEX_ID gImage = 0;
kovolib::MDL_ID gQuad = 0;

}  // namespace

void KaldaShot2Bullet::LoadResources() {
    gImage = kovolib::TextureManager::Instance().Load("data/game/effect/knife2.bmp");
    gQuad = kovolib::RenderManager::Instance().CreateModel2D(20.0f, 10.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

void KaldaShot2Bullet::Init() {
    KaldaShot1Bullet::Init();
    image_ = gImage;
    model_ = gQuad;
    spin_ = 0.0f;
    alpha_ = 0.0f;
}

void KaldaShot2Bullet::Fly() {
    alpha_ = std::min(alpha_ + 0.2f, 1.0f);
    spin_ += 30.0f;
    // The test is strict: with a final angle of 360, frame 12 reaches 360 and still waits, and
    // frame 13 passes it, is set back to 360 and changes state.
    if (spin_ <= rotation_) return;
    spin_ = rotation_;
    SetState(&BulletBase::ExtraStateA);
}

void KaldaShot2Bullet::Draw() {
    hitCentre_ = DrawFlatShot(image_, model_, ScaleTurnMove(scale_, spin_ * kDegToRad, position_), alpha_);
}

}  // namespace palvo::battle
