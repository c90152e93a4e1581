/*
 * Keeps the function pointers that create each battle class in one static table, indexed directly
 * by CHARA_ID and empty until someone fills it; a bad id is logged when written and answered with
 * an empty row when read.
 */
#include "game/battle/BattleClassTable.h"

#include "engine/base/SystemLog.h"

namespace palvo::battle {

BattleClassTable& BattleClassTable::Instance() {
    static BattleClassTable table;
    return table;
}

void BattleClassTable::Clear() {
    for (BattleClassRow& row : rows_) row = BattleClassRow();
    reservePartySlotPools = nullptr;
    reserveEnemySlotPools = nullptr;
    reserveSharedShotPools = nullptr;
    setPending = nullptr;
    tryJoin = nullptr;
}

void BattleClassTable::SetRow(CHARA_ID id, const BattleClassRow& row) {
    // kRowCount is 33 + 1 = 34, so id 33 is the last one accepted and 34 is refused.
    if (id < 0 || id >= kRowCount) {
        kovolib::SystemLog::Instance().Printf("###Error::BattleClassTable::SetRow CHARA_ID %d has no battle class",
                                              static_cast<int>(id));
        return;
    }
    rows_[id] = row;
}

const BattleClassRow& BattleClassTable::GetRow(CHARA_ID id) const {
    static const BattleClassRow kNone;
    // The reference stays valid for the whole run, but a later Clear or SetRow changes what it
    // shows.
    return id >= 0 && id < kRowCount ? rows_[id] : kNone;
}

}  // namespace palvo::battle
