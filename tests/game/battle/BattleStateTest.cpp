// The battle's shared record: what the battle's reset clears and what it keeps, the totals that stop at the
// int32 limit, and the objects that read null once they have left the scene.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "game/battle/BattleState.h"
#include "game/battle/interface/HpMeter.h"
#include "tests/game/battle/BattleTestSupport.h"

namespace palvo::battle {
namespace {

class BattleStateTest : public battletest::BattleTest {
protected:
    BattleState& state = BattleState::Instance();
};

TEST_F(BattleStateTest, TheResetClearsTheBattleAndKeepsTheLastHitAndTheStageFile) {
    state.SetSpellGauge(120);
    state.SetHitCount(7);
    state.SetTotalDamage(300);
    state.AddExp(50);
    state.AddBonusExp(20);
    state.AddScore(999);
    state.AddMoney(40);
    state.AddPointPickup();
    state.AddPowerPickup();
    state.AddGraze();
    state.SetSpellBonus(0);
    state.SetLastHitPosition(kovolib::Vec3(1.0f, 2.0f, 3.0f));
    state.SetBattleBGEnvFile("data/field/forest/battle_env.dat");
    EXPECT_EQ(state.GetScore(), 999 + 30) << "each pickup and graze scores 10";

    state.Reset();
    EXPECT_EQ(state.GetSpellGauge(), 0);
    EXPECT_EQ(state.GetHitCount(), 0);
    EXPECT_EQ(state.GetTotalDamage(), 0);
    EXPECT_EQ(state.GetExp(), 0);
    EXPECT_EQ(state.GetBonusExp(), 0);
    EXPECT_EQ(state.GetScore(), 0);
    EXPECT_EQ(state.GetMoney(), 0);
    EXPECT_EQ(state.GetPointPickups() + state.GetPowerPickups() + state.GetGrazeCount(), 0);
    EXPECT_EQ(state.GetSpellBonus(), 10000);
    kovolib::Vec3 hit;
    state.GetLastHitPosition(hit);
    EXPECT_EQ(hit, kovolib::Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_STREQ(state.GetBattleBGEnvFile(), "data/field/forest/battle_env.dat");
    state.SetBattleBGEnvFile(nullptr);
    EXPECT_STREQ(state.GetBattleBGEnvFile(), "");
}

TEST_F(BattleStateTest, TotalsStopAtTheLimitInsteadOfOverflowing) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    state.AddScore(kMax - 5);
    state.AddGraze();
    EXPECT_EQ(state.GetScore(), kMax);
    state.AddMoney(kMax);
    state.AddMoney(kMax);
    EXPECT_EQ(state.GetMoney(), kMax);
    state.SetSpellGauge(kMax);
    state.AddSpellGauge(10);
    EXPECT_EQ(state.GetSpellGauge(), kMax);
}

TEST_F(BattleStateTest, AnObjectThatLeftTheSceneReadsNull) {
    kovolib::ObjectManager::Instance().Reserve<HpMeter>(1);
    HpMeter* meter = Make<HpMeter>();
    state.SetHpMeter(meter);
    EXPECT_EQ(state.GetHpMeter(), meter);
    meter->Kill();
    Frame();
    EXPECT_EQ(state.GetHpMeter(), nullptr);
    // The pool hands the same object out again: still not the meter the state was given.
    EXPECT_EQ(Make<HpMeter>(), meter);
    EXPECT_EQ(state.GetHpMeter(), nullptr);
    state.SetHpMeter(meter);
    state.ClearObjects();
    EXPECT_EQ(state.GetHpMeter(), nullptr);
    EXPECT_EQ(state.GetBoard(), nullptr);
}

}  // namespace
}  // namespace palvo::battle
