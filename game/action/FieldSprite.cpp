/*
 * Draws a unit's current frame on its motion's model and works out where that model stands in the
 * world and on the screen. The sprite, its shadow and the screen point share one world matrix
 * builder, so they agree on place and facing.
 */
#include "game/action/FieldSprite.h"

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "platform/RenderDevice.h"

namespace palvo::action {
namespace {

constexpr float kPi = 3.14159265f;

bool HasModel(const Unit& unit) {
    const kovolib::MDL_ID model = unit.GetMotionRecord().model;
    // An id of 0 counts as no model too.
    return model != kovolib::kNoModel && model != 0;
}

}  // namespace

kovolib::Matrix FieldSpriteWorld(const Unit& unit, float z) {
    const kovolib::Vec3& d = unit.GetDrawPosition();
    const kovolib::Matrix at = kovolib::MatrixTranslation(d.x, d.y, z);
    // The turn comes before the move, so the quad spins about its own axis; the other way round, a
    // unit at x = 100 would land at x = -100.
    return unit.IsFacingLeft() ? at : kovolib::MatrixMultiply(kovolib::MatrixRotationY(kPi), at);
}

void DrawFieldSprite(Unit& unit, float alpha) {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    platform::RenderDevice* device = renderer.GetDevice();
    if (!device || !HasModel(unit)) return;
    kovolib::TextureManager::Instance().SetTex(unit.GetFrameTexId());
    renderer.SetWorld3D(FieldSpriteWorld(unit, unit.GetDrawPosition().z));
    device->SetRenderState(platform::RS::ZEnable, 1);
    unit.DrawTinted(alpha);
    // The second pass ignores depth, so the figure also shows where the first pass was hidden
    // behind scenery.
    device->SetRenderState(platform::RS::ZEnable, 0);
    unit.DrawTinted(alpha);
}

void DrawFieldSpriteShadow(const Unit& unit, float z) {
    if (!HasModel(unit)) return;
    // The caster reads its own texture's alpha and world matrix: whatever the draw before it left set (the
    // last wall's) would otherwise cast in its place.
    kovolib::TextureManager::Instance().SetTex(unit.GetFrameTexId());
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    renderer.SetWorld3D(FieldSpriteWorld(unit, z));
    renderer.DrawShadowCaster(unit.GetMotionRecord().model);
}

kovolib::Vec2 FieldSpriteScreenPoint(const Unit& unit) {
    // Needs no model, so a unit without a picture still gets a point to be touched at.
    return kovolib::RenderManager::Instance().ProjectPerspective(
        FieldSpriteWorld(unit, unit.GetDrawPosition().z), kovolib::Vec3(0.0f, unit.GetMotionRecord().halfHeight, 0.0f));
}

}  // namespace palvo::action
