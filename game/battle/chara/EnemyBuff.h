#pragma once
// The pure-status attack of the enemies that buff a fellow enemy instead of hurting the party: the choice of the
// enemy to buff, and the cast across the frames of the attack (the status once, its label, its effect, then the
// closing frames once the effect has had its time). Main thread only.
#include <cstdint>

#include "effects/BMEffect.h"
#include "game/data/EffectId.h"
#include "game/data/StatusId.h"

namespace palvo::battle {

class BattleUnit;
class Enemy;

// Up to ten draws of an enemy slot (RandomInt(4)): the first that holds an enemy (not a slot filler) whose counter
// of the status is 0 becomes the caster's target. Its slot, or -1 when all ten draws fail (the target is then left
// as it was). The caster may draw itself.
int32_t ChooseBuffTarget(Enemy& caster, STATUS_ID status);

class BuffCast {
public:
    static constexpr int32_t kHoldFrames = 110;

    // Nothing cast yet: the set-up of every buff attack.
    void Reset();
    // A fire event of the attack: the first one gives the target the status for the turns (a status label marked
    // good over it when the status takes hold) and plays the effect at its position; later ones do nothing. An
    // effect that could not be made counts as played, so the attack still closes (a cast waiting for an effect
    // that never comes would loop the motion for ever).
    void Cast(BattleUnit* target, STATUS_ID status, int32_t turns, EFFECT_ID effect);
    // After the frame's events: true once, in the first frame after the cast whose state frames have reached 110;
    // the caller then skips to its closing frames. The effect is forgotten (it plays out by itself).
    bool ReadyToClose(int32_t stateFrames);

    bool IsCast() const { return phase_ != Phase::None; }
    const kovolib::BMEffectHandle& effect() const { return effect_; }

private:
    enum class Phase { None, Cast, Closing };
    Phase phase_ = Phase::None;
    kovolib::BMEffectHandle effect_;
};

}  // namespace palvo::battle
