#include "game/battle/chara/MirelOptionUnit.h"

#include "game/battle/BattleUnit.h"
#include "game/battle/chara/MirelShot1Bullet.h"

namespace palvo::battle {
namespace {

kovolib::TEX_ID gImage = 0;
kovolib::MDL_ID gQuad = 0;
constexpr uint32_t kFramesPerImage = 4;
constexpr float kShotScale = 0.75f;

}  // namespace

void MirelOptionUnit::LoadResources() {
    gImage = kovolib::TextureManager::Instance().Load("data/character/mirel/option_unit.bmp");
    gQuad = kovolib::RenderManager::Instance().CreateModel2D(18.0f, 18.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

void MirelOptionUnit::SetUp() {
    model_ = gQuad;
    images_ = &gImage;
    imageCount_ = 1;
    framesPerImage_ = kFramesPerImage;
}

void MirelOptionUnit::FireShot() {
    const BattleUnit* target = GetTarget();
    if (!target) return;
    kovolib::Vec3 centre;
    target->GetCenter(centre);
    if (MirelShot1Bullet* shot = FireMirelShot(this, position_, centre))
        shot->SetScale({kShotScale, kShotScale, kShotScale});
}

}  // namespace palvo::battle
