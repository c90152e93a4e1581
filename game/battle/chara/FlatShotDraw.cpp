/*
 * Draws one quad and hands back where its origin lands on screen, using the same world matrix for
 * both so that the hit centre matches the picture.
 */
#include "game/battle/chara/FlatShotDraw.h"

#include "platform/RenderDevice.h"

namespace palvo::battle {

kovolib::Vec2 DrawFlatShot(kovolib::TEX_ID image, kovolib::MDL_ID model, const kovolib::Matrix& world, float alpha) {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    platform::RenderDevice* device = renderer.GetDevice();
    kovolib::TextureManager::Instance().SetTex(image);
    renderer.SetWorldOrtho(world);
    if (device) device->SetRenderState(platform::RS::ZEnable, 1);
    // An alpha of 0 still takes the blended draw; only a negative value, the default, skips it.
    if (alpha >= 0.0f) {
        renderer.DrawModelAlpha(model, alpha);
    } else {
        renderer.DrawModelById(model);
    }
    if (device) device->SetRenderState(platform::RS::ZEnable, 0);
    return renderer.ProjectOrtho(world, kovolib::Vec3());
}

}  // namespace palvo::battle
