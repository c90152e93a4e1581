// The test character in the battle controller, as the battle scene creates it: its party turn of three steps
// with the familiar's shots, its spell card with the cut-in, an enemy's blow, an enemy's card dodged until a
// shot brings it down, the revive in the dodge, the flight home, and at last its final defeat, which the
// placeholder takes over and which loses the battle. The enemies are the scripted test units.
#include <gtest/gtest.h>

#include "engine/scene/ObjectManager.h"
#include "game/Buttons.h"
#include "game/battle/BattleClassTable.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleState.h"
#include "game/battle/party/DummyPlayer.h"
#include "game/data/ItemDatabase.h"
#include "game/data/PartyData.h"
#include "game/widget/GraphicsRegistry.h"
#include "tests/game/battle/BattleControllerTestSupport.h"
#include "tests/game/battle/party/PlayerTestSupport.h"

namespace palvo::battle {
namespace {

using battletest::TestUnit;
using playertest::MemberRecord;
using playertest::TestCharacter;
using playertest::TestEnemyShot;
using State = BattleObject::State;

constexpr int32_t kMemberButton = kButtonCharacter;  // party slot 0

template <class T>
BattleUnit* FromFixturePool(bool) {
    return kovolib::ObjectManager::Instance().Create<T>(nullptr);
}

class PlayerBattleSceneTest : public battletest::ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        Mount(playertest::MemberFiles());
        ItemDatabase::Instance().Load();
        playertest::ReserveMemberPools();
        // The game's list (the party placeholder and its hooks), the heroine's row taken by the test character,
        // the enemies scripted.
        RegisterBattleClasses();
        BattleClassTable& table = BattleClassTable::Instance();
        table.SetRow(chara::ORLEN, {&FromFixturePool<TestCharacter>});
        for (CHARA_ID id = chara::ENEMY_NONE; id < BattleClassTable::kRowCount; ++id)
            table.SetRow(id, {&FromFixturePool<battletest::TestEnemyUnit>});
    }
    void TearDown() override {
        // The units leave (and let go of their effects) while the effect player still runs.
        kovolib::ObjectManager::Instance().ClearScene();
        GraphicsRegistry::Instance().Reset();
        ItemDatabase::Instance().Release();
        TestCharacter::withFamiliar = false;
        ControllerTest::TearDown();
    }

    // The heroine alone in the party (HP 60, a Shooter with three attacks, one life left beside the one it is
    // on, the card weapon, POWER as given) against one enemy.
    TestCharacter* StartWithHeroine(float power, int32_t encounter = kEncounterNormal) {
        SetParty({{chara::ORLEN}});
        StatusRecord record = MemberRecord(chara::ORLEN, kShooter, 0, 60);
        record.powerGauge = power;
        record.lives = 1;
        PartyData::Instance().SetStatusRecord(chara::ORLEN, record);
        SetEnemies({{chara::FAIRY, 1, 5000}});
        StartBattle(encounter);
        auto* member = dynamic_cast<TestCharacter*>(battle()->GetPartyUnit(0));
        EXPECT_NE(member, nullptr);
        return member;
    }
    // The party turn: three steps, each chained from the last by the member's button.
    void ThreeSteps(TestCharacter* member) {
        ASSERT_TRUE(RunUntil(State::PartyTurn));
        ASSERT_EQ(Press(kMemberButton), State::AttackWindow);
        for (int step = 1; step < 3; ++step) {
            ASSERT_TRUE(RunUntil([&] { return member->IsInState(&BattleUnit::StateAttackFinished); }, 30));
            Press(kMemberButton);
            ASSERT_TRUE(member->IsInState(&BattleUnit::StateAttacking)) << step;
        }
        EXPECT_FALSE(member->HasAttacksLeft());
    }
    TestUnit* Enemy0() const { return Enemy(0); }
};

TEST_F(PlayerBattleSceneTest, TheMemberAttacksCastsItsCardDodgesFallsRevivesAndFinallyFalls) {
    TestCharacter::withFamiliar = true;
    TestCharacter* member = StartWithHeroine(5.0f);
    ASSERT_NE(member, nullptr);
    playertest::TestFamiliar* familiar = member->familiar();
    ASSERT_NE(familiar, nullptr);
    EXPECT_EQ(member->GetPosition(), PartyHome(0));

    // The party turn with a full gauge: the steps, then the card.
    BattleState& state = BattleState::Instance();
    state.SetSpellGauge(kSpellGaugeFull);
    ThreeSteps(member);
    EXPECT_EQ(member->log, (std::vector<std::string>{"ShotBeginA", "ShotUpdateA", "ShotBeginB", "ShotUpdateB",
                                                     "ShotBeginC", "ShotUpdateC"}));
    ASSERT_TRUE(RunUntil(State::SpellSelect));
    EXPECT_TRUE(member->IsSpellReady());
    ASSERT_EQ(Press(kMemberButton), State::SpellRunning);
    EXPECT_TRUE(member->IsInState(&BattleUnit::StateSpellStart));
    EXPECT_EQ(member->GetStatusRecord().powerGauge, 2.5f);
    // The cut-in waits for the camera to reach the caster, then the spell motion runs before the card.
    ASSERT_TRUE(RunUntil([&] { return member->IsInState(&BattleUnit::StateSpellAttack); }, 300));
    EXPECT_GT(familiar->shots, 0) << "the familiar fired with the steps";
    ASSERT_TRUE(RunUntil([&] { return battle()->state() != State::SpellRunning; }, 60));
    EXPECT_TRUE(member->IsInState(&BattleUnit::StateIdle));

    // The enemies' phase: a blow on the bracing member; it settles at home.
    ASSERT_TRUE(RunUntil(State::WaitEnemyAttack));
    EXPECT_TRUE(member->IsInState(&BattleUnit::StateBrace));
    Enemy0()->damage = 20;
    member->TakeDamage(Enemy0(), false);
    EXPECT_EQ(member->GetStatusRecord().hp, 40);
    ASSERT_TRUE(RunUntil(State::ResolveEnemyAction));
    ASSERT_TRUE(RunUntil([&] { return member->IsInState(&BattleUnit::StateIdle); }, 60));

    // The next round: the enemy's card; the member dodges until a shot reaches its core.
    ThreeSteps(member);
    Enemy0()->SetSpellFlag(true);
    Enemy0()->spellFrames = 300;
    ASSERT_TRUE(RunUntil(State::Dodge));
    EXPECT_TRUE(member->IsInState(&BattleUnit::StateDodge));
    Tick({}, -1, 0);
    EXPECT_LT(member->GetPosition().x, PartyHome(0).x) << "steered by the stick";
    kovolib::Vec3 centre;
    TestEnemyShot* shot = kovolib::ObjectManager::Instance().Create<TestEnemyShot>(Enemy0());
    ASSERT_NE(shot, nullptr);
    shot->SetPosition(member->GetCenter(centre));
    Tick();
    ASSERT_TRUE(member->IsInState(&BattleUnit::StateDefeat));
    EXPECT_EQ(Enemy0()->caught, 1);
    EXPECT_EQ(state.GetSpellBonus(), 0);

    // The revive inside the dodge: back at full HP with half the POWER, safe from shots for a while.
    ASSERT_TRUE(RunUntil([&] { return member->IsInState(&BattleUnit::StateDodge); }, 120));
    EXPECT_EQ(battle()->state(), State::Dodge);
    EXPECT_EQ(member->GetStatusRecord().hp, 60);
    EXPECT_EQ(member->GetStatusRecord().lives, 0);
    EXPECT_EQ(member->GetStatusRecord().powerGauge, 1.2f);
    EXPECT_EQ(member->GetFrameCounter(), -60);
    EXPECT_NE(member->GetCollisionState() & kCollisionPaused, 0u);
    EXPECT_EQ(PartyData::Instance().GetStatusRecord(chara::ORLEN).lives, 0) << "the lost life is in the store";

    // The card ends: the member (revived at home) lands at once, and the party's turn comes back.
    ASSERT_TRUE(RunUntil(State::EndEnemySpell, 400));
    ASSERT_TRUE(RunUntil(State::PartyTurn));
    EXPECT_TRUE(member->IsInState(&BattleUnit::StateIdle));
    EXPECT_EQ(member->GetPosition(), PartyHome(0));
    EXPECT_EQ(member->GetCollisionState() & kCollisionPaused, 0u);

    // The last life: a blow to 0 HP; the member falls for good, the placeholder takes its slot, and without
    // its heroine the party has lost.
    ThreeSteps(member);
    ASSERT_TRUE(RunUntil(State::WaitEnemyAttack));
    Enemy0()->damage = 1000;
    member->TakeDamage(Enemy0(), false);
    ASSERT_TRUE(RunUntil([&] { return member->IsDefeatFinished(); }, 60));
    ASSERT_TRUE(RunUntil(State::GameOver, 60));
    EXPECT_NE(dynamic_cast<DummyPlayer*>(battle()->GetPartyUnit(0)), nullptr);
    const StatusRecord& stored = PartyData::Instance().GetStatusRecord(chara::ORLEN);
    EXPECT_EQ(stored.hp, 1);
    EXPECT_EQ(stored.lives, 0);
    EXPECT_EQ(stored.powerGauge, 0.0f);
}

TEST_F(PlayerBattleSceneTest, AnAmbushAddsHalfToWhatTheMemberTakesInTheFirstPhaseOnly) {
    TestCharacter* member = StartWithHeroine(0.0f, kEncounterAmbush);
    ASSERT_NE(member, nullptr);
    ASSERT_TRUE(RunUntil(State::WaitEnemyAttack));
    EXPECT_EQ(battle()->GetPhaseCount(), 1);
    Enemy0()->damage = 20;
    EXPECT_EQ(member->TakeDamage(Enemy0(), false), 30) << "a blow";
    Enemy0()->damage = 10;
    TestEnemyShot* shot = kovolib::ObjectManager::Instance().Create<TestEnemyShot>(Enemy0());
    member->OnHit(shot);
    shot->Kill();
    EXPECT_EQ(member->GetStatusRecord().hp, 60 - 30 - 15) << "and a shot";

    // The enemies' next phase in the same battle: no bonus.
    ASSERT_TRUE(RunUntil(State::PartyTurn));
    ThreeSteps(member);
    ASSERT_TRUE(RunUntil(State::WaitEnemyAttack));
    EXPECT_EQ(battle()->GetPhaseCount(), 3);
    EXPECT_EQ(member->TakeDamage(Enemy0(), false), 10);
}

}  // namespace
}  // namespace palvo::battle
