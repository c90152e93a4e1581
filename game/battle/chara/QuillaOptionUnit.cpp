/*
 * Draws the familiar as a looping picture strip and lets it throw knives. LoadResources fills the
 * image array and quad that SetUp then hands to the base, so loading must come first. FireShot
 * turns one aim angle into the knife's direction and its picture's turn.
 */
#include "game/battle/chara/QuillaOptionUnit.h"

#include <cmath>
#include <cstdio>

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/chara/CharaMath.h"
#include "game/battle/chara/QuillaShot1Bullet.h"

namespace palvo::battle {
namespace {

kovolib::TEX_ID gImages[QuillaOptionUnit::kImageCount] = {};
kovolib::MDL_ID gQuad = 0;
constexpr uint32_t kFramesPerImage = 4;
constexpr float kShotScale = 0.5f;

}  // namespace

void QuillaOptionUnit::LoadResources() {
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    for (int32_t i = 0; i < kImageCount; ++i) {
        char path[64];
        std::snprintf(path, sizeof(path), "data/character/quilla/option_unit_%03d.bmp", static_cast<int>(i));
        gImages[i] = textures.Load(path);
    }
    gQuad = kovolib::RenderManager::Instance().CreateModel2D(12.0f, 12.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

void QuillaOptionUnit::SetUp() {
    model_ = gQuad;
    images_ = gImages;
    imageCount_ = kImageCount;
    framesPerImage_ = kFramesPerImage;
}

// The aim is measured between screen hit centres, while the knife starts at the familiar's world
// position. The default vector's angle stands in when there is no target.
void QuillaOptionUnit::FireShot() {
    auto* knife = kovolib::ObjectManager::Instance().Create<QuillaShot1Bullet>(this);
    if (!knife) return;
    const BattleUnit* target = GetTarget();
    const float a = target ? ScreenAimAngle(hitCentre_, target->GetHitCentre()) : kovolib::Vec2().Angle();
    knife->SetPosition(position_);
    // A unit vector is enough, since the knife's Fly normalizes it and applies its own speed: an
    // angle of 0 gives (1, 0, 0).
    knife->SetVelocity(std::cos(a), std::sin(a), 0.0f);
    knife->SetRotation(a);
    knife->SetScale({kShotScale, kShotScale, kShotScale});
}

}  // namespace palvo::battle
