#include "game/battle/chara/NivvaOptionUnit.h"

#include "game/battle/chara/FamiliarShot.h"
#include "game/battle/chara/NivvaShot1Bullet.h"

namespace palvo::battle {
namespace {

kovolib::TEX_ID gImage = 0;
kovolib::MDL_ID gQuad = 0;

}  // namespace

void NivvaOptionUnit::LoadResources() {
    gImage = kovolib::TextureManager::Instance().Load("data/character/nivva/option_unit.bmp");
    gQuad = kovolib::RenderManager::Instance().CreateModel2D(18.0f, 18.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

void NivvaOptionUnit::SetUp() {
    model_ = gQuad;
    images_ = &gImage;
    imageCount_ = 1;
    framesPerImage_ = 4;
}

// A unit direction: the shot starts at speed 2 like every one of hers.
void NivvaOptionUnit::FireShot() { FireFamiliarShot<NivvaShot1Bullet>(*this, -30, 60, 1.0f); }

}  // namespace palvo::battle
