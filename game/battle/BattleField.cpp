/*
 * Sets up a battle stage's lighting and camera values and runs the darkening behind a spell card.
 * Init reads the environment file into env_, and Update hands those values to the renderer again
 * each time it runs. The darkening is held in one number, darkeningLevel_: the Begin methods and
 * EndDarken only set where it starts, Update moves it and DrawDarkening turns it into an opacity.
 * The picture and quad it draws are shared by the stages, so LoadResources has to run before a
 * card is shown.
 */
#include "game/battle/BattleField.h"

#include <cmath>
#include <string>

#include "engine/assets/ArchiveManager.h"
#include "engine/base/SystemLog.h"
#include "engine/scene/CollisionList.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/BattleState.h"
#include "game/battle/interface/HudDraw.h"
#include "game/object/BgEnvLighting.h"
#include "platform/RenderDevice.h"

namespace palvo::battle {
namespace {

// Just above 0, because Update and DrawDarkening take exactly 0 as off and a fade started there
// would never move.
constexpr float kDarkeningStart = 0.0001f;
constexpr float kDarkeningFadeOut = 2.0f;

struct DarkeningResources {
    kovolib::TEX_ID enemyCard = kovolib::kFailedTexture;
    kovolib::MDL_ID screenQuad = kovolib::kNoModel;
};

DarkeningResources& Resources() {
    static DarkeningResources resources;
    return resources;
}

}  // namespace

void BattleField::LoadResources() {
    DarkeningResources& r = Resources();
    r.enemyCard = kovolib::TextureManager::Instance().Load("data/game/battle/bg_02b.bmp");
    r.screenQuad = kovolib::RenderManager::Instance().CreateModel2D(400.0f, 300.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

void BattleField::Init() {
    front_.Reset();
    darkeningKind_ = kPartySpell;
    darkeningLevel_ = 0.0f;
    position_.Clear();
    SetCollisionParams(0, kCollisionKeyField);
    kovolib::CollisionList::Instance().Add(this);
    // Must come before the clip planes and both Apply calls, which read env_.
    ReadEnvironment();
    CreateFront();
    if (BattleCamera* camera = BattleState::Instance().GetCamera())
        camera->SetClipPlanes(env_.nearClip, env_.farClip);
    ApplyEnvironment();
    // The particle effects are lit by these from now on; only a stage's start sets them.
    ApplyBgEnvToEffects(env_);
}

void BattleField::ReadEnvironment() {
    // The defaults go in first, so an early return below leaves a complete record.
    env_ = DefaultBgEnv();
    const std::string name = BattleState::Instance().GetBattleBGEnvFile();
    int32_t size = 0;
    const uint8_t* bytes = kovolib::ArchiveManager::Instance().GetFile(name, &size);
    // A missing file is no fault: the stage keeps the built-in values.
    if (!bytes) return;
    std::string why;
    if (!ReadBgEnvFile(bytes, static_cast<size_t>(size < 0 ? 0 : size), &env_, nullptr, &why))
        kovolib::SystemLog::Instance().Printf("BattleField::Init Error::%s: %s", name.c_str(), why.c_str());
    // A light without a direction (or a damaged one) would light nothing: the built-in direction stands in.
    const kovolib::Vec3& d = env_.lightDirection;
    const float length = d.Length();
    // Written as a negated comparison so that a NaN length is caught too; isfinite adds the
    // infinite one.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        kovolib::SystemLog::Instance().Printf("BattleField::Init Error::%s has no light direction", name.c_str());
        env_.lightDirection = DefaultBgEnv().lightDirection;
    }
}

void BattleField::ApplyEnvironment() { ApplyBgEnvToRenderer(env_); }

void BattleField::Update() {
    ApplyEnvironment();
    // Levels of exactly 0 and 1 match neither branch and hold still. From 2.0, 30 steps of 0.0333
    // lead to 1.001 and the 31st to 0.9677, which is set to 0; left as it was, it would count as
    // fading in and darken again.
    if (darkeningLevel_ > 1.0f) {
        darkeningLevel_ -= kDarkStep;
        if (darkeningLevel_ <= 1.0f) darkeningLevel_ = 0.0f;
    } else if (darkeningLevel_ > 0.0f && darkeningLevel_ < 1.0f) {
        darkeningLevel_ += kDarkStep;
        // From 0.0001, 30 steps reach 0.9991 and the 31st passes 1, so the level is pinned to
        // exactly 1, the value that holds full dark.
        if (darkeningLevel_ >= 1.0f) {
            darkeningLevel_ = 1.0f;
            if (kovolib::Object* front = front_.Get()) front->AddFlags(kGroupHide);
        }
    }
}

void BattleField::PreDraw() {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    platform::RenderDevice* device = renderer.GetDevice();
    if (device && darkeningLevel_ < 1.0f) {
        device->SetRenderState(platform::RS::ZEnable, 1);
        device->SetTextureStageState(0, platform::TSS::ColorOp, platform::TOP::SelectArg1);
        DrawScenery();
        // Set again because DrawScenery, which each stage supplies, may have changed it.
        device->SetTextureStageState(0, platform::TSS::ColorOp, platform::TOP::SelectArg1);
        device->SetRenderState(platform::RS::ZEnable, 0);
        // Nothing drawn later may be hidden behind the scenery.
        device->Clear(platform::kClearZBuffer, 0, 1.0f, 0);
        renderer.FlushBrightness();
    }
    DrawDarkening();
}

void BattleField::DrawDarkening() {
    if (darkeningLevel_ == 0.0f) return;
    const DarkeningResources& r = Resources();
    const float level = darkeningLevel_;
    // Maps both fades to one opacity: level 0.25 gives 0.25, level 1.75 gives 0.75, and exactly 1
    // gives 1.
    const float alpha = level < 1.0f ? level : level > 1.0f ? level - 1.0f : 1.0f;
    if (darkeningKind_ == kEnemySpell) {
        DrawQuadAlpha(r.enemyCard, r.screenQuad, kovolib::Matrix::Identity(), alpha);
    } else {
        // No picture: the quad's black.
        DrawQuadSilhouette(kovolib::kEmptyTexture, r.screenQuad, kovolib::Matrix::Identity(), alpha);
    }
}

void BattleField::BeginDarken() {
    darkeningKind_ = kPartySpell;
    darkeningLevel_ = kDarkeningStart;
}

void BattleField::BeginEnemySpellDarken() {
    darkeningKind_ = kEnemySpell;
    darkeningLevel_ = kDarkeningStart;
}

void BattleField::EndDarken() {
    darkeningLevel_ = kDarkeningFadeOut;
    if (kovolib::Object* front = front_.Get()) front->RemoveFlags(kGroupHide);
}

}  // namespace palvo::battle
