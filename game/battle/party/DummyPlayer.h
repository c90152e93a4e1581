#pragma once
// The placeholder of a party slot without a fighting member: an empty slot, a member whose HP was 0 when the
// battle began, or a member who fell. A Player that is never drawn and never acts (its record is id 0's,
// whose attacks per turn is 0, so the controller skips it). It may hold a pending return: a fallen member with
// the revival bonus comes back after a few turns.
#include <cstdint>

#include "game/battle/party/Player.h"

namespace palvo::battle {

class DummyPlayer final : public Player {
public:
    // Points the unit's motion table and frames at the class's empty ones.
    DummyPlayer();
    // 29 empty motion records and one empty frame; freed by the release hook.
    static void LoadResources();
    static void ReleaseResources();

    void PreDraw() override {}
    void Draw() override {}
    void StateSpellAttack() override {}
    // No member pending.
    void InitCharacter() override;

    // The member of the slot returns on the fourth TryJoin from now.
    void SetPending(int32_t slot);
    // Asked for an empty party slot whenever the turn returns to the party. On the fourth call after
    // SetPending it spawns the pending slot's member (no pool reserved) with a tenth of its MaxHP (at least 1),
    // kills itself, puts the new unit into slot and answers true; otherwise false. A refused spawn keeps the
    // placeholder and answers false.
    bool TryJoin(BattleUnit*& slot);

    // The class table's hooks: the controller's pool of four placeholders, and SetPending and TryJoin asked of
    // a slot's unit, which does nothing (false) unless it is a placeholder.
    static constexpr uint32_t kPoolSize = 4;
    static void ReservePool();
    static void SetPendingOf(BattleUnit* placeholder, int32_t slot);
    static bool TryJoinOf(BattleUnit* placeholder, BattleUnit*& slot);

    int32_t GetPendingSlot() const { return pendingSlot_; }
    int32_t GetCountdown() const { return countdown_; }

private:
    int32_t pendingSlot_ = 0;
    int32_t countdown_ = -1;  // returns left before the member comes back; -1 none
};

}  // namespace palvo::battle
