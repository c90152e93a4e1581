#pragma once
// The flight of the drops inside the attack window: they fall and bounce off the ground.
#include "engine/base/Math.h"

namespace palvo::battle {

constexpr float kDropGravity = 0.4f;
constexpr float kDropDrag = 0.98f;

// On the ground or below it: back onto the ground, the fall turned into a rise of 0.8 of its speed.
inline void Bounce(kovolib::Vec3& position, kovolib::Vec3& velocity) {
    if (position.y > 0.0f) return;
    position.y = 0.0f;
    velocity.y *= -0.8f;
}

}  // namespace palvo::battle
