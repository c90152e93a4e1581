/*
 * Gives the familiar its picture and its shot, which reuses Vessa's own bullet with a scattered
 * aim and a smaller size.
 */
#include "game/battle/chara/VessaOptionUnit.h"

#include "engine/base/Random.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/chara/VessaShot1Bullet.h"

namespace palvo::battle {
namespace {

FamiliarPicture gPicture;
constexpr float kShotScale = 0.75f;

}  // namespace

void VessaOptionUnit::LoadResources() {
    gPicture.Load("data/character/vessa/option_unit.bmp", 10.0f);
}

void VessaOptionUnit::SetUp() {
    UseSinglePicture(gPicture);
}

void VessaOptionUnit::FireShot() {
    auto* shot = kovolib::ObjectManager::Instance().Create<VessaShot1Bullet>(this);
    if (!shot) return;
    kovolib::Vec3 v;
    if (const BattleUnit* target = GetTarget()) target->GetCenter(v);
    v = v - position_;
    v.y += static_cast<float>(kovolib::CRand() % 60 - 30);
    // Normalised after the scatter, so a far target or a large offset changes only the direction.
    shot->SetVelocity(v.Normalized());
    // Place and scale are set after creation because the bullet's Init writes its own values for
    // both.
    shot->SetPosition(position_);
    shot->SetScale({kShotScale, kShotScale, kShotScale});
}

}  // namespace palvo::battle
