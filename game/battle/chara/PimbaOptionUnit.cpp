#include "game/battle/chara/PimbaOptionUnit.h"

#include "game/battle/chara/FamiliarShot.h"
#include "game/battle/chara/PimbaShot1Bullet.h"

namespace palvo::battle {
namespace {

kovolib::TEX_ID gImage = 0;
kovolib::MDL_ID gQuad = 0;

}  // namespace

void PimbaOptionUnit::LoadResources() {
    gImage = kovolib::TextureManager::Instance().Load("data/character/pimba/option_unit.bmp");
    gQuad = kovolib::RenderManager::Instance().CreateModel2D(18.0f, 18.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

void PimbaOptionUnit::SetUp() {
    model_ = gQuad;
    images_ = &gImage;
    imageCount_ = 1;
    framesPerImage_ = 4;
}

void PimbaOptionUnit::FireShot() { FireFamiliarShot<PimbaShot1Bullet>(*this, 30, 30, 8.0f); }

}  // namespace palvo::battle
