// The party store's spawners of battle units, through a class table of test units: which class each slot and
// id gets, which pools they reserve, the placeholders, and the refusals.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/BattleClassTable.h"
#include "game/battle/BattleUnit.h"
#include "game/data/CharaId.h"
#include "game/data/PartyData.h"
#include "tests/game/battle/BattleTestSupport.h"

namespace palvo::battle {
namespace {

using battletest::TestEnemyUnit;
using battletest::TestPartyUnit;
using battletest::TestUnit;

// PartyData is a single store shared by the whole test program, so the fixture saves the status
// records before a test changes them and writes them back afterwards.
class PartySpawnTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // Pushed in id order from 0, so the index in saved_ is the id, which TearDown relies on.
        // This must come before the records below are replaced.
        for (CHARA_ID id = 0; id < kCharaCount; ++id) saved_.push_back(party.GetStatusRecord(id));
        // The casts to TestUnit in the tests hold only because the table now creates test units.
        battletest::InstallTestClasses();
        StatusRecord placeholder;
        placeholder.hp = placeholder.maxHp = 1;  // id 0: attacks per turn 0
        party.SetStatusRecord(chara::SYSTEM, placeholder);
        for (CHARA_ID id : {chara::ORLEN, chara::VESSA, chara::NIVVA})
            party.SetStatusRecord(id, battletest::FightingRecord(id));
    }
    void TearDown() override {
        for (CHARA_ID id = 0; id < kCharaCount; ++id) party.SetStatusRecord(id, saved_[id]);
        BattleTest::TearDown();
    }
    PartyData& party = PartyData::Instance();

private:
    std::vector<StatusRecord> saved_;
};

TEST_F(PartySpawnTest, EachSlotGetsItsMemberOrThePlaceholder) {
    party.SetPartySlot(0, chara::ORLEN);
    party.SetPartySlot(1, chara::SYSTEM);
    party.SetPartySlot(2, chara::VESSA);
    party.SetPartySlot(3, chara::NIVVA);
    // The record is returned by reference, so this changes the store itself, and the spawner below
    // finds the member fallen.
    party.GetStatusRecord(chara::VESSA).hp = 0;  // fallen before the battle

    BattleUnit* units[4];
    for (int32_t slot = 0; slot < 4; ++slot) {
        units[slot] = party.SpawnPartyUnit(slot, true);
        ASSERT_NE(units[slot], nullptr) << slot;
    }
    EXPECT_EQ(units[0]->GetStatusRecord().charaId, chara::ORLEN);
    EXPECT_FALSE(units[0]->IsEmptySlot());
    EXPECT_EQ(units[1]->GetStatusRecord().charaId, chara::SYSTEM);
    EXPECT_TRUE(units[1]->IsEmptySlot());
    EXPECT_TRUE(units[2]->IsEmptySlot()) << "a member at 0 HP stays out";
    EXPECT_EQ(units[3]->GetStatusRecord().charaId, chara::NIVVA);
    EXPECT_EQ(static_cast<TestUnit*>(units[3])->buildAttackTableCalls, 1) << "SetData ran on the new unit";

    // Slots run from 0 to 3, so 4 is the first one outside. The refusal is a null result and a
    // line in the log.
    EXPECT_EQ(party.SpawnPartyUnit(4, true), nullptr);
    EXPECT_NE(Log().find("SpawnPartyUnit slot 4"), std::string::npos);
    party.SetPartySlot(0, chara::ENEMY_NONE);
    EXPECT_EQ(party.SpawnPartyUnit(0, true), nullptr) << "an enemy id is no party unit";
    // An empty row has no create function. The id is a valid member's this time, so the refusal
    // comes from the missing class alone.
    BattleClassTable::Instance().SetRow(chara::ORLEN, {});
    party.SetPartySlot(0, chara::ORLEN);
    EXPECT_EQ(party.SpawnPartyUnit(0, true), nullptr);
    EXPECT_NE(Log().find("CHARA_ID 1 has no battle class"), std::string::npos);
}

// The reserve flag each create function was given, by id.
std::vector<std::pair<CHARA_ID, bool>> g_reserved;
// A create function receives only the flag and not the id it is called for. The id is therefore a
// template argument, which gives each row a function of its own that records under the right id.
template <class T, CHARA_ID Id>
BattleUnit* RecordingCreate(bool reserveOne) {
    g_reserved.emplace_back(Id, reserveOne);
    return kovolib::ObjectManager::Instance().Create<T>(nullptr);
}

TEST_F(PartySpawnTest, OnlyMembersAndEnemiesOfTheirOwnClassReserveAPoolOfOne) {
    BattleClassTable& table = BattleClassTable::Instance();
    table.SetRow(chara::SYSTEM, {&RecordingCreate<TestPartyUnit, chara::SYSTEM>});
    table.SetRow(chara::ORLEN, {&RecordingCreate<TestPartyUnit, chara::ORLEN>});
    table.SetRow(chara::ENEMY_NONE, {&RecordingCreate<TestEnemyUnit, chara::ENEMY_NONE>});
    table.SetRow(chara::KELVA, {&RecordingCreate<TestEnemyUnit, chara::KELVA>});
    table.SetRow(chara::FAIRY, {&RecordingCreate<TestEnemyUnit, chara::FAIRY>});
    // The list is global and outlives a test, so it starts empty here.
    g_reserved.clear();
    party.SetPartySlot(0, chara::ORLEN);
    party.SetPartySlot(1, chara::SYSTEM);
    party.SpawnPartyUnit(0, true);
    party.SpawnPartyUnit(0, false);
    // The placeholder is asked for with true, yet its create function must receive false: the
    // spawner passes the flag on only for a real member.
    party.SpawnPartyUnit(1, true);
    // SpawnEnemy takes no flag from its caller. It decides by the id, and of these three only
    // KELVA gets a reserve.
    party.SpawnEnemy(chara::ENEMY_NONE, 1);
    party.SpawnEnemy(chara::KELVA, 1);
    party.SpawnEnemy(chara::FAIRY, 1);
    // In the order of the calls, so the comparison also catches a create function that is called
    // twice or not at all.
    const std::vector<std::pair<CHARA_ID, bool>> expected = {{chara::ORLEN, true},       {chara::ORLEN, false},
                                                             {chara::SYSTEM, false},     {chara::ENEMY_NONE, false},
                                                             {chara::KELVA, true},       {chara::FAIRY, false}};
    EXPECT_EQ(g_reserved, expected);
}

int g_afterSetData = 0;
// The hook of an enemy's row. The unit's attack table has been built exactly once by then, which
// shows that SetData has already run.
void CountAfterSetData(BattleUnit* unit) {
    ++g_afterSetData;
    EXPECT_EQ(static_cast<TestUnit*>(unit)->buildAttackTableCalls, 1) << "after SetData";
}

TEST_F(PartySpawnTest, EnemiesComeFromTheirRowWithTheHookAfterTheirData) {
    party.SetStatusRecord(chara::FAIRY, battletest::FightingRecord(chara::FAIRY, 60));
    // The second entry of the row is the hook. It gets the new unit after its data is set, so it
    // can rely on the record and the attack table.
    BattleClassTable::Instance().SetRow(chara::FAIRY, {&CreateUnitOf<TestEnemyUnit>, &CountAfterSetData});
    g_afterSetData = 0;
    BattleUnit* enemy = party.SpawnEnemy(chara::FAIRY, 3);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->GetKind(), kKindEnemy);
    EXPECT_EQ(enemy->GetStatusRecord().hp, 60);
    EXPECT_EQ(g_afterSetData, 1);
    // A party member's id, the dummy's and a negative one: all three give null. The explicit
    // CHARA_ID gives the list's elements one type, which a loop over a braced list needs.
    for (CHARA_ID id : {CHARA_ID{chara::OSSIA}, CHARA_ID{chara::DUMMY}, -1})
        EXPECT_EQ(party.SpawnEnemy(id, 1), nullptr) << id;
    EXPECT_NE(Log().find("SpawnEnemy CHARA_ID 34 has no battle class"), std::string::npos);
}

TEST_F(PartySpawnTest, AFallenMemberWithTheRevivalBonusLeavesAPlaceholderThatBringsItBack) {
    party.SetPartySlot(2, chara::VESSA);
    BattleUnit* fallen = party.SpawnPartyUnit(2, false);
    ASSERT_NE(fallen, nullptr);

    // The same fallen unit is used twice, first without the bonus, so the bonus is the only
    // difference between the two placeholders.
    auto* plain = static_cast<TestUnit*>(party.SpawnDummyPlayer(fallen, 2));
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->IsEmptySlot());
    EXPECT_EQ(plain->countdown, -1) << "no revival bonus: nobody pending";

    // Set on the unit's own record, where the next SpawnDummyPlayer call finds it. The placeholder
    // then remembers slot 2 and starts a countdown at 4, where the plain one kept -1.
    fallen->GetStatusRecord().SetBonus(kBonusRevival, 1.0f);
    auto* pending = static_cast<TestUnit*>(party.SpawnDummyPlayer(fallen, 2));
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->pendingSlot, 2);
    EXPECT_EQ(pending->countdown, 4);

    // The placeholder needs a class row like any other unit. Without one the call gives null even
    // though the bonus is set.
    BattleClassTable::Instance().SetRow(chara::SYSTEM, {});
    EXPECT_EQ(party.SpawnDummyPlayer(fallen, 2), nullptr);
    EXPECT_NE(Log().find("SpawnDummyPlayer CHARA_ID 0 has no battle class"), std::string::npos);
}

TEST_F(PartySpawnTest, TheClassTableRefusesIdsOutsideTheBattle) {
    BattleClassTable& table = BattleClassTable::Instance();
    // A refused id stores nothing, and reading such an id, even a negative one, gives an empty row
    // instead of reaching outside the table.
    table.SetRow(34, {&CreateUnitOf<TestEnemyUnit>});
    EXPECT_EQ(table.GetRow(34).create, nullptr);
    EXPECT_EQ(table.GetRow(-1).create, nullptr);
    EXPECT_NE(Log().find("SetRow CHARA_ID 34"), std::string::npos);
    // Plants a test row that the game's registration has to remove. If it only added its own rows
    // to the old ones, this function could survive.
    table.SetRow(chara::ENEMY_NONE, {&CreateUnitOf<TestEnemyUnit>});
    RegisterBattleClasses();
    EXPECT_NE(table.GetRow(chara::ENEMY_NONE).create, &CreateUnitOf<TestEnemyUnit>)
        << "the game's list starts from an empty table";
    EXPECT_NE(table.tryJoin, nullptr) << "the party placeholder's hooks are in the list";
}

}  // namespace
}  // namespace palvo::battle
