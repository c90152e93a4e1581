// The enemies' side of the battle controller's state machine, on scripted test units: the enemy attacks on one
// member or the whole party, the spell card one member dodges with the stick, members falling and coming back,
// and the game over that only the heroine's fall brings.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/Buttons.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/BattleObject.h"
#include "game/battle/interface/PlayerStatus.h"
#include "game/battle/interface/SpellBonus.h"
#include "game/battle/interface/TotalDamageDraw.h"
#include "game/data/PartyData.h"
#include "game/data/StatusId.h"
#include "game/object/Fade.h"
#include "tests/game/battle/BattleControllerTestSupport.h"

namespace palvo::battle {
namespace {

using battletest::ControllerTest;
using battletest::TestUnit;
using State = BattleObject::State;

class BattleEnemyPhaseTest : public ControllerTest {
protected:
    // The heroine and a second member against one enemy that acts first.
    void EnemiesFirst() {
        SetParty({{chara::ORLEN}, {chara::VESSA}});
        SetEnemies({{chara::FAIRY}});
        StartBattle(kEncounterEnemyFirst);
    }
    bool Attacking(const TestUnit* unit) const { return unit->IsInState(&BattleUnit::StateAttacking); }
};

TEST_F(BattleEnemyPhaseTest, AnEnemyAttacksTheMemberItChoosesThenTheTurnReturnsToTheParty) {
    EnemiesFirst();
    Enemy(0)->chosenTarget = 1;
    Enemy(0)->attackFrames = 30;
    BattleState::Instance().SetTotalDamage(55);
    ASSERT_TRUE(RunUntil(State::WaitEnemyAttack, 40));
    EXPECT_EQ(battle()->GetPhaseCount(), 1);
    EXPECT_EQ(battle()->GetActingEnemy(), 0);
    EXPECT_EQ(battle()->GetTargetedMember(), 1);
    EXPECT_TRUE(battle()->IsAttackPhase());
    EXPECT_TRUE(Attacking(Enemy(0)));
    // Only the targeted member braces, with the enemy as its attacker.
    EXPECT_TRUE(Party(1)->IsInState(&BattleUnit::StateBrace));
    EXPECT_EQ(Party(1)->GetAttacker(), Enemy(0));
    EXPECT_TRUE(Party(0)->IsInState(&BattleUnit::StateIdle));
    EXPECT_EQ(BattleState::Instance().GetTotalDamage(), 0);
    // The attack ends; the member settles.
    ASSERT_TRUE(RunUntil(State::ResolveEnemyAction, 40));
    EXPECT_TRUE(Party(1)->IsInState(&BattleUnit::StateIdle));
    EXPECT_EQ(Party(0)->calls.size(), 0u);
    // The enemy has no attack left: the party's turn, its statuses ticked.
    Party(0)->GetStatusRecord().status[status::REGENE] = 2;
    ASSERT_TRUE(RunUntil(State::BeginPartyTurn));
    EXPECT_EQ(Party(0)->GetStatusRecord().status[status::REGENE], 1);
    EXPECT_TRUE(Party(0)->IsFacingLeft());
    ASSERT_TRUE(RunUntil(State::PartyTurn));
    EXPECT_EQ(battle()->GetPhaseCount(), 2);
}

TEST_F(BattleEnemyPhaseTest, AWholePartyAttackBracesAndSettlesEveryMember) {
    EnemiesFirst();
    ASSERT_TRUE(RunUntil(State::EnemyPhase, 40));
    Enemy(0)->SetWholePartyAttack(true);
    Tick();
    ASSERT_EQ(battle()->state(), State::WaitEnemyAttack);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(Party(i)->IsInState(&BattleUnit::StateBrace)) << i;
        EXPECT_EQ(Party(i)->GetAttacker(), Enemy(0)) << i;
    }
    ASSERT_TRUE(RunUntil(State::ResolveEnemyAction, 40));
    for (int32_t i = 0; i < 2; ++i) EXPECT_EQ(Party(i)->calls.back(), "CheckAlive") << i;
}

TEST_F(BattleEnemyPhaseTest, TheEnemyPhaseEndsTheRunningTotalAndWaitsForTheEnemyShots) {
    EnemiesFirst();
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<TotalDamageDraw>(1);
    TotalDamageDraw* total = Make<TotalDamageDraw>();
    BattleState::Instance().SetTotalDamageDraw(total);
    ASSERT_TRUE(RunUntil(State::WaitEnemyAttack, 40));
    EXPECT_EQ(BattleState::Instance().GetTotalDamageDraw(), nullptr);
    EXPECT_NE(total->GetFlags() & kovolib::kFlagDead, 0u);
    // The enemy is done, but one of its shots still flies.
    objects.Reserve<battletest::Lingering<kKindEnemyBullet>>(1);
    auto* shot = Make<battletest::Lingering<kKindEnemyBullet>>();
    ASSERT_TRUE(RunUntil([&] { return Enemy(0)->IsInState(&BattleUnit::StateIdle); }, 40));
    Ticks(10);
    EXPECT_EQ(battle()->state(), State::WaitEnemyAttack);
    shot->Kill();
    Tick();
    EXPECT_EQ(battle()->state(), State::ResolveEnemyAction);
}

TEST_F(BattleEnemyPhaseTest, AnOutOfRangeTargetFromAnEnemyIsTakenAsSlotZero) {
    EnemiesFirst();
    Enemy(0)->chosenTarget = 7;
    ASSERT_TRUE(RunUntil(State::WaitEnemyAttack, 40));
    EXPECT_EQ(battle()->GetTargetedMember(), 0);
    EXPECT_NE(Log().find("acting enemy chose party slot 7"), std::string::npos);
}

TEST_F(BattleEnemyPhaseTest, OnlyTheHeroinesFallEndsTheBattle) {
    struct Case {
        int32_t fallen;
        State next;
    } cases[] = {{1, State::PartyTurn}, {0, State::GameOver}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fallen);
        NewCase();
        EnemiesFirst();
        Enemy(0)->chosenTarget = c.fallen;
        TestUnit* fallen = Party(c.fallen);
        ASSERT_TRUE(RunUntil(State::WaitEnemyAttack, 40));
        fallen->GetStatusRecord().hp = 0;
        // The member's defeat runs; then an empty slot takes its place and its panel goes.
        ASSERT_TRUE(RunUntil([&] { return Party(c.fallen) != fallen; }, 60));
        EXPECT_TRUE(fallen->IsDefeatFinished());
        EXPECT_TRUE(Party(c.fallen)->IsEmptySlot());
        EXPECT_EQ(battle()->statusPanel(c.fallen), nullptr);
        ASSERT_TRUE(RunUntil([&] { return battle()->state() == c.next; }));
    }
    // The game over covers the screen over 30 frames, then the title.
    const Fade* fade = battle()->GetFade();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->GetMode(), Fade::kCoverMosaic);
    EXPECT_EQ(fade->GetFrames(), 30);
    ASSERT_TRUE(RunUntil([] { return kovolib::SceneManager::Instance().GetNextScene() == kSceneTitle; }, 60));
}

class BattleDodgeTest : public ControllerTest {
protected:
    // The enemy starts a spell card on the enemies' first phase, aimed at member 1.
    void SpellCardOnMember1() {
        SetParty({{chara::ORLEN}, {chara::VESSA}, {chara::MIREL}});
        SetEnemies({{chara::FAIRY}, {chara::FAIRY2}});
        StartBattle(kEncounterEnemyFirst);
        Enemy(1)->SetSpellFlag(true);
        Enemy(1)->chosenTarget = 1;
        Enemy(1)->spellFrames = 60;
        ASSERT_TRUE(RunUntil(State::WaitDodgeReady, 40));
    }
};

TEST_F(BattleDodgeTest, AnEnemysSpellCardLeavesTheTargetedMemberAloneWithItToDodge) {
    SpellCardOnMember1();
    EXPECT_EQ(battle()->GetActingEnemy(), 1);
    EXPECT_EQ(battle()->GetTargetedMember(), 1);
    EXPECT_EQ(Enemy(1)->GetTarget(), Party(1));
    EXPECT_EQ(Party(1)->GetAttacker(), Enemy(1));
    EXPECT_TRUE(Party(1)->IsInState(&BattleUnit::StateDodge));
    for (const TestUnit* hidden : {Party(0), Party(2), Enemy(0)}) EXPECT_EQ(hidden->GetBodyFade(), kFadeOutStart);
    for (const TestUnit* shown : {Party(1), Enemy(1)}) {
        EXPECT_EQ(shown->GetBodyFade(), kFadeSteady);
        EXPECT_EQ(shown->GetShadowFade(), kFadeOutStart);
    }
    // The card itself starts: the dodge.
    ASSERT_TRUE(RunUntil(State::Dodge, 5));
    EXPECT_TRUE(battle()->IsDodging());

    // The stick steers the member: right and up, as a unit vector; nothing held, no motion.
    Tick({}, 1, -1);
    const kovolib::Vec3& v = Party(1)->GetVelocity();
    EXPECT_NEAR(v.x, 0.70710677f, 1e-6f);
    EXPECT_NEAR(v.y, 0.70710677f, 1e-6f);
    EXPECT_EQ(v.z, 0.0f);
    Tick();
    EXPECT_EQ(Party(1)->GetVelocity(), kovolib::Vec3());

    // The card ends: the member and the enemy fly home, the bonus is paid, the camera comes back.
    ASSERT_TRUE(RunUntil(State::EndEnemySpell, 80));
    EXPECT_EQ(Party(1)->calls.back(), "EndDodge");
    EXPECT_EQ(Enemy(1)->calls.back(), "NextLife");
    EXPECT_EQ(BattleState::Instance().GetScore(), BattleState::kSpellBonusAtStart);
    EXPECT_FALSE(BattleState::Instance().GetCamera()->IsIdle());
    ASSERT_TRUE(RunUntil(State::ResolveEnemyAction, 120));
    for (const TestUnit* revealed : {Party(0), Party(2), Enemy(0)}) EXPECT_EQ(revealed->GetBodyFade(), kFadeInStart);
    for (const TestUnit* unit : {Party(1), Enemy(1)}) EXPECT_EQ(unit->GetShadowFade(), kFadeInStart);
    ASSERT_TRUE(RunUntil(State::PartyTurn));
}

TEST_F(BattleDodgeTest, AMemberDownedInTheDodgeGivesWayToItsPlaceholderAndComesBackOnTheFourthTurn) {
    SpellCardOnMember1();
    PartyData::Instance().GetStatusRecord(chara::VESSA).SetBonus(kBonusRevival, 1.0f);
    Party(1)->GetStatusRecord().SetBonus(kBonusRevival, 1.0f);
    ASSERT_TRUE(RunUntil(State::Dodge, 5));
    TestUnit* fallen = Party(1);
    fallen->GetStatusRecord().hp = 0;
    fallen->CheckAlive();  // a shot's hit starts the defeat
    ASSERT_TRUE(RunUntil([&] { return Party(1) != fallen; }, 30));
    EXPECT_EQ(battle()->state(), State::Dodge);
    EXPECT_TRUE(Party(1)->IsEmptySlot());
    EXPECT_EQ(battle()->statusPanel(1), nullptr);
    EXPECT_EQ(Party(1)->countdown, 4);
    // Enemies aim at filled slots only.
    Enemy(1)->chosenTarget = 0;

    // The card ends without a dodge to end; then each return of the turn to the party asks the placeholder.
    // The other members lose their turns to CHAIN, so the rounds pass without a button.
    Party(0)->GetStatusRecord().status[status::CHAIN] = -1;
    Party(2)->GetStatusRecord().status[status::CHAIN] = -1;
    for (int round = 1; round <= 3; ++round) {
        ASSERT_TRUE(RunUntil(State::WaitPartyIdleForTurn)) << round;
        EXPECT_TRUE(Party(1)->IsEmptySlot()) << round;
        ASSERT_TRUE(RunUntil(State::WaitPartyIdleForEnemy)) << round;
    }
    ASSERT_TRUE(RunUntil(State::WaitPartyIdleForTurn));
    ASSERT_FALSE(Party(1)->IsEmptySlot());
    EXPECT_EQ(Party(1)->GetStatusRecord().charaId, chara::VESSA);
    EXPECT_EQ(Party(1)->GetPosition(), PartyHome(1));
    ASSERT_NE(battle()->statusPanel(1), nullptr);
    EXPECT_EQ(battle()->statusPanel(1)->GetUnit(), Party(1));
}

}  // namespace
}  // namespace palvo::battle
