// The party store's spawners of battle units. Declared with PartyData (game/data), defined here: the data
// library knows nothing of the battle, and the classes come from the battle's class table.
#include "engine/base/SystemLog.h"
#include "game/battle/BattleClassTable.h"
#include "game/battle/BattleUnit.h"
#include "game/data/PartyData.h"

namespace palvo {
namespace {

// The row's unit with record and data set and the row's after-set-data hook run; null when the pool refuses.
battle::BattleUnit* CreateWithData(const battle::BattleClassRow& row, bool reserveOne, const StatusRecord& record,
                                   const CharacterData& data) {
    battle::BattleUnit* unit = row.create(reserveOne);
    if (!unit) return nullptr;
    unit->SetData(record, data);
    if (row.afterSetData) row.afterSetData(unit);
    return unit;
}

void LogNoClass(const char* method, CHARA_ID id) {
    kovolib::SystemLog::Instance().Printf("###Error::PartyData::%s CHARA_ID %d has no battle class", method,
                                          static_cast<int>(id));
}

}  // namespace

battle::BattleUnit* PartyData::SpawnPartyUnit(int32_t slot, bool reserve) {
    if (slot < 0 || slot >= kPartySlotCount) {
        kovolib::SystemLog::Instance().Printf("###Error::PartyData::SpawnPartyUnit slot %d", static_cast<int>(slot));
        return nullptr;
    }
    CHARA_ID id = slots_[slot];
    if (id < chara::SYSTEM || id > kLastPartyId) {
        LogNoClass("SpawnPartyUnit", id);
        return nullptr;
    }
    if (records_[id].hp == 0) id = chara::SYSTEM;
    const battle::BattleClassRow& row = battle::BattleClassTable::Instance().GetRow(id);
    if (!row.create) {
        LogNoClass("SpawnPartyUnit", id);
        return nullptr;
    }
    // The placeholders' pool is the controller's (four of them); a member's class has a pool of its own.
    return CreateWithData(row, reserve && IsPartyId(id), records_[id], data_[id]);
}

battle::BattleUnit* PartyData::SpawnEnemy(CHARA_ID id, int32_t level) {
    if (id < kFirstEnemyId || id > kLastEnemyId) {
        LogNoClass("SpawnEnemy", id);
        return nullptr;
    }
    const battle::BattleClassRow& row = battle::BattleClassTable::Instance().GetRow(id);
    if (!row.create) {
        LogNoClass("SpawnEnemy", id);
        return nullptr;
    }
    // The level's stats go into the id's record (the unit takes a copy). A stat file that did not load has been
    // reported; the enemy then fights with the record as it stands. An empty slot's placeholder comes at level 0,
    // which no stat file has a row for: it stands with its record as it is, and nothing is reported.
    if (id != chara::ENEMY_NONE || level >= 1) LoadStatFile(id, level);
    return CreateWithData(row, GetBattleClass(id) == BattleClass::Own, records_[id], data_[id]);
}

battle::BattleUnit* PartyData::SpawnDummyPlayer(battle::BattleUnit* fallen, int32_t slot) {
    const battle::BattleClassTable& table = battle::BattleClassTable::Instance();
    const battle::BattleClassRow& row = table.GetRow(chara::SYSTEM);
    if (!row.create) {
        LogNoClass("SpawnDummyPlayer", chara::SYSTEM);
        return nullptr;
    }
    battle::BattleUnit* unit = CreateWithData(row, false, records_[chara::SYSTEM], data_[chara::SYSTEM]);
    if (unit && fallen && fallen->GetStatusRecord().GetBonus(kBonusRevival) > 0.0f && table.setPending)
        table.setPending(unit, slot);
    return unit;
}

}  // namespace palvo
