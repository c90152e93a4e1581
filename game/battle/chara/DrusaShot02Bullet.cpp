#include "game/battle/chara/DrusaShot02Bullet.h"

namespace palvo::battle {
namespace {

kovolib::TEX_ID gImage = 0;
kovolib::MDL_ID gQuad = 0;

}  // namespace

void DrusaShot02Bullet::LoadResources() { LoadQuad(gImage, gQuad); }

void DrusaShot02Bullet::Init() { InitQuad(4.0f, gImage, gQuad); }

void DrusaShot02Bullet::Fly() {
    position_ += velocity_;
    if (IsOffScreen(50.0f)) {
        Kill();
        return;
    }
    if (StepClearing()) Kill();
}

}  // namespace palvo::battle
