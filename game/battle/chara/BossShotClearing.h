#pragma once
// How a boss's spell shots clear themselves, run by each such shot every frame after it has moved. A shot whose
// clear radius is set widens it by 20 a frame and vanishes (no hit effect) once the radius reaches its distance
// (truncated) from the battle's last hit point; otherwise it starts clearing when its boss holds its card: at
// radius 1000 when the card has ended (pause 1000 or more), so every shot within 1020 of the hit point vanishes on
// the next frame, and at radius 1 when the dodging member was just hit, so the shots already in the air vanish in
// a ring growing from the hit point while those fired after the pause stay.
#include <cstdint>

#include "engine/base/Math.h"

namespace palvo::battle {

class Enemy;

// True when the shot is to vanish now. boss may be null (it has left): the radius then only grows.
bool StepBossShotClearing(int32_t& clearRadius, const kovolib::Vec3& position, const Enemy* boss);

}  // namespace palvo::battle
