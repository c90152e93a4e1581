/*
 * Decides when a boss's shot vanishes, using the caller's radius as its state: 0 means not
 * clearing yet.
 */
#include "game/battle/chara/BossShotClearing.h"

#include "game/battle/BattleMath.h"
#include "game/battle/BattleState.h"
#include "game/battle/enemy/Enemy.h"

namespace palvo::battle {

bool StepBossShotClearing(int32_t& clearRadius, const kovolib::Vec3& position, const Enemy* boss) {
    if (clearRadius != 0) {
        clearRadius += 20;
        kovolib::Vec3 hit;
        BattleState::Instance().GetLastHitPosition(hit);
        // Starting at 1, the radius goes 21, 41, 61, so a shot 50.9 away (truncated to 50)
        // vanishes at 61.
        return clearRadius >= TruncToInt(position.Distance(hit));
    }
    if (boss && boss->GetCaught() > 0) clearRadius = boss->GetCaught() >= 1000 ? 1000 : 1;
    return false;
}

}  // namespace palvo::battle
