#pragma once
// The attack pips of the party: three per party slot, each available, used or absent by the member's attacks
// per turn and attacks used. Hidden while a member dodges, after a victory and while a spell card runs. Drawn
// in the post pass.
#include <cstdint>

#include "engine/scene/Object.h"
#include "game/battle/BattleKeys.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {

class AttackCounter final : public kovolib::Object {
public:
    static constexpr int32_t kPipsPerSlot = 3;
    enum Pip : int32_t { kAbsent = -1, kUsed = 0, kAvailable = 1 };

    AttackCounter() : Object(kKindWidget, kUpdateKeyWidget, kDrawKeyWidget) {}

    // Every pip absent, at (280, 210); post-pass flag.
    void Init() override;
    // Pip j of slot i: absent when j >= attacks per turn, available while j < attacks per turn - attacks used,
    // used otherwise. Without a battle the pips stay as they are.
    void Update() override;

    // kAbsent outside the table.
    int32_t GetPip(int32_t slot, int32_t pip) const;

private:
    int32_t pips_[kPartySlots][kPipsPerSlot] = {};
};

}  // namespace palvo::battle
