// The party member's drawing: the flat shadow, the after-image trail, the figure by its fade (with the hit
// marker while dodging slowly), the status icon, and the 2D hit centre the collision tests use.
#include <cmath>

#include "effects/BMManager.h"
#include "effects/EffectPlayer.h"
#include "engine/base/Constants.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "game/battle/party/OptionUnitBase.h"
#include "game/battle/party/Player.h"
#include "platform/RenderDevice.h"

namespace palvo::battle {
namespace {

// Draws one party member in two passes: PreDraw renders the shadow, and Draw renders the rest,
// then refreshes the hit centre and records the next trail image. Drawing also advances the
// animation: shadowFade_ and bodyFade_ move by kFadeStep per call, so a second call in the same
// frame would double the fade speed. The shadow and trail blocks each switch off depth writes for
// blending and put them and the SelectArg1 colour stage back afterwards.
constexpr float kFadeStep = 1.0f / 30.0f;
constexpr float kShadowAlpha = 0.3f;
// The top byte stays free for the alpha that Draw shifts in for each image.
constexpr uint32_t kTrailColor = 0x804040;
constexpr float kTrailCaughtUp = 0.1f;

void SetZTest(platform::RenderDevice* device, uint32_t on) {
    if (device) device->SetRenderState(platform::RS::ZEnable, on);
}

void SetZWrite(platform::RenderDevice* device, uint32_t on) {
    if (device) device->SetRenderState(platform::RS::ZWriteEnable, on);
}

void SetColorOp(platform::RenderDevice* device, uint32_t op) {
    if (device) device->SetTextureStageState(0, platform::TSS::ColorOp, op);
}

}  // namespace

void Player::PreDraw() {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    platform::RenderDevice* device = renderer.GetDevice();
    kovolib::TextureManager::Instance().SetTex(GetFrameTexId());
    float alpha = kShadowAlpha;
    // The fade value also selects the phase: at or below kFadeOutStart it is itself the opacity
    // factor and falls, from kFadeInStart up its excess is the factor and rises, and in between
    // the shadow stays at 0.3. Half a unit above kFadeInStart gives 0.15.
    if (shadowFade_ <= kFadeOutStart) {
        alpha = kShadowAlpha * shadowFade_;
        shadowFade_ -= kFadeStep;
        // Held at 0 so that a finished fade-out cannot produce a negative alpha.
        if (shadowFade_ < 0.0f) shadowFade_ = 0.0f;
    } else if (shadowFade_ >= kFadeInStart) {
        alpha = kShadowAlpha * (shadowFade_ - kFadeInStart);
        shadowFade_ += kFadeStep;
        if (shadowFade_ >= 3.0f) shadowFade_ = kFadeSteady;
    }
    // Without depth writes the shadow cannot hide what is drawn after it.
    SetZWrite(device, 0);
    SetColorOp(device, platform::TOP::Modulate);
    renderer.SetWorld3D(ShadowWorld());
    renderer.DrawModelAlpha(GetMotionModelId(), alpha);
    SetColorOp(device, platform::TOP::SelectArg1);
    SetZWrite(device, 1);
}

void Player::Draw() {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    platform::RenderDevice* device = renderer.GetDevice();
    const bool floating = GetMotion() == kMotionFloat;
    // Trail and figure must share one projection, and the hit centre below makes the same choice.
    const auto setWorld = [&](const kovolib::Matrix& m) {
        if (floating) {
            renderer.SetWorldOrtho(m);
        } else {
            renderer.SetWorld3D(m);
        }
    };

    // 1. The after-image trail, oldest first.
    SetZTest(device, 1);
    if (IsInState(&BattleUnit::StateApproach) || IsInState(&BattleUnit::StateReturnMove) || slow_ || trailVisible_) {
        SetZWrite(device, 0);
        SetColorOp(device, platform::TOP::Modulate);
        for (int32_t i = kTrailLength - 1; i >= 0; --i) {
            textures.SetTex(trailImages_[i]);
            const float grow = 1.0f + 0.05f * static_cast<float>(i);
            const kovolib::Vec3& p = trailPositions_[i];
            // Only x and y are the recorded ones. Depth follows the figure's current z, so image 0
            // lies 1 unit beyond it and image 2 lies 3.
            const kovolib::Vec3 at(p.x, p.y, GetDrawPosition().z + static_cast<float>(i) + 1.0f);
            kovolib::Matrix m = kovolib::MatrixScaling(drawScale_.x, drawScale_.y, drawScale_.z);
            if (!IsFacingLeft()) m = kovolib::MatrixMultiply(m, kovolib::MatrixRotationY(kovolib::PI));
            m = kovolib::MatrixMultiply(m, kovolib::MatrixScaling(grow, grow, 1.0f));
            m = kovolib::MatrixMultiply(m, kovolib::MatrixTranslation(at.x, at.y, at.z));
            setWorld(m);
            // Images 0 to 3 get 178, 127, 76 and 25. At index 4 the value would be negative and
            // its cast to unsigned undefined, so kTrailLength and this formula must change
            // together.
            const uint32_t alpha = static_cast<uint32_t>((0.7 - 0.2 * i) * 255.0);
            renderer.DrawModelColor(trailModels_[i], alpha << 24 | kTrailColor);
        }
        SetZWrite(device, 1);
        SetColorOp(device, platform::TOP::SelectArg1);
        // Once the move is over, this keeps the trail drawn until its oldest position has caught
        // up with the newest, instead of cutting it off at once.
        trailVisible_ = !trailPositions_[0].IsInCube(trailPositions_[kTrailLength - 1], kTrailCaughtUp);
    }

    // 2. The figure by its fade.
    textures.SetTex(GetFrameTexId());
    // Kept for step 4, which projects the hit centre through the same matrix.
    const kovolib::Matrix world = FigureWorld();
    setWorld(world);
    if (bodyFade_ <= kFadeOutStart) {
        DrawTinted(bodyFade_);
        bodyFade_ -= kFadeStep;
        // The option unit disappears only when the figure has faded out completely, and returns
        // only when the fade-in has ended.
        if (bodyFade_ <= 0.0f) {
            AddFlags(kGroupHide);
            if (OptionUnitBase* option = GetOptionUnit()) option->Hide();
        }
    } else if (bodyFade_ >= kFadeInStart) {
        DrawTinted(bodyFade_ - kFadeInStart);
        bodyFade_ += kFadeStep;
        if (bodyFade_ >= 3.0f) {
            bodyFade_ = kFadeSteady;
            if (OptionUnitBase* option = GetOptionUnit()) option->Show();
        }
    } else if (floating) {
        // Reached only at a steady fade, so no hit marker is drawn during a fade.
        renderer.DrawModelAlpha(GetMotionModelId(), 1.0f);
        kovolib::BMManager* effects = kovolib::EffectPlayer::Instance().GetManager();
        if (slow_ && hitPointEffect_ && effects) {
            effects->BeginDrawOrtho();
            effects->DrawEffect(hitPointEffect_);
            effects->EndDraw();
        }
    } else {
        DrawTinted(1.0f);
    }

    // 3. The status icon, outside the dodge.
    if (!floating) DrawStatusIcon();
    SetZTest(device, 0);

    // 4. The hit centre: the screen point of the figure's middle.
    const kovolib::Vec3 middle(0.0f, GetMotionRecord().halfHeight, 0.0f);
    SetHitCentre(floating ? renderer.ProjectOrtho(world, middle) : renderer.ProjectPerspective(world, middle));

    // 5. Every second frame the trail moves one place back and takes the figure as it is now.
    if (stateFrames_ % 2 == 0) {
        // Copying from the tail passes each entry on before it is overwritten; from the front,
        // entry 0 would fill every place.
        for (int32_t i = kTrailLength - 1; i > 0; --i) {
            trailPositions_[i] = trailPositions_[i - 1];
            trailModels_[i] = trailModels_[i - 1];
            trailImages_[i] = trailImages_[i - 1];
        }
        // Recorded even while no trail is drawn, so the next trail starts from recent positions.
        trailPositions_[0] = GetDrawPosition();
        trailModels_[0] = GetMotionModelId();
        trailImages_[0] = GetFrameTexId();
    }
}

}  // namespace palvo::battle
