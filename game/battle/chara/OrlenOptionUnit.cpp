/*
 * Keeps the pictures and the quad at file level, shared by each unit of the class. SetUp copies
 * the quad's id as it stands at that moment, so LoadResources has to run first, or the unit is
 * left with model 0.
 */
#include "game/battle/chara/OrlenOptionUnit.h"

#include <cstdio>

#include "engine/scene/ObjectManager.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/chara/OrlenShot1Bullet.h"

namespace palvo::battle {
namespace {

kovolib::TEX_ID gImages[OrlenOptionUnit::kImageCount] = {};
kovolib::MDL_ID gQuad = 0;
constexpr uint32_t kFramesPerImage = 4;
constexpr float kShotScale = 0.75f;

}  // namespace

void OrlenOptionUnit::LoadResources() {
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    for (int32_t i = 0; i < kImageCount; ++i) {
        char path[64];
        std::snprintf(path, sizeof(path), "data/character/orlen/option_unit_%03d.bmp", static_cast<int>(i));
        gImages[i] = textures.Load(path);
    }
    gQuad = kovolib::RenderManager::Instance().CreateModel2D(10.0f, 10.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

void OrlenOptionUnit::SetUp() {
    model_ = gQuad;
    images_ = gImages;
    imageCount_ = kImageCount;
    framesPerImage_ = kFramesPerImage;
}

void OrlenOptionUnit::FireShot() {
    auto* shot = kovolib::ObjectManager::Instance().Create<OrlenShot1Bullet>(this);
    if (!shot) return;
    shot->SetScale({kShotScale, kShotScale, kShotScale});
    // The shot is handed a point, not the unit, so it does not follow a target that moves after
    // firing. Without a target it is still created, and its target point is not set here.
    if (const BattleUnit* target = GetTarget()) shot->SetTarget(target->GetPosition());
}

}  // namespace palvo::battle
