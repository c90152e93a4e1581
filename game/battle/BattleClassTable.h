#pragma once
// The battle's classes by CHARA_ID, filled when the battle scene starts. The controller and the spawners reach
// the concrete unit classes only through this table, so that they are built and tested before those classes
// exist, tests put their own unit classes into any id, and a character class is added with one line in
// BattleClassList.cpp. One instance (Instance); main thread only.
#include <cstdint>

#include "engine/scene/ObjectManager.h"
#include "game/data/CharaId.h"

namespace palvo::battle {

class BattleUnit;

struct BattleClassRow {
    // A unit of the id's class with its Init done and SetData not yet, reserving the class's pool of one first
    // when reserveOne is set; null when the pool refuses.
    BattleUnit* (*create)(bool reserveOne) = nullptr;
    // Run by the enemy spawner after SetData (the general enemy loads its kind's motions); may be null.
    void (*afterSetData)(BattleUnit* unit) = nullptr;
};

class BattleClassTable {
public:
    // Rows for the ids that fight: 0 the empty party slot, 1..8 the party, 9 the empty enemy slot, 10..33 the
    // enemies.
    static constexpr int32_t kRowCount = kLastEnemyId + 1;

    static BattleClassTable& Instance();

    // Every row and hook empty (the scene's start before the list is registered; tests).
    void Clear();
    // Ids outside 0..33 are refused with a log line.
    void SetRow(CHARA_ID id, const BattleClassRow& row);
    // The id's row; an empty row outside 0..33.
    const BattleClassRow& GetRow(CHARA_ID id) const;

    // The hooks of the classes the controller reserves in bulk or asks by name; null until those classes exist.
    void (*reservePartySlotPools)() = nullptr;  // the party placeholders (4)
    void (*reserveEnemySlotPools)() = nullptr;  // the enemy placeholders and the general enemies (4 each)
    void (*reserveSharedShotPools)() = nullptr; // the enemies' common bullet (300)
    // The party placeholder's pending return of a fallen member, and its join.
    void (*setPending)(BattleUnit* placeholder, int32_t slot) = nullptr;
    bool (*tryJoin)(BattleUnit* placeholder, BattleUnit*& slotUnit) = nullptr;

private:
    BattleClassTable() = default;
    BattleClassTable(const BattleClassTable&) = delete;
    BattleClassTable& operator=(const BattleClassTable&) = delete;

    BattleClassRow rows_[kRowCount];
};

// The create function of a row: T's pool (one reserved first when asked), T's Init; null when refused.
template <class T>
BattleUnit* CreateUnitOf(bool reserveOne) {
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    if (reserveOne) objects.Reserve<T>(1);
    return objects.Create<T>(nullptr);
}

// Fills the table with every battle class of the game (BattleClassList.cpp, one line per class). The battle
// scene's start calls it before it creates its root; tests fill the table themselves.
void RegisterBattleClasses();

}  // namespace palvo::battle
