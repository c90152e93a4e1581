/*
 * Draws a boss's bit as a textured quad in the 3D scene and takes its hit centre from that same
 * drawing, so the bit can be hit where it was last drawn.
 */
#include "game/battle/chara/BossBit.h"

#include "game/object/GameObjectKeys.h"
#include "platform/RenderDevice.h"

namespace palvo::battle {

BossBit::BossBit() : Object(kKindOptionUnit, kUpdateKeyEnemyOption, kDrawKeyEffect) {}

void BossBit::InitBit(kovolib::TEX_ID image, kovolib::MDL_ID quad) {
    age_ = 0;
    image_ = image;
    model_ = quad;
    // Keeps a new bit out of reach while it has no projected position yet.
    hitCentre_ = kovolib::Vec2(1000.0f, 1000.0f);
}

void BossBit::Draw() {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    platform::RenderDevice* device = renderer.GetDevice();
    kovolib::TextureManager::Instance().SetTex(image_);
    const kovolib::Matrix world = kovolib::MatrixTranslation(position_.x, position_.y, position_.z);
    renderer.SetWorld3D(world);
    if (device) device->SetRenderState(platform::RS::ZEnable, 1);
    renderer.DrawModelById(model_);
    // Depth testing is switched off again so that it applies to this quad alone.
    if (device) device->SetRenderState(platform::RS::ZEnable, 0);
    hitCentre_ = renderer.ProjectPerspective(world, kovolib::Vec3());
}

}  // namespace palvo::battle
