/*
 * Judges the end of a card from its frame count and the currently targeted party slot; a missing
 * unit ends it too.
 */
#include "game/battle/chara/SpellCardEnd.h"

#include "game/battle/BattleBoard.h"
#include "game/battle/BattleUnit.h"

namespace palvo::battle {

bool IsSpellCardOver(int32_t stateFrames) {
    const BattleUnit* dodging = current::GetPartyUnit(current::GetTargetedMember());
    return stateFrames >= kSpellCardFrames || !dodging || dodging->IsEmptySlot();
}

}  // namespace palvo::battle
