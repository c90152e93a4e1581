/*
 * Keeps the one shared player state and guards the enemy slots, where a bad slot number is logged
 * on a write and answered with -1 or 0 on a read.
 */
#include "game/data/PlayerState.h"

#include "engine/base/SystemLog.h"

namespace palvo {

PlayerState& PlayerState::Instance() {
    static PlayerState state;
    return state;
}

void PlayerState::Reset() {
    // Kept aside because the assignment of a fresh state would set the entry position to -1.
    const int32_t entry = entryPosition_;
    *this = PlayerState();
    entryPosition_ = entry;
}

void PlayerState::SetEnemy(int32_t id, int32_t level, int32_t slot) {
    if (slot < 0 || slot >= kEnemySlotCount) {
        kovolib::SystemLog::Instance().Printf("PlayerState::SetEnemy Error::enemy slot %d", slot);
        return;
    }
    enemyIds_[slot] = id;
    enemyLevels_[slot] = level;
}

int32_t PlayerState::GetEnemyId(int32_t slot) const {
    return slot >= 0 && slot < kEnemySlotCount ? enemyIds_[slot] : -1;
}

int32_t PlayerState::GetEnemyLevel(int32_t slot) const {
    return slot >= 0 && slot < kEnemySlotCount ? enemyLevels_[slot] : 0;
}

}  // namespace palvo
