/*
 * Writes the numbers of an enemy's next attack and steps its motion, passing to
 * StateAttackFinished on the step that reports the motion's end.
 */
#include "game/battle/chara/NamedEnemy.h"

namespace palvo::battle {

void NamedEnemy::SetAttackNumbers(float multiplier, bool wholeParty, uint32_t status, int32_t turns) {
    damageMultiplier_ = multiplier;
    wholePartyAttack_ = wholeParty;
    launch_ = 0;
    statusBits_ = status;
    statusTurns_ = turns;
}

bool NamedEnemy::StepAttackMotion(bool loop) {
    if (StepMotion(loop) != kStepMotionEnd) return false;
    ChangeState(&BattleUnit::StateAttackFinished, kMotionIdle);
    return true;
}

}  // namespace palvo::battle
