// The enemy base on its own: the member it picks, the damage of its hits with the spread, the statuses it rolls,
// its attack turn, the walk and flight home, the spell card that follows a lost life, and the defeat fade that
// pays its rewards at its end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/scene/ObjectConstants.h"
#include "game/SystemHub.h"
#include "game/battle/BattleMath.h"
#include "game/battle/BattleState.h"
#include "game/battle/interface/DamageDraw.h"
#include "game/object/HitStopWatcher.h"
#include "game/object/ShimmerEffect.h"
#include "tests/game/battle/enemy/EnemyTestSupport.h"

namespace palvo::battle {
namespace {

using enemytest::EnemyRecord;
using enemytest::TestEnemy;
using enemytest::TestMember;
using kovolib::Vec3;
using namespace palvo::status;

// Each test starts from one fresh enemy with the FAIRY record. Tests that need opponents add them
// with MakeMember, and read rewards and the spell bonus from the BattleState singleton.
class EnemyBaseTest : public enemytest::EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        enemy = MakeEnemy<TestEnemy>(EnemyRecord(chara::FAIRY));
        ASSERT_NE(enemy, nullptr);
    }
    void TearDown() override {
        // SystemHub is a singleton, so a caption that a spell card test leaves showing would still
        // be there for the next test.
        SystemHub::Instance().ClearCaptions();
        EnemyTest::TearDown();
    }
    // Frames until the enemy is in the state (at most limit); the frames it took.
    int RunUntil(void (BattleUnit::*state)(), int limit = 600) {
        // The state is checked only after a frame has run, so the smallest result is 1, even if
        // the enemy was in the state at the call. A result of -1 means the limit ran out, which
        // fails the equality and greater-than-zero checks of the callers.
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (enemy->IsInState(state)) return i;
        }
        return -1;
    }
    BattleState& state = BattleState::Instance();
    TestEnemy* enemy = nullptr;
};

TEST_F(EnemyBaseTest, TargetsAreDrawnPastEmptySlotsAndSlotThreeGivesWayToTheHeroine) {
    struct Case {
        const char* what;
        std::vector<int> empty;
        double shares[4];
    };
    // The draw is even over four slots, and an empty slot passes its quarter to the next one,
    // wrapping from 3 to 0. With slots 1 and 2 empty, draws 1 and 2 reach slot 3, and slot 3 gives
    // way to the filled slot 0, so slot 0 gets all four quarters. With slot 0 empty there is
    // nobody to give way to, so slot 3 keeps its own quarter.
    const Case cases[] = {
        {"all four filled: slot 3 gives its quarter to slot 0", {}, {0.5, 0.25, 0.25, 0.0}},
        {"slot 0 empty: its quarter goes on to slot 1, and slot 3 is kept", {0}, {0.0, 0.5, 0.25, 0.25}},
        {"slots 1 and 2 empty: their draws walk on to slot 3, then to 0", {1, 2}, {1.0, 0.0, 0.0, 0.0}},
        {"only slot 2 filled", {0, 1, 3}, {0.0, 0.0, 1.0, 0.0}},
    };
    BattleUnit* members[kPartySlots];
    for (int32_t slot = 0; slot < kPartySlots; ++slot) members[slot] = MakeMember(slot);
    constexpr int kDraws = 4000;
    for (const Case& c : cases) {
        // The members stay on the board through all cases, and a slot counts as empty when its
        // attacksPerTurn is 0. All four are set back to 1 first, because the case before has left
        // some of them at 0.
        for (int32_t slot = 0; slot < kPartySlots; ++slot) members[slot]->GetStatusRecord().attacksPerTurn = 1;
        for (int slot : c.empty) members[slot]->GetStatusRecord().attacksPerTurn = 0;
        int counts[4] = {};
        for (int i = 0; i < kDraws; ++i) {
            const int32_t slot = enemy->ChooseTarget(true);
            ++counts[slot];
            // The returned slot and the stored target have to agree on every single draw, not just
            // in the totals.
            ASSERT_EQ(enemy->GetTarget(), members[slot]) << c.what;
        }
        // The tolerance is 160 of 4000 draws. A half share has a standard deviation of about 32
        // draws and a quarter share about 27, so chance alone stays well inside it.
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_NEAR(counts[slot], c.shares[slot] * kDraws, 0.04 * kDraws) << c.what << ", slot " << slot;
    }
}

TEST_F(EnemyBaseTest, WithNoMemberLeftTheSearchEndsAtSlotZeroWithoutATarget) {
    for (int32_t slot = 0; slot < kPartySlots; ++slot) MakeMember(slot)->GetStatusRecord().attacksPerTurn = 0;
    // A target is set beforehand so that the null below shows that the search cleared it, rather
    // than that it was never set.
    enemy->SetTarget(board.GetPartyUnit(2));
    EXPECT_EQ(enemy->ChooseTarget(true), 0);
    EXPECT_EQ(enemy->GetTarget(), nullptr);
    // Without any board at all (no battle) the same.
    BattleState::Instance().setBoardForTest(nullptr);
    EXPECT_EQ(enemy->ChooseTarget(true), 0);
    EXPECT_EQ(enemy->GetTarget(), nullptr);
}

TEST_F(EnemyBaseTest, AnAttackStartsARowAndTheEnemyIsIdleAgainWhenTheRowEnds) {
    MakeMember(0);
    EXPECT_TRUE(enemy->StartAttack(true, nullptr, 0));
    EXPECT_EQ(enemy->GetAttacksUsed(), 1);
    // The refused call must leave the running attack alone, as the state and motion checks below
    // confirm.
    EXPECT_FALSE(enemy->StartAttack(true, nullptr, 0)) << "one attack per turn";
    EXPECT_EQ(enemy->ChooseTarget(false), 0);
    EXPECT_TRUE(enemy->IsInState(&BattleUnit::StateAttacking));
    EXPECT_EQ(enemy->GetMotion(), 7) << "the row's motion, SHOT01";
    // AttackUpdate1 leaves the row once its counter reaches attackFrames, which is 10. It goes to
    // StateAttackFinished instead of straight to idle, and that state takes one more frame, so
    // idle is seen on frame 11.
    EXPECT_EQ(RunUntil(&BattleUnit::StateIdle), enemy->attackFrames + 1) << "through the attack-finished state";
    EXPECT_EQ(enemy->GetMotion(), kMotionIdle);
}

// The damage before the spread, and the spread drawn from the C generator.
TEST_F(EnemyBaseTest, DamageFollowsTheFormulaAndSpreadsByATenthAtLeastTen) {
    struct Case {
        const char* what;
        int32_t attack, defence;
        std::vector<STATUS_ID> statuses;
        float attackMultiplier, multiplier;
        int32_t unspread;
    };
    // The unspread value is attack squared over defence, times both multipliers, cut to a whole
    // number: 20 * 20 / 10 = 40, and 40 * 0.18 * 1.5 = 10.8 gives 10. Statuses change the attack
    // first, and it is cut to a whole number before squaring. DRUNK turns 100 into 129, and 129 *
    // 129 / 100 gives 166, where an attack of 130 would give 169. BLESS makes 20 into 22 (48), and
    // CURSE makes it 18 (32).
    const Case cases[] = {
        {"attack 20 against defence 10", 20, 10, {}, 1.0f, 1.0f, 40},
        {"the attack's and the shot's multipliers", 20, 10, {}, 0.18f, 1.5f, 10},
        {"DRUNK: the factor is the float 1.29999995", 100, 100, {DRUNK}, 1.0f, 1.0f, 166},
        {"BLESS beats CURSE", 20, 10, {BLESS, CURSE}, 1.0f, 1.0f, 48},
        {"CURSE", 20, 10, {CURSE}, 1.0f, 1.0f, 32},
        {"FROST and MAGIC_UP in float steps", 100, 100, {FROST, MAGIC_UP}, 1.0f, 1.0f, 108},
        {"a defence of 0 counts as 1", 20, 0, {}, 1.0f, 1.0f, 400},
        {"a square beyond 32 bits", 50000, 50000, {}, 1.0f, 1.0f, 50000},
        {"1000 spreads by a tenth", 100, 10, {}, 1.0f, 1.0f, 1000},
        {"1 spreads by the least width and is held at 0", 10, 100, {}, 1.0f, 1.0f, 1},
        {"nothing: no spread drawn", 20, 10, {}, 0.0f, 1.0f, 0},
    };
    for (const Case& c : cases) {
        StatusRecord& r = enemy->GetStatusRecord();
        r.attack = c.attack;
        // The same enemy serves every case, so statuses from the case before must go before the
        // listed ones are set.
        for (int32_t& s : r.status) s = 0;
        for (STATUS_ID s : c.statuses) r.status[s] = 3;
        enemy->SetDamageMultiplier(c.attackMultiplier);
        for (uint32_t seed : {1u, 2u, 9u, 12u}) {
            // The generator is seeded twice with the same seed. The first pass learns the number
            // that ComputeDamage will draw, and the second puts the generator back so that it
            // really draws that number.
            kovolib::CSrand(seed);
            const int draw = kovolib::CRand();
            kovolib::CSrand(seed);
            const int32_t d = enemy->ComputeDamage(c.defence, false, c.multiplier);
            int32_t expected = 0;
            if (c.unspread > 0) {
                // The width s is a tenth of the damage but at least 10, and the offset runs from
                // -s/2 to s - s/2 - 1. A damage of 40 has width 10 and lands in 35 to 44; 1000 has
                // width 100 and lands in 950 to 1049. A damage of 1 could fall to -4, hence the
                // floor at 0.
                const int32_t s = std::max(10, c.unspread / 10);
                expected = std::max(0, c.unspread + draw % s - s / 2);
            }
            EXPECT_EQ(d, expected) << c.what << ", seed " << seed;
            if (c.unspread == 0) {
                EXPECT_EQ(kovolib::CRand(), draw) << c.what << ": the generator was not drawn";
            }
        }
    }
}

TEST_F(EnemyBaseTest, EachStatusBitIsKeptWithElevenChancesInAHundredAndNoBitsDrawNothing) {
    enemy->SetStatusAttack(0, 5);
    kovolib::SeedAllRandom(3);
    EXPECT_EQ(enemy->RollStatusMask(), 0u);
    // This is the first number after the roll. Seeding again and drawing the same number proves
    // that the roll took nothing from the generator.
    const uint32_t next = kovolib::RandomInt(100);
    kovolib::SeedAllRandom(3);
    EXPECT_EQ(kovolib::RandomInt(100), next) << "no draw without status bits";

    // The order matters: the loop below spends one draw per entry, so the entries must stand in
    // the order in which RollStatusMask visits the bits.
    const STATUS_ID bits[] = {POISON, CHAIN, CURSE};
    enemy->SetStatusAttack(1u << POISON | 1u << CHAIN | 1u << CURSE, 5);
    EXPECT_EQ(enemy->GetStatusTurns(), 5);
    int kept = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        kovolib::SeedAllRandom(seed);
        uint32_t expected = 0;
        for (STATUS_ID s : bits)
            if (kovolib::RandomInt(100) <= 10) expected |= 1u << s;
        kovolib::SeedAllRandom(seed);
        const uint32_t mask = enemy->RollStatusMask();
        ASSERT_EQ(mask, expected) << "seed " << seed << ": one draw per set bit, in ascending order";
        kept += __builtin_popcount(mask);
    }
    // The test value <= 10 accepts the eleven numbers 0 to 10. Three bits over 300 seeds make 900
    // draws, so about 99 are kept, and 69 to 129 pass.
    EXPECT_NEAR(kept, 0.11 * 900, 30);
}

TEST_F(EnemyBaseTest, ASurvivorThatNeverMovedWalksHomeAtOnceAndOneAwayWalksAtThree) {
    const Vec3 home = EnemyHome(0);
    EXPECT_TRUE(enemy->CheckAlive());
    EXPECT_TRUE(enemy->IsInState(&BattleUnit::StateWalkHome));
    // Home is already reached, so this one frame ends the walk. The direction has length zero
    // here, and normalising it by plain division would spoil the velocity.
    Frame();
    EXPECT_TRUE(enemy->IsInState(&BattleUnit::StateIdle));
    EXPECT_EQ(enemy->GetPosition(), home);
    EXPECT_EQ(enemy->GetVelocity(), Vec3()) << "a zero direction stays zero, never NaN";

    // Home now lies 30 to the right while the enemy faces left, so CheckAlive has to turn it round
    // as well as start the walk.
    enemy->SetPosition(home + Vec3(-30.0f, 0.0f, 0.0f));
    enemy->SetFacingLeft(true);
    EXPECT_TRUE(enemy->CheckAlive());
    EXPECT_FALSE(enemy->IsFacingLeft());
    Frame();
    EXPECT_FLOAT_EQ(enemy->GetVelocity().x, 3.0f);
    // The frame above covered 3 of the 30. Eight more frames cover 24, and the remaining 3 are
    // closed by placing the enemy exactly on its home, which the exact comparison below relies on.
    EXPECT_EQ(RunUntil(&BattleUnit::StateIdle), 8) << "27 more to go, the last 3 within reach";
    EXPECT_EQ(enemy->GetPosition(), home);
}

TEST_F(EnemyBaseTest, TheDefeatFadeLastsTwentyFramesAndPaysItsRewardsAtTheEnd) {
    enemy->GetStatusRecord().hp = 0;
    enemy->GetStatusRecord().status[POISON] = 3;  // a tint running through the fade
    enemy->ResetTint();
    // The handle can still be asked about the enemy after the fade has removed it, when the raw
    // pointer may no longer be used.
    kovolib::ObjectHandle<TestEnemy> handle(enemy);
    EXPECT_FALSE(enemy->CheckAlive());
    EXPECT_TRUE(enemy->IsInState(&BattleUnit::StateDefeat));
    Frames(19);
    EXPECT_EQ(state.GetExp(), 0);
    EXPECT_EQ(state.GetMoney(), 0);
    EXPECT_TRUE(handle.IsAlive());
    EXPECT_NE(enemy->GetTintTimer(), 0);
    // The twentieth frame is driven by hand as an object update and a collision update, so that
    // the tint can be read between the two, before the enemy is checked to be gone.
    kovolib::ObjectManager::Instance().Update();
    EXPECT_EQ(enemy->GetTintTimer(), 0) << "cleared at the end of the fade";
    kovolib::CollisionList::Instance().Update();
    EXPECT_EQ(state.GetExp(), 30);
    EXPECT_EQ(state.GetScore(), 300) << "level 3 x 100";
    EXPECT_EQ(state.GetMoney(), 50);
    EXPECT_FALSE(handle.IsAlive());
}

TEST_F(EnemyBaseTest, ALostLifeStartsTheNextSpellCardWithItsNameBonusAndPhase) {
    StatusRecord record = EnemyRecord(chara::HIGHFAIRY2);
    // The card is chosen by the lives already lost, maxLives - lives. Here 2 - 1 = 1 picks the
    // second name, phase 2 and twice the record's bonus of 1000.
    record.maxLives = 2;
    record.lives = 1;  // one spell bar already lost
    CharacterData data;
    std::strcpy(data.spellCardNames[0], "First");
    std::strcpy(data.spellCardNames[1], "Second");
    enemy->SetData(record, data);

    EXPECT_EQ(enemy->StartSpell(), 0) << "no life lost";
    // The flag marks a lost life that still has its card to come. StartSpell uses it up, so one
    // lost life starts one card.
    enemy->SetSpellFlag(true);
    EXPECT_EQ(enemy->StartSpell(), 1);
    EXPECT_FALSE(enemy->GetSpellFlag());
    EXPECT_EQ(SystemHub::Instance().GetCaptionText(), "Second");
    EXPECT_TRUE(enemy->IsInState(&BattleUnit::StateSpellStart));
    EXPECT_EQ(enemy->GetMotion(), kMotionSpellOn);

    // More than 60 frames, then the next wrap of the 30-frame SPELLON motion.
    EXPECT_EQ(RunUntil(&BattleUnit::StateSpellAttack), 90);
    EXPECT_EQ(state.GetSpellBonus(), 2000) << "the bonus of the second card is doubled";
    EXPECT_EQ(enemy->spellPhases, std::vector<int32_t>{2});
    EXPECT_EQ(SystemHub::Instance().GetCaptionText(), "");
    EXPECT_EQ(enemy->GetMotion(), kMotionFloat);
    ASSERT_NE(enemy->spellShimmer(), nullptr);
    EXPECT_NE(enemy->GetFlags() & kovolib::kFlagPostPass, 0u) << "drawn above the haze";

    // Caught: the spell steps hold for 29 frames.
    enemy->SetCaught();
    // The caught counter reads 29 after 28 frames and is back at 0 after one more, which makes the
    // hold 29 frames long.
    Frames(28);
    EXPECT_EQ(enemy->GetCaught(), 29);
    Frame();
    EXPECT_EQ(enemy->GetCaught(), 0);
    // SpellStep1 ends when the frame counter has reached spellFrames, which is 10. The counter
    // went on during the hold and is past that already, so the first step that runs again ends the
    // card.
    EXPECT_EQ(RunUntil(&BattleUnit::StateIdle), 1) << "the spell step's own time ran meanwhile";
}

TEST_F(EnemyBaseTest, ASpellCardNameOutsideTheTableShowsNothing) {
    StatusRecord record = EnemyRecord(chara::HIGHFAIRY2);
    // With 9 lives lost the row would be 9, past the end of the names. The card must still start,
    // but with an empty caption that replaces "before".
    record.maxLives = 9;
    record.lives = 0;
    CharacterData data;
    std::memset(data.spellCardNames, 'x', sizeof(data.spellCardNames));  // no terminators anywhere
    enemy->SetData(record, data);
    enemy->SetSpellFlag(true);
    SystemHub::Instance().SetCaption("before");
    EXPECT_EQ(enemy->StartSpell(), 1);
    EXPECT_EQ(SystemHub::Instance().GetCaptionText(), "");

    // Now 8 - 1 gives row 7, which exists. Its name has no terminator, so the copy must stop at
    // kSpellCardNameSize characters instead of running on into whatever follows the field.
    record.maxLives = 8;
    record.lives = 1;
    enemy->SetData(record, data);
    enemy->SetSpellFlag(true);
    enemy->StartSpell();
    EXPECT_EQ(SystemHub::Instance().GetCaptionText(), std::string(kSpellCardNameSize, 'x')) << "row 7, within its field";
}

TEST_F(EnemyBaseTest, TheNextLifeRefillsHpAndFliesHomeEvenWhenItsVelocityIsCleared) {
    StatusRecord& r = enemy->GetStatusRecord();
    r.maxLives = 2;
    r.lives = 2;
    r.hp = -5;
    // Two attacks per turn would leave the enemy able to act, so the check below shows that
    // NextLife also ends its turn.
    r.attacksPerTurn = 2;
    r.status[POISON] = 3;
    r.status[BLESS] = -1;
    enemy->SetPosition(EnemyHome(0) + Vec3(0.0f, 150.0f, 0.0f));
    enemy->SetCaught();
    enemy->NextLife();
    EXPECT_EQ(r.lives, 1);
    EXPECT_EQ(r.hp, r.maxHp);
    EXPECT_FALSE(enemy->HasAttacksLeft());
    EXPECT_EQ(r.status[POISON], 0);
    EXPECT_EQ(r.status[BLESS], -1) << "a permanent status stays";
    EXPECT_EQ(enemy->GetCaught(), 0);
    EXPECT_TRUE(enemy->IsInState(&BattleUnit::StateFlyHome));
    // The distance of 150 gives exactly the top speed, 150 / 30 = 5, and the sign is negative
    // because home lies at the smaller y.
    EXPECT_FLOAT_EQ(enemy->GetVelocity().y, -5.0f) << "a thirtieth of 150, at most 5";
    Frame();
    // The controller clears every enemy's velocity as the card ends.
    enemy->SetVelocity(Vec3());
    // The flight has to arrive without relying on the velocity that NextLife set. If it did rely
    // on it, the enemy would hang in the air and RunUntil would return -1.
    const int frames = RunUntil(&BattleUnit::StateIdle);
    EXPECT_GT(frames, 0);
    EXPECT_EQ(enemy->GetPosition(), EnemyHome(0));
}

TEST_F(EnemyBaseTest, BracingGuardsAndFinishingReturnsToIdle) {
    enemy->BeginDefend();
    EXPECT_TRUE(enemy->IsInState(&BattleUnit::StateBrace));
    EXPECT_EQ(enemy->GetMotion(), kMotionDamage);
    EXPECT_TRUE(enemy->isGuarding());
    enemy->FinishAction();
    EXPECT_TRUE(enemy->IsInState(&BattleUnit::StateIdle));
    EXPECT_EQ(enemy->GetMotion(), kMotionIdle);
    EXPECT_EQ(enemy->GetSpellCardIndex(), enemy->GetStatusRecord().lives);
}

TEST_F(EnemyBaseTest, WithItsPoolsFullAHitAndASpellCardGoOnWithoutNumbersWatchersOrHaze) {
    // Make returns null once a pool has no room, so each loop takes every object that SetUp
    // reserved. Whatever the hit and the card ask for afterwards comes back null.
    while (Make<DamageDraw>()) {}
    while (Make<HitStopWatcher>()) {}
    while (Make<ShimmerEffect>()) {}
    TestMember* member = MakeMember(0);
    ASSERT_NE(member, nullptr);
    member->damage = 40;
    // The member's 40 damage against 30 hp leaves -10, because hp is not held at 0. Dropping below
    // zero with a life in hand is what raises the spell flag.
    enemy->GetStatusRecord().hp = 30;
    enemy->GetStatusRecord().lives = enemy->GetStatusRecord().maxLives = 1;

    enemy->OnHit(member);
    EXPECT_EQ(enemy->GetStatusRecord().hp, -10);
    EXPECT_TRUE(enemy->IsInState(&BattleUnit::StateHitStun));
    EXPECT_TRUE(enemy->GetSpellFlag());

    EXPECT_EQ(enemy->StartSpell(), 1);
    EXPECT_GT(RunUntil(&BattleUnit::StateSpellAttack), 0);
    EXPECT_EQ(enemy->spellShimmer(), nullptr);
    EXPECT_EQ(enemy->GetFlags() & kovolib::kFlagPostPass, 0u) << "nothing lifted above a haze that is not there";
    // The missing haze must not hold up the card: it ends after the usual spellFrames of 10.
    EXPECT_EQ(RunUntil(&BattleUnit::StateIdle), 10) << "the card runs its steps";
}

}  // namespace
}  // namespace palvo::battle
