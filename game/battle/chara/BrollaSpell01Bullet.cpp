#include "game/battle/chara/BrollaSpell01Bullet.h"

namespace palvo::battle {
namespace {

kovolib::TEX_ID gImage = 0;
kovolib::MDL_ID gQuad = 0;

}  // namespace

void BrollaSpell01Bullet::LoadResources() { LoadQuad(gImage, gQuad); }

void BrollaSpell01Bullet::Init() {
    InitQuad(4.0f, gImage, gQuad);
    speed_ = 0.0f;
}

void BrollaSpell01Bullet::Fly() {
    const float speed = velocity_.Length() + speed_;
    velocity_ = velocity_.Normalized() * speed;
    position_ += velocity_;
    if (IsOffScreen(50.0f)) {
        Kill();
        return;
    }
    if (StepClearing()) Kill();
}

}  // namespace palvo::battle
