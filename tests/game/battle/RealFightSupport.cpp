/*
 * Prepares and tears down fights that run on the real battle controller. SetUp starts the scene
 * and resets the shared singletons, JoinParty then fills the party, and StartBattle describes the
 * encounter in PlayerState before creating the controller. Nearly all of this state lives in
 * singletons that outlast a single test, so ReleaseScene resets or empties several of them again.
 */
#include "tests/game/battle/RealFightSupport.h"

#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "engine/scene/CollisionList.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/BattleClassTable.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleState.h"
#include "game/data/ItemDatabase.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/object/Fade.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {

void RealFight::SetUp() {
    ASSERT_NO_FATAL_FAILURE(StartScene("battle characters fight"));
    drawInterval = kSparseDrawInterval;
    kovolib::CollisionList::Instance().Reset();
    kovolib::ObjectManager::Instance().AddUpdateMask(kUpdateMaskBattle);
    kovolib::SeedAllRandom(1);
    BattleState::Instance().Reset();
    BattleState::Instance().ClearObjects();
    PartyData& party = PartyData::Instance();
    party.Initialize();
    party.NewGame();
    RegisterBattleClasses();
    kovolib::ObjectManager::Instance().Reserve<Fade>(2);
    input = std::make_unique<battletest::BattleInput>();
}

void RealFight::ReleaseScene() {
    input.reset();
    BattleClassTable::Instance().Clear();
    ItemDatabase::Instance().Release();
    BattleState::Instance().ClearObjects();
    BattleState::Instance().Reset();
    BattleState::Instance().SetBattleBGEnvFile("");
    PlayerState::Instance().Reset();
}

void RealFight::JoinParty(std::span<const Joiner> members) {
    PartyData& party = PartyData::Instance();
    for (int32_t slot = 0; slot < kPartySlots; ++slot) party.SetPartySlot(slot, 0);
    int32_t slot = 0;
    for (const Joiner& m : members) {
        party.SetPartySlot(slot++, m.id);
        // A failed load returns from this function only: later members and the item tables are
        // skipped, while the caller runs on unless it checks for the failure.
        ASSERT_TRUE(party.LoadStatFile(m.id, 30));
        StatusRecord& r = party.GetStatusRecord(m.id);
        r.hp = r.maxHp;
        r.powerGauge = 5.0f;
        if (m.attackType != kOwnAttackType) r.attackType = m.attackType;
        if (m.attackOrder != kOwnAttackOrder) r.attackOrder = m.attackOrder;
        // Grade 1 keeps the weapon from the stat file; grade 3 moves two numbers on.
        r.weapon += m.weaponGrade - 1;
    }
    ItemDatabase::Instance().Load();
}

BattleObject* RealFight::StartBattle(CHARA_ID enemy, int32_t level, int32_t map) {
    PlayerState& player = PlayerState::Instance();
    player.Reset();
    player.SetEncounterType(kEncounterNormal);
    player.SetMapNo(map);
    player.SetEnemy(enemy, level, 0);
    // The enemy stands in slot 0, so the loop starts at 1.
    for (int32_t slot = 1; slot < kEnemySlots; ++slot) player.SetEnemy(chara::ENEMY_NONE, 0, slot);
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<BattleObject>(1);
    BattleObject* battle = objects.Create<BattleObject>(nullptr);
    // ASSERT_NE needs a function returning void, so a failed creation is recorded here and null
    // still reaches the caller.
    EXPECT_NE(battle, nullptr);
    return battle;
}

}  // namespace palvo::battle
