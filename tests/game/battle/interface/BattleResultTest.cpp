// The victory result's settlement: shares, the enemies' level and the level factor, the level-up loop on a
// small stat file, the points and the coin jar, and the release of the level-up pictures 20 updates apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "engine/scene/ObjectFactory.h"

#include "game/battle/BattleState.h"
#include "game/battle/interface/LevelUpObject.h"
#include "game/battle/interface/ResultObject.h"
#include "game/data/CharaFileTable.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/data/StatFile.h"
#include "tests/game/battle/BattleTestSupport.h"

namespace palvo::battle {
namespace {

using battletest::FightingRecord;
using battletest::TestEnemyUnit;
using battletest::TestPartyUnit;

constexpr const char* kStatPath = "data/game/test/hero.pst";

// Ten levels; level k needs 10 k experience for the next, the tenth is the last (threshold 0).
std::vector<uint8_t> HeroStats() {
    PstContent p;
    p.name = "hero";
    p.attacksPerTurn = 1;
    for (int32_t level = 1; level <= 10; ++level)
        p.rows.push_back(PstRow{level, level < 10 ? 10 * level : 0, 100 + 10 * level, 2, 5, 10, 10, 10});
    return WritePstFile(p);
}

TEST(ResultSettlement, EnemyLevelAndLevelFactor) {
    struct LevelCase {
        std::vector<int32_t> levels;
        int32_t mean;
    };
    for (const LevelCase& c : {LevelCase{{3, 4}, 4}, LevelCase{{3, 3, 4}, 3}, LevelCase{{0, 5, 0, 0}, 5},
                               LevelCase{{0, 0, 0, 0}, 0}, LevelCase{{}, 0}})
        EXPECT_EQ(ResultObject::EnemyLevel(c.levels.data(), static_cast<int32_t>(c.levels.size())), c.mean);

    struct FactorCase {
        int32_t d;
        double factor;
    };
    for (const FactorCase& c : {FactorCase{2, 1.2}, FactorCase{5, 1.8}, FactorCase{1, 1.0}, FactorCase{0, 1.0},
                                FactorCase{-1, 1.0}, FactorCase{-2, 0.9}, FactorCase{-10, 0.5},
                                FactorCase{-19, 0.05}, FactorCase{-40, 0.05}})
        EXPECT_NEAR(ResultObject::LevelFactor(c.d), c.factor, 1e-12) << "d = " << c.d;

    // The bonus share is not scaled by the level, the rate scales the sum.
    EXPECT_EQ(ResultObject::ExperienceGain(33, 10, 1.2, 0.0f), 39 + 10);
    EXPECT_EQ(ResultObject::ExperienceGain(33, 10, 0.9, 0.0f), 29 + 10);
    EXPECT_EQ(ResultObject::ExperienceGain(33, 10, 1.0, 0.5f), 64);
}

class BattleResultTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        Clean();
        Mount({{"game/test/hero.pst", HeroStats()}});
        kovolib::ObjectManager::Instance().Reserve<TestPartyUnit>(4);
        kovolib::ObjectManager::Instance().Reserve<TestEnemyUnit>(4);
        for (CHARA_ID id : {chara::ORLEN, chara::VESSA, chara::NIVVA})
            CharaFileTable::Instance().Get(id).statFile = kStatPath;
    }
    void TearDown() override {
        Clean();
        BattleTest::TearDown();
    }
    static void Clean() {
        PartyData::Instance().Release();
        CharaFileTable::Instance().Reset();
        PlayerState::Instance().Reset();
    }
    // A member of the id at the level, the store holding the same record (as a battle's members have).
    BattleUnit* Member(CHARA_ID id, int32_t level, float expRate = 0.0f, float moneyRate = 0.0f) {
        PartyData::Instance().LoadStatFile(id, level);
        StatusRecord record = PartyData::Instance().GetStatusRecord(id);
        record.charaId = id;
        record.hp = 50;
        record.experience = 0;  // the store keeps its records from test to test
        record.attacksPerTurn = 1;
        record.SetBonus(kBonusExperience, expRate);
        record.SetBonus(kBonusMoney, moneyRate);
        PartyData::Instance().SetStatusRecord(id, record);
        BattleUnit* unit = Make<TestPartyUnit>();
        unit->SetStatusRecord(record);
        return unit;
    }
    BattleUnit* Enemy(int32_t level) {
        BattleUnit* unit = Make<TestEnemyUnit>();
        StatusRecord record = FightingRecord(20);
        record.level = level;
        unit->SetStatusRecord(record);
        return unit;
    }
    BattleState& state = BattleState::Instance();
};

TEST_F(BattleResultTest, SharesFactorsSeveralLevelsPointsAndTheCoinJar) {
    // Enemies of levels 3 and 4 (L = 4) and a slot filler; three members and an empty slot.
    BattleUnit* enemies[kEnemySlots] = {Enemy(3), Enemy(4), nullptr, Enemy(0)};
    BattleUnit* filler = Make<TestPartyUnit>();
    filler->SetStatusRecord(StatusRecord());
    BattleUnit* party[kPartySlots] = {Member(chara::ORLEN, 2, 0.0f, 0.1f), Member(chara::VESSA, 6, 0.0f, 0.25f),
                                      Member(chara::NIVVA, 4, 0.5f), filler};
    state.AddExp(100);
    state.AddBonusExp(31);
    state.AddScore(2999);
    state.AddMoney(1000);
    PlayerState::Instance().SetPoints(5);

    const ResultObject::Settlement s = ResultObject::Settle(party, enemies);
    EXPECT_EQ(s.expShare, 33) << "100 / 3, the remainder lost";
    EXPECT_EQ(s.bonusShare, 10);
    // d = 2: trunc(33 x 1.2) + 10 = 49; level 2 needs 20, level 3 needs 30: one level, 29 left.
    EXPECT_EQ(s.levelUps[0], 1);
    EXPECT_EQ(party[0]->GetStatusRecord().level, 3);
    EXPECT_EQ(party[0]->GetStatusRecord().experience, 29);
    // d = -2: trunc(33 x 0.9) + 10 = 39 at level 6 (needs 60): none.
    EXPECT_EQ(s.levelUps[1], 0);
    EXPECT_EQ(party[1]->GetStatusRecord().experience, 39);
    // d = 0 at rate 0.5: (33 + 10) x 1.5 = 64; level 4 needs 40: one level, 24 left (level 5 needs 50).
    EXPECT_EQ(s.levelUps[2], 1);
    EXPECT_EQ(party[2]->GetStatusRecord().experience, 24);
    EXPECT_EQ(s.levelUps[3], 0);
    EXPECT_EQ(filler->GetStatusRecord().experience, 0) << "a slot filler gets nothing";
    // The store holds what the units hold.
    EXPECT_EQ(PartyData::Instance().GetStatusRecord(chara::ORLEN).level, 3);
    EXPECT_EQ(PartyData::Instance().GetStatusRecord(chara::ORLEN).experience, 29);
    EXPECT_EQ(party[0]->GetStatusRecord().charaId, chara::ORLEN);
    EXPECT_EQ(party[0]->GetStatusRecord().hp, 50) << "levelling heals nothing";

    EXPECT_EQ(PlayerState::Instance().GetPoints(), 5 + 2) << "2,999 / 1,000";
    EXPECT_EQ(PlayerState::Instance().GetCoinJar(), 1350) << "1,000 x (1 + 0.1 + 0.25)";
}

TEST_F(BattleResultTest, OneBattleCanPayForSeveralLevelsAndTheLastLevelKeepsNothing) {
    BattleUnit* enemies[kEnemySlots] = {Enemy(1), nullptr, nullptr, nullptr};
    BattleUnit* party[kPartySlots] = {Member(chara::ORLEN, 1), Member(chara::VESSA, 10), nullptr, nullptr};
    state.AddExp(2 * 75);
    const ResultObject::Settlement s = ResultObject::Settle(party, enemies);
    // 75 at level 1: 10 + 20 + 30 paid, 15 left at level 4.
    EXPECT_EQ(s.levelUps[0], 3);
    EXPECT_EQ(party[0]->GetStatusRecord().level, 4);
    EXPECT_EQ(party[0]->GetStatusRecord().experience, 15);
    EXPECT_EQ(s.levelUps[1], 0);
    EXPECT_EQ(party[1]->GetStatusRecord().experience, 0) << "the last level keeps nothing";

    // Damaged data: a negative threshold ends the loop instead of running for ever.
    StatusRecord broken = party[1]->GetStatusRecord();
    broken.experienceToNext = -5;
    broken.experience = 0;
    party[1]->SetStatusRecord(broken);
    const ResultObject::Settlement again = ResultObject::Settle(party, enemies);
    EXPECT_EQ(again.levelUps[1], 0);
    EXPECT_EQ(party[1]->GetStatusRecord().experience, 0);
}

TEST_F(BattleResultTest, TheCountersStopAtTheirCap) {
    BattleUnit* enemies[kEnemySlots] = {};
    BattleUnit* party[kPartySlots] = {Member(chara::ORLEN, 1), nullptr, nullptr, nullptr};
    PlayerState::Instance().SetPoints(99999990);
    PlayerState::Instance().SetCoinJar(99999000);
    state.AddScore(50000);
    state.AddMoney(5000);
    ResultObject::Settle(party, enemies);
    EXPECT_EQ(PlayerState::Instance().GetPoints(), 99999999);
    EXPECT_EQ(PlayerState::Instance().GetCoinJar(), 99999999);
}

// Three levels for the first member, one for the second: a picture over each on the 20th update, the first
// member's next two on the 40th and 60th, and the result idle on the 80th.
TEST_F(BattleResultTest, SeveralLevelsReleaseAPictureOverTheMemberEveryTwentyUpdates) {
    battletest::TestBoard board;
    state.setBoardForTest(&board);
    BattleUnit* first = Member(chara::ORLEN, 1);
    BattleUnit* second = Member(chara::NIVVA, 5);
    board.SetPartyUnit(0, first);
    board.SetPartyUnit(1, second);
    for (int32_t slot = 2; slot < kPartySlots; ++slot) board.SetPartyUnit(slot, Make<TestPartyUnit>());
    BattleUnit* enemy = Enemy(1);
    board.SetEnemy(0, enemy);
    for (int32_t slot = 1; slot < kEnemySlots; ++slot) board.SetEnemy(slot, Make<TestEnemyUnit>());
    state.AddExp(2 * 75);
    kovolib::ObjectManager::Instance().Reserve<ResultObject>(1);
    ResultObject* result = Make<ResultObject>();
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->GetPendingLevelUps(0), 3);
    ASSERT_EQ(result->GetPendingLevelUps(1), 1);
    std::vector<std::pair<int, const kovolib::Object*>> made;  // update, owner
    std::set<uint64_t> seen;
    int finishedAt = 0;
    for (int update = 1; update <= 100 && finishedAt == 0; ++update) {
        Frame();
        const auto& pool = kovolib::ObjectFactory<LevelUpObject>::Instance();
        for (uint32_t i = 0; i < pool.capacity(); ++i) {
            const LevelUpObject* p = pool.ObjectAt(i);
            if (p && p->GetEntrySerial() != 0 && (p->GetFlags() & kovolib::kFlagDead) == 0 &&
                seen.insert(p->GetEntrySerial()).second)
                made.emplace_back(update, p->GetOwner());
        }
        if (result->IsFinished()) finishedAt = update;
    }
    std::sort(made.begin(), made.end());
    const std::vector<std::pair<int, const kovolib::Object*>> expected = {
        {20, first}, {20, second}, {40, first}, {60, first}};
    std::vector<std::pair<int, const kovolib::Object*>> sortedExpected = expected;
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(made, sortedExpected);
    EXPECT_EQ(finishedAt, 80);
    state.setBoardForTest(nullptr);
}

}  // namespace
}  // namespace palvo::battle
