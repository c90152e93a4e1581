/*
 * Draws a shot over three copies of itself, taken from a short history of places and turns. Draw
 * both reads that history and shifts it, so the trail advances with draw calls, while the subclass
 * hooks supply the look of the copies. It also leaves the hit centre behind for the shot.
 */
#include "game/battle/chara/TrailShot.h"

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "game/battle/chara/CharaMath.h"
#include "game/object/GameObjectKeys.h"
#include "platform/RenderDevice.h"

namespace palvo::battle {
namespace {

void SetRenderState(platform::RenderDevice* device, platform::RS::Type state, uint32_t value) {
    if (device) device->SetRenderState(state, value);
}

void SetColorOp(platform::RenderDevice* device, uint32_t op) {
    if (device) device->SetTextureStageState(0, platform::TSS::ColorOp, op);
}

}  // namespace

TrailShot::TrailShot() : BulletBase(kKindPlayerBullet, kUpdateKeyPlayerBullet, kDrawKeyPlayerBullet) {}

void TrailShot::ResetTrail() {
    for (int32_t i = 0; i < kTrailLength; ++i) {
        trailPositions_[i] = position_;
        trailAngles_[i] = 0.0f;
    }
}

kovolib::Matrix TrailShot::TrailWorld(int32_t i) const {
    const kovolib::Vec3& p = trailPositions_[i];
    // Depth comes from the shot's current z, not the recorded one: copies 0, 1 and 2 sit at z plus
    // 1, 2 and 3.
    return ScaleTurnMove(TrailScale(i), TrailTurn(i), {p.x, p.y, position_.z + static_cast<float>(i) + 1.0f});
}

void TrailShot::Draw() {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    platform::RenderDevice* device = renderer.GetDevice();
    kovolib::TextureManager::Instance().SetTex(image_);
    SetColorOp(device, platform::TOP::Modulate);
    SetRenderState(device, platform::RS::AlphaTestEnable, 0);
    if (AdditiveTrail()) SetRenderState(device, platform::RS::SrcBlend, platform::Blend::One);
    for (int32_t i = kTrailLength - 1; i >= 0; --i) {
        // On ages 0 and 1 the entry is refilled just before it is drawn, so no older place shows.
        if (age_ <= 1) {
            trailPositions_[i] = position_;
            trailAngles_[i] = rotation_;
        }
        renderer.SetWorldOrtho(TrailWorld(i));
        renderer.DrawModelColor(model_, TrailColour(i));
    }
    SetColorOp(device, platform::TOP::SelectArg1);
    if (AdditiveTrail()) SetRenderState(device, platform::RS::SrcBlend, platform::Blend::SrcAlpha);
    const kovolib::Matrix world = ShotWorld();
    renderer.SetWorldOrtho(world);
    renderer.DrawModelById(model_);
    SetRenderState(device, platform::RS::AlphaTestEnable, 1);
    hitCentre_ = renderer.ProjectOrtho(world, kovolib::Vec3());
    if (age_ % 2 == 0) {
        // Runs downward, since going upward would copy entry 0 into all three. With one draw per
        // age, age 8 shows the places of ages 6, 4 and 2, and only then stores its own.
        for (int32_t i = kTrailLength - 1; i > 0; --i) {
            trailPositions_[i] = trailPositions_[i - 1];
            trailAngles_[i] = trailAngles_[i - 1];
        }
        trailPositions_[0] = position_;
        trailAngles_[0] = rotation_;
    }
}

}  // namespace palvo::battle
