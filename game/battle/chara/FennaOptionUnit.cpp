/*
 * Loads the familiar's pictures and quad into storage shared by the class, and SetUp points each
 * unit at them, so LoadResources has to run first. Update chooses the frame time before the base
 * class advances the animation. FireShot draws its shots from the pool that LoadResources
 * reserved.
 */
#include "game/battle/chara/FennaOptionUnit.h"

#include <cmath>
#include <cstdio>

#include "engine/scene/ObjectManager.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/chara/CharaMath.h"
#include "game/battle/chara/FennaShot1Bullet.h"

namespace palvo::battle {
namespace {

kovolib::TEX_ID gImages[FennaOptionUnit::kImageCount] = {};
kovolib::MDL_ID gQuad = 0;
constexpr uint32_t kFramesEarly = 7;
constexpr uint32_t kFramesLate = 9;
constexpr float kAlpha = 0.6f;

}  // namespace

void FennaOptionUnit::LoadResources() {
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    for (int32_t i = 0; i < kImageCount; ++i) {
        char path[64];
        std::snprintf(path, sizeof(path), "data/character/fenna/option_unit_%03d.bmp", static_cast<int>(i));
        gImages[i] = textures.Load(path);
    }
    gQuad = kovolib::RenderManager::Instance().CreateModel2D(30.0f, 60.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    kovolib::ObjectManager::Instance().Reserve<FennaShot1Bullet>(FennaShot1Bullet::kPoolSize);
}

void FennaOptionUnit::SetUp() {
    model_ = gQuad;
    images_ = gImages;
    imageCount_ = kImageCount;
    framesPerImage_ = kFramesEarly;
    drawAlpha_ = kAlpha;
}

void FennaOptionUnit::Update() {
    // Chosen before the base update so that it works with the time of the picture now showing:
    // indices 0 to 2 take 7 frames, 3 to 5 take 9.
    framesPerImage_ = imageIndex_ > 2 ? kFramesLate : kFramesEarly;
    OptionUnitBase::Update();
}

void FennaOptionUnit::FireShot() {
    kovolib::Vec2 d;
    if (const BattleUnit* target = GetTarget()) {
        // Screen y grows downward: turned over to aim in the world's plane.
        d.Set(target->GetHitCentre().x - hitCentre_.x, -(target->GetHitCentre().y - hitCentre_.y));
    }
    const float a = d.Angle();
    for (int32_t i = 0; i < 2; ++i) {
        auto* shot = kovolib::ObjectManager::Instance().Create<FennaShot1Bullet>(this);
        // When the pool runs out after the first shot, that shot still flies and the second is
        // dropped.
        if (!shot) return;
        shot->SetPosition(position_);
        // Cosine and sine give a direction of length 1 whatever the distance: a target 30 right
        // and 40 up gives (0.6, 0.8).
        shot->SetVelocity(std::cos(a), std::sin(a), 0.0f);
        shot->SetRotation(a * kRadToDeg);
    }
}

}  // namespace palvo::battle
