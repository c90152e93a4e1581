/*
 * Runs the result as a chain of states, one per update: a start that only hands on, the timed
 * release of level-up pictures, and an idle state that marks the end.
 */
#include "game/battle/ResultObject.h"

#include "engine/scene/ObjectConstants.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/LevelUpObject.h"

namespace palvo::battle {

void ResultObject::LoadResources() { kovolib::ObjectManager::Instance().Reserve<LevelUpObject>(kLevelUpPool); }

void ResultObject::Init() {
    frameCounter_ = 0;
    for (int32_t& pending : pendingLevelUps_) pending = 0;
    state_.Set(&ResultObject::Begin);
    AddFlags(kovolib::kFlagPostPass);
}

void ResultObject::Update() {
    ++frameCounter_;
    state_.Invoke(this);
}

int32_t ResultObject::GetPendingLevelUps(int32_t slot) const {
    return slot >= 0 && slot < kPartySlots ? pendingLevelUps_[slot] : 0;
}

void ResultObject::Begin() { state_.Set(&ResultObject::ReleaseLevelUps); }

void ResultObject::ReleaseLevelUps() {
    // Update raises the counter before it runs the state, so the passes fall on updates 20, 40, 60
    // and so on.
    if (frameCounter_ % kReleaseInterval != 0) return;
    bool anyPending = false;
    for (int32_t slot = 0; slot < kPartySlots; ++slot) {
        if (pendingLevelUps_[slot] <= 0) continue;
        anyPending = true;
        // Twelve pictures at most are alive at once: a picture the pool refuses waits for the next release.
        BattleUnit* unit = current::GetPartyUnit(slot);
        if (kovolib::ObjectManager::Instance().Create<LevelUpObject>(unit)) --pendingLevelUps_[slot];
    }
    // A pass that releases the last picture still counts as pending, so idle comes one pass later:
    // last picture at 40, idle at 60.
    if (!anyPending) state_.Set(&ResultObject::Idle);
}

}  // namespace palvo::battle
