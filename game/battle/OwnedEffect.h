#pragma once
// An effect a battle object owns outright (made with EffectPlayer::CreateUnmanaged, so it is in none of the
// player's lists): the owner steps it, draws it and destroys it itself. Each function does nothing for a null
// effect. Main thread only.

#include "engine/base/Math.h"

namespace kovolib {
class BMEffect;
}

namespace palvo::battle {

// Destroys the effect through the effect manager (when there is one) and nulls the pointer.
void DestroyOwnedEffect(kovolib::BMEffect*& effect);
// One frame of the effect, unless it has nothing left to play.
void StepOwnedEffect(kovolib::BMEffect* effect);
// The effect drawn alone inside the manager's draw bracket (nothing without a manager).
void DrawOwnedEffect(kovolib::BMEffect* effect);
// The effect of a shot pointed along its flight: scaled, turned about y by the ground direction of the velocity
// (the angle of (x, -z)), about z by its climb (the angle of (x, y)), then moved to the position.
void AlignOwnedEffect(kovolib::BMEffect* effect, const kovolib::Vec3& scale, const kovolib::Vec3& velocity,
                      const kovolib::Vec3& position);

}  // namespace palvo::battle
