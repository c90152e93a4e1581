#pragma once
// The flight of the drops inside the attack window: they fall and bounce off the ground. And how they are drawn:
// a picture standing on its bottom centre in the battle's 3D space.
#include "engine/base/Math.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"

namespace palvo::battle {

constexpr float kDropGravity = 0.4f;
constexpr float kDropDrag = 0.98f;

// On the ground or below it: back onto the ground, the fall turned into a rise of 0.8 of its speed.
inline void Bounce(kovolib::Vec3& position, kovolib::Vec3& velocity) {
    if (position.y > 0.0f) return;
    position.y = 0.0f;
    velocity.y *= -0.8f;
}

// A drop's class picture and the quad it stands on.
struct DropLook {
    kovolib::TEX_ID picture = kovolib::kFailedTexture;
    kovolib::MDL_ID quad = kovolib::kNoModel;
};
// The picture on a quad of the half size standing on its bottom centre (pool hooks).
DropLook LoadDropLook(const char* picture, float halfSize);
// The look under the camera's perspective at world, with the depth test on only for the quad.
void DrawDrop(const DropLook& look, const kovolib::Matrix& world);

}  // namespace palvo::battle
