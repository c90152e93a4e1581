#pragma once
// What the named enemies' attack steps share on top of the enemy base: the numbers a set-up step writes for the
// attack about to start, and the motion step that ends the attack when its motion has run out. Main thread only.
#include <cstdint>

#include "game/battle/enemy/Enemy.h"

namespace palvo::battle {

class NamedEnemy : public Enemy {
protected:
    // Damage multiplier, whole-party flag, no launch, the status bits (or a pure-status attack's STATUS_ID) and
    // their turns.
    void SetAttackNumbers(float multiplier, bool wholeParty, uint32_t status = 0, int32_t turns = 0);
    // One step of the motion; when it has run past its end the attack finishes (idle next, motion 0) and the
    // answer is true.
    bool StepAttackMotion(bool loop);
};

}  // namespace palvo::battle
