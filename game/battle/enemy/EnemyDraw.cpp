// The enemy on screen: its figure (mirrored to face the party unless it faces left) by its body fade, the status
// icon, the 2D hit centre the collision tests use, and its shadow laid flat on the ground.
#include "engine/base/Constants.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "game/battle/enemy/Enemy.h"
#include "game/battle/enemy/FigureFade.h"
#include "platform/RenderDevice.h"

namespace palvo::battle {
namespace {

constexpr float kShadowAlpha = 0.3f;

}  // namespace

void Enemy::Draw() {
    kovolib::TextureManager::Instance().SetTex(GetFrameTexId());
    const kovolib::Vec3& at = GetDrawPosition();
    kovolib::Matrix world = kovolib::MatrixScaling(drawScale_.x, drawScale_.y, drawScale_.z);
    // The half turn comes after the scaling and before the translation, so the figure mirrors
    // about its own origin and stays at its draw position.
    if (!IsFacingLeft()) world = kovolib::MatrixMultiply(world, kovolib::MatrixRotationY(kovolib::PI));
    world = kovolib::MatrixMultiply(world, kovolib::MatrixTranslation(at.x, at.y, at.z));
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    platform::RenderDevice* device = renderer.GetDevice();
    if (device) device->SetRenderState(platform::RS::ZEnable, 1);
    renderer.SetWorld3D(world);

    // Taken before StepFigureFade is called, so the choice of draw path rests on the fade as it
    // stood on entry.
    const bool steady = bodyFade_ > kFadeOutStart && bodyFade_ < kFadeInStart;
    const float alpha = StepFigureFade(bodyFade_, false);
    if (steady && GetMotion() == kMotionFloat) {
        renderer.DrawModelAlpha(GetMotionModelId(), 1.0f);
    } else {
        DrawTinted(alpha);
    }
    // A figure that entered this frame steady is not hidden until a later draw.
    if (!steady && bodyFade_ <= 0.0f) AddFlags(kGroupHide);

    if (GetMotion() != kMotionFloat) DrawStatusIcon();
    if (device) device->SetRenderState(platform::RS::ZEnable, 0);
    // The same world matrix as the figure, so the hit centre follows its scale: a half height of
    // 50 at a y scale of 1.2 puts it 60 above the draw position.
    SetHitCentre(renderer.ProjectPerspective(world, kovolib::Vec3(0.0f, GetMotionRecord().halfHeight, 0.0f)));
}

void Enemy::PreDraw() {
    kovolib::TextureManager::Instance().SetTex(GetFrameTexId());
    const kovolib::Vec3& at = GetDrawPosition();
    kovolib::Matrix world = kovolib::MatrixScaling(drawScale_.x, drawScale_.y, drawScale_.z);
    if (IsFacingLeft()) {
        world = kovolib::MatrixMultiply(world, kovolib::MatrixRotationX(-kovolib::HALF_PI));
    } else {
        // The half turn about Y reverses z as well as x, so the quarter turn is opposite to the
        // left-facing one: both shadows fall to the same side in depth and only x is mirrored.
        world = kovolib::MatrixMultiply(world, kovolib::MatrixRotationX(kovolib::HALF_PI));
        world = kovolib::MatrixMultiply(world, kovolib::MatrixRotationY(kovolib::PI));
    }
    // Height 0 instead of at.y keeps the shadow on the ground while the enemy is in the air.
    world = kovolib::MatrixMultiply(world, kovolib::MatrixTranslation(at.x, 0.0f, at.z));
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    platform::RenderDevice* device = renderer.GetDevice();
    if (device) {
        // Without depth writes the flat shadow cannot hide what is drawn after it.
        device->SetRenderState(platform::RS::ZWriteEnable, 0);
        device->SetTextureStageState(0, platform::TSS::ColorOp, platform::TOP::Modulate);
    }
    renderer.SetWorld3D(world);
    // The two factors multiply: a fade result of 0.5 gives an alpha of 0.15.
    renderer.DrawModelAlpha(GetMotionModelId(), kShadowAlpha * StepFigureFade(shadowFade_, true));
    if (device) {
        device->SetTextureStageState(0, platform::TSS::ColorOp, platform::TOP::SelectArg1);
        device->SetRenderState(platform::RS::ZWriteEnable, 1);
    }
}

}  // namespace palvo::battle
