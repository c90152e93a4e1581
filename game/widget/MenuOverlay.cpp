/*
 * Supplies what menus put between themselves and the scene: a dark picture, the texture filter and
 * a pause. ScreenShade must be loaded before it is drawn. The filter and the pause both last until
 * they are undone, so each caller has to pair its calls.
 */
#include "game/widget/MenuOverlay.h"

#include "effects/EffectPlayer.h"
#include "engine/scene/ObjectManager.h"
#include "game/object/GameObjectKeys.h"
#include "game/widget/WidgetDraw.h"
#include "platform/RenderDevice.h"

namespace palvo {
namespace {

// Pause and resume share these bounds, so what one flags the other clears.
constexpr uint32_t kPausedKeyLow = 10;
constexpr uint32_t kPausedKeyHigh = 20000;
constexpr uint32_t kPausedGroupLow = 100;
constexpr uint32_t kPausedGroupHigh = 900000;

}  // namespace

void ScreenShade::Load() {
    picture = kovolib::TextureManager::Instance().Load("data/system/fade.bmp");
    // The sizes are half extents: 400 by 300 covers the 800 by 600 screen.
    quad = kovolib::RenderManager::Instance().CreateModel2D(400.0f, 300.0f, 0.0f, 0.75f, 0.0f, 1.0f);
}

void ScreenShade::Draw(float alpha) const {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    // Replaces the transform left by the previous 2D draw, which would otherwise shift the shade.
    renderer.SetWorld2D(kovolib::Matrix::Identity());
    SetWidgetTexture(picture);
    renderer.DrawModelAlpha(quad, alpha);
}

void SetPointSampling(bool point) {
    platform::RenderDevice* device = kovolib::RenderManager::Instance().GetDevice();
    if (!device) return;
    const uint32_t filter = point ? platform::TFilter::Point : platform::TFilter::Linear;
    device->SetSamplerState(0, platform::SS::MagFilter, filter);
    device->SetSamplerState(0, platform::SS::MinFilter, filter);
}

void PauseSceneBehindMenu() {
    kovolib::ObjectManager::Instance().AddFlagsInRange(kPausedKeyLow, kPausedKeyHigh, kGroupMenuPause, true);
    // Effects are flagged separately, by group, through their own player.
    kovolib::EffectPlayer::Instance().SetFlagsByGroup(kPausedGroupLow, kPausedGroupHigh, kGroupMenuPause);
}

void ResumeSceneBehindMenu() {
    kovolib::ObjectManager::Instance().RemoveFlagsInRange(kPausedKeyLow, kPausedKeyHigh, kGroupMenuPause, true);
    kovolib::EffectPlayer::Instance().ClearFlagsByGroup(kPausedGroupLow, kPausedGroupHigh, kGroupMenuPause);
}

}  // namespace palvo
