// A test character through a whole battle, driven by the slot-table calls the controller makes in its states:
// a turn of three combo steps, the spell card, an enemy's blow, an enemy's card dodged until a shot hits, the
// revive, and the final defeat. Without a controller in the scene the queries answer "no battle" (not dodging:
// the member revives into idle).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/ObjectManager.h"
#include "game/SystemHub.h"
#include "game/battle/BattleState.h"
#include "game/data/PartyData.h"
#include "tests/game/battle/party/PlayerTestSupport.h"

namespace palvo::battle {
namespace {

using kovolib::Vec3;
using playertest::MemberRecord;
using playertest::TestCharacter;
using playertest::TestEnemyShot;
using playertest::TestFamiliar;

class PlayerScenarioTest : public playertest::PlayerFixture {};

TEST_F(PlayerScenarioTest, AMemberAttacksCastsItsCardIsStruckDodgesFallsRevivesAndFinallyFalls) {
    TestCharacter::withFamiliar = true;
    StatusRecord record = MemberRecord(1, kShooter, 0, 60);
    record.powerGauge = 5.0f;
    record.lives = 1;
    PartyData::Instance().SetPartySlot(0, 1);
    PartyData::Instance().SetStatusRecord(1, record);
    TestCharacter* member = MakeMember(record);
    battletest::TestEnemyUnit* enemy = MakeEnemy({-80.0f, 0.0f, 0.0f});
    TestFamiliar* familiar = member->familiar();
    ASSERT_NE(familiar, nullptr);

    // The party turn: three steps, each chained from the last; a fourth is refused.
    ASSERT_TRUE(member->StartAttack(true, enemy, 0));
    for (int step = 1; step < 3; ++step) {
        ASSERT_EQ(FramesUntil(member, &BattleUnit::StateAttackFinished), playertest::kStepFrames);
        ASSERT_TRUE(member->StartAttack(false, enemy, 0));
    }
    ASSERT_EQ(FramesUntil(member, &BattleUnit::StateAttackFinished), playertest::kStepFrames);
    EXPECT_FALSE(member->StartAttack(false, enemy, 0));
    EXPECT_EQ(member->log, (std::vector<std::string>{"ShotBeginA", "ShotUpdateA", "ShotBeginB", "ShotUpdateB",
                                                     "ShotBeginC", "ShotUpdateC"}));
    EXPECT_EQ(familiar->shots, 0) << "each step restarts the burst before its first shot";
    member->FinishAction();
    EXPECT_TRUE(member->IsInState(&BattleUnit::StateIdle)) << "a Shooter is home already";

    // The spell card: ready after attacking with a card weapon at full POWER.
    ASSERT_TRUE(member->IsSpellReady());
    ASSERT_EQ(member->StartSpell(), 1);
    EXPECT_GT(FramesUntil(member, &BattleUnit::StateSpellAttack), 60);
    EXPECT_EQ(FramesUntil(member, &BattleUnit::StateIdle), playertest::kSpellFrames);
    EXPECT_EQ(member->GetStatusRecord().powerGauge, 2.5f);
    EXPECT_EQ(familiar->shots, 3) << "the last step's burst at POWER 5";

    // The enemy's attack: bracing, a blow, settling.
    member->SetAttacker(enemy);
    member->BeginDefend();
    enemy->damage = 20;
    member->TakeDamage(enemy, false);
    ASSERT_EQ(FramesUntil(member, &BattleUnit::StateBrace), 12);
    EXPECT_FALSE(member->CheckAlive());
    EXPECT_TRUE(member->IsInState(&BattleUnit::StateIdle));
    EXPECT_EQ(member->GetStatusRecord().hp, 40);

    // The enemy's card: the member dodges until a shot reaches it; it falls, loses its life and revives.
    member->PrepareDodge();
    TestEnemyShot* shot = Make<TestEnemyShot>(enemy);
    shot->SetPosition(Vec3(200.0f, 48.0f, 0.0f));
    for (int frame = 0; frame < 20 && member->IsInState(&BattleUnit::StateDodge); ++frame) {
        member->SetVelocity(Vec3(1.0f, 0.0f, 0.0f));
        Frame();
    }
    ASSERT_TRUE(member->IsInState(&BattleUnit::StateDefeat));
    EXPECT_EQ(enemy->caught, 1);
    EXPECT_EQ(BattleState::Instance().GetSpellBonus(), 0);
    ASSERT_GT(FramesUntil(member, &BattleUnit::StateRevive), 0);
    EXPECT_EQ(member->GetStatusRecord().lives, 0);
    EXPECT_EQ(member->GetStatusRecord().powerGauge, 1.2f) << "2.5 halved to one decimal";
    EXPECT_GT(FramesUntil(member, &BattleUnit::StateIdle), 60);
    EXPECT_EQ(member->GetStatusRecord().hp, 60);

    // The last life: a blow to 0 HP is the final defeat once the member settles.
    enemy->damage = 100;
    member->BeginDefend();
    member->TakeDamage(enemy, false);
    EXPECT_FALSE(member->CheckAlive());
    for (int frame = 0; frame < 12 && !member->IsDefeatFinished(); ++frame) Frame();
    EXPECT_TRUE(member->IsDefeatFinished());
    EXPECT_EQ(PartyData::Instance().GetStatusRecord(1).hp, 1);
    EXPECT_EQ(PartyData::Instance().GetStatusRecord(1).lives, 0);
}

}  // namespace
}  // namespace palvo::battle
