#pragma once
// An effect a battle object owns outright (made with EffectPlayer::CreateUnmanaged, so it is in none of the
// player's lists): the owner steps it, draws it and destroys it itself. Each function does nothing for a null
// effect. Main thread only.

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

}  // namespace palvo::battle
