#include "game/battle/chara/VessaOptionUnit.h"

#include "engine/base/Random.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/chara/VessaShot1Bullet.h"

namespace palvo::battle {
namespace {

kovolib::TEX_ID gImage = 0;
kovolib::MDL_ID gQuad = 0;
constexpr uint32_t kFramesPerImage = 4;
constexpr float kShotScale = 0.75f;

}  // namespace

void VessaOptionUnit::LoadResources() {
    gImage = kovolib::TextureManager::Instance().Load("data/character/vessa/option_unit.bmp");
    gQuad = kovolib::RenderManager::Instance().CreateModel2D(10.0f, 10.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

void VessaOptionUnit::SetUp() {
    model_ = gQuad;
    images_ = &gImage;
    imageCount_ = 1;
    framesPerImage_ = kFramesPerImage;
}

void VessaOptionUnit::FireShot() {
    auto* shot = kovolib::ObjectManager::Instance().Create<VessaShot1Bullet>(this);
    if (!shot) return;
    kovolib::Vec3 v;
    if (const BattleUnit* target = GetTarget()) target->GetCenter(v);
    v = v - position_;
    v.y += static_cast<float>(kovolib::CRand() % 60 - 30);
    shot->SetVelocity(v.Normalized());
    shot->SetPosition(position_);
    shot->SetScale({kShotScale, kShotScale, kShotScale});
}

}  // namespace palvo::battle
