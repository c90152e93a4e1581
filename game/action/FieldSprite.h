#pragma once
// How the field draws its animated characters (the heroine, field enemies, non-player characters): the current
// frame's picture on the motion's quad at the draw position, turned half a circle when facing right (the
// artwork faces left), once with the depth test and once over everything; the shadow at a chosen depth; the
// screen point the hit tests and screen transitions use.
#include "engine/base/Math.h"
#include "game/object/Unit.h"

namespace palvo::action {

// Translation to the draw position (depth z), turned by pi about the vertical axis when facing right.
kovolib::Matrix FieldSpriteWorld(const Unit& unit, float z);
// Nothing without a device or a model.
void DrawFieldSprite(Unit& unit, float alpha);
void DrawFieldSpriteShadow(const Unit& unit, float z);
// The draw position raised by the motion's half height, projected with the perspective camera.
kovolib::Vec2 FieldSpriteScreenPoint(const Unit& unit);

}  // namespace palvo::action
