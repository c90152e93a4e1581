/*
 * Adds the battle's spell bonus to the score in Init, keeps the amount, and removes itself after a
 * fixed number of updates.
 */
#include "game/battle/SpellBonus.h"

#include "engine/scene/ObjectConstants.h"
#include "game/battle/BattleState.h"

namespace palvo::battle {

void SpellBonus::Init() {
    BattleState& state = BattleState::Instance();
    bonus_ = state.GetSpellBonus();
    state.AddScore(bonus_);
    SetPosition(-200.0f, 160.0f, 0.0f);
    frameCounter_ = 0;
    AddFlags(kovolib::kFlagPostPass);
}

void SpellBonus::Update() {
    if (++frameCounter_ >= kShowUpdates) Kill();
}

}  // namespace palvo::battle
