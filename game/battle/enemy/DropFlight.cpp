/*
 * Builds a drop's look as a texture and quad pair, then draws that pair at the world matrix the
 * caller supplies.
 */
#include "game/battle/enemy/DropFlight.h"

#include "game/widget/WidgetDraw.h"
#include "platform/RenderDevice.h"

namespace palvo::battle {

DropLook LoadDropLook(const char* picture, float halfSize) {
    DropLook look;
    look.picture = kovolib::TextureManager::Instance().Load(picture);
    look.quad = kovolib::RenderManager::Instance().CreateModel2DBottom(halfSize, halfSize, 0.0f, 1.0f, 0.0f, 1.0f);
    return look;
}

void DrawDrop(const DropLook& look, const kovolib::Matrix& world) {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    platform::RenderDevice* device = renderer.GetDevice();
    // Without a device it leaves before the world matrix or texture is touched.
    if (!device) return;
    renderer.SetWorld3D(world);
    SetWidgetTexture(look.picture);
    device->SetRenderState(platform::RS::ZEnable, 1);
    renderer.DrawModelById(look.quad);
    // Depth testing ends at 0 whatever it was before the call.
    device->SetRenderState(platform::RS::ZEnable, 0);
}

}  // namespace palvo::battle
