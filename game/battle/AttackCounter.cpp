/*
 * Refreshes the pip table every frame from the party units' attack counts, so that readers only
 * look up finished values.
 */
#include "game/battle/AttackCounter.h"

#include "engine/scene/ObjectConstants.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleUnit.h"

namespace palvo::battle {

void AttackCounter::Init() {
    // The zero the array starts with would read as kUsed, so absence must be written explicitly.
    for (auto& slot : pips_)
        for (int32_t& pip : slot) pip = kAbsent;
    SetPosition(280.0f, 210.0f, 0.0f);
    AddFlags(kovolib::kFlagPostPass);
}

void AttackCounter::Update() {
    for (int32_t i = 0; i < kPartySlots; ++i) {
        const BattleUnit* unit = current::GetPartyUnit(i);
        if (!unit) continue;
        const int32_t n = unit->GetStatusRecord().attacksPerTurn;
        const int32_t u = unit->GetAttacksUsed();
        // With n = 2 and u = 1, pip 0 is available, pip 1 used and pip 2 absent.
        for (int32_t j = 0; j < kPipsPerSlot; ++j) pips_[i][j] = j >= n ? kAbsent : j < n - u ? kAvailable : kUsed;
    }
}

int32_t AttackCounter::GetPip(int32_t slot, int32_t pip) const {
    if (slot < 0 || slot >= kPartySlots || pip < 0 || pip >= kPipsPerSlot) return kAbsent;
    return pips_[slot][pip];
}

}  // namespace palvo::battle
