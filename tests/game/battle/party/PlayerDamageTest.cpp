// The party member's damage: the formula with its statuses, spread, POWER and the card's hit bonus; the weapon's
// status roll; direct hits and settling afterwards; enemy shots with their statuses and the dodging member's
// fall; the spell card's cost and cut-in; the defeat with lives and POWER, the revive and the final defeat.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/scene/ObjectManager.h"
#include "game/SystemHub.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleMath.h"
#include "game/battle/BattleState.h"
#include "game/battle/interface/HitCountDraw.h"
#include "game/battle/interface/HpMeter.h"
#include "game/data/PartyData.h"
#include "game/widget/GraphicsRegistry.h"
#include "tests/game/battle/party/PlayerTestSupport.h"

namespace palvo::battle {
namespace {

using namespace palvo::status;
using battletest::TestEnemyUnit;
using kovolib::Vec3;
using playertest::MemberRecord;
using playertest::TestCharacter;
using playertest::TestEnemyShot;

// Drives members, enemies and shots directly, frame by frame, with no battle controller choosing
// the steps. A test builds a StatusRecord, makes the member from it, then calls a hit, roll or
// spell method and checks the record, the state function and the effects or numbers left behind.
// Random results are checked by reseeding the shared generator and repeating the expected draws,
// so the number and order of draws are part of what these tests fix.
class PlayerDamageTest : public playertest::PlayerFixture {
protected:
    // The registry is a singleton, so what the cut-in test registers would outlast it. It is reset
    // before the base fixture takes down the rest.
    void TearDown() override {
        GraphicsRegistry::Instance().Reset();
        PlayerFixture::TearDown();
    }
};

// Works each case out a second time from a hand-computed value before the spread. Order matters
// because every stage truncates: statuses change the inputs, defence divides, the spread is added,
// then POWER and finally the card's hits scale the result.
TEST_F(PlayerDamageTest, TheDamageFormulaAppliesStatusesThenTheSpreadThenPowerAndTheCardsHitBonus) {
    struct Case {
        const char* name;
        int32_t attack, power, intelligence;
        std::vector<STATUS_ID> statuses;
        bool magical;
        int32_t defence;
        float memberMultiplier, multiplier, powerGauge;
        int32_t spellHits;  // -1: outside the member's spell card
        // Damage after statuses, defence and both multipliers but before anything random, e.g. 10
        // x 10 / 1 x 1.5 x 2.0 = 300. The loop derives the rest from it.
        int32_t beforeSpread;
    };
    const Case cases[] = {
        {"magical: attack x int / defence", 100, 10, 50, {}, true, 25, 1.0f, 1.0f, 0.0f, -1, 200},
        {"physical: power squared / defence", 10, 60, 10, {}, false, 20, 1.0f, 1.0f, 0.0f, -1, 180},
        // The factors are floats: 1.3 is 1.29999995, so 60 x 1.3 truncates to 77.
        {"DRUNK", 10, 60, 10, {DRUNK}, false, 10, 1.0f, 1.0f, 0.0f, -1, 77 * 77 / 10},
        {"BLESS before CURSE", 10, 60, 10, {BLESS, CURSE}, false, 10, 1.0f, 1.0f, 0.0f, -1, 66 * 66 / 10},
        {"CURSE", 10, 60, 10, {CURSE}, false, 10, 1.0f, 1.0f, 0.0f, -1, 54 * 54 / 10},
        {"FROST and POWER_UP: 1.04999995", 10, 60, 10, {FROST, POWER_UP}, false, 10, 1.0f, 1.0f, 0.0f, -1, 62 * 62 / 10},
        {"MAGIC_DOWN", 100, 10, 50, {MAGIC_DOWN}, true, 25, 1.0f, 1.0f, 0.0f, -1, 75 * 50 / 25},
        {"DRUNK, FROST, MAGIC_UP", 100, 10, 100, {DRUNK, FROST, MAGIC_UP}, true, 100, 1.0f, 1.0f, 0.0f, -1,
         134 * 109 / 100},
        {"both multipliers", 10, 10, 10, {}, false, 1, 1.5f, 2.0f, 0.0f, -1, 300},
        {"a defence of 0 divides as 1", 10, 10, 10, {}, false, 0, 1.0f, 1.0f, 0.0f, -1, 100},
        {"small damage still spreads +-5", 10, 10, 10, {}, false, 4, 1.0f, 1.0f, 0.0f, -1, 25},
        {"POWER 2.5: +25 %", 10, 10, 10, {}, false, 1, 1.0f, 1.0f, 2.5f, -1, 100},
        {"the member's card: +1 % a hit", 10, 10, 10, {}, false, 1, 1.0f, 1.0f, 0.0f, 20, 100},
        {"no power: nothing, no draw", 10, 0, 10, {}, false, 1, 1.0f, 1.0f, 0.0f, -1, 0},
    };
    for (const Case& c : cases) {
        StatusRecord record = MemberRecord(1, kAttacker);
        record.attack = c.attack;
        record.power = c.power;
        record.intelligence = c.intelligence;
        record.powerGauge = c.powerGauge;
        // Two turns left is enough to make a status count; the formula cases vary which statuses
        // are active, not how long they last.
        for (STATUS_ID s : c.statuses) record.status[s] = 2;
        TestCharacter* member = MakeMember(record);
        member->SetDamageMultiplier(c.memberMultiplier);
        // Outside the card the hit count is set to 50 rather than 0, so a hit bonus applied in the
        // wrong state would show up as half as much damage again.
        BattleState::Instance().SetHitCount(c.spellHits < 0 ? 50 : c.spellHits);
        if (c.spellHits >= 0) member->SetState(&BattleUnit::StateSpellAttack);

        // The same seed is used twice: once to learn the number ComputeDamage is about to draw,
        // once to let it draw that number itself. Any extra draw ahead of the spread would break
        // the match.
        kovolib::SeedAllRandom(7);
        const int r = kovolib::CRand();
        kovolib::SeedAllRandom(7);
        const int32_t d = member->ComputeDamage(c.defence, c.magical, c.multiplier);
        if (c.beforeSpread <= 0) {
            EXPECT_EQ(d, 0) << c.name;
            // The generator still gives its first number after the call, so a result of 0 has used
            // up no randomness.
            EXPECT_EQ(kovolib::CRand(), r) << c.name << ": no draw";
        } else {
            // The spread is a tenth of the damage, but at least 10. For 200 it is 20, giving 190
            // to 209; for 25 the tenth is 2, so 10 is used and the result lies between 20 and 29.
            const int32_t s = c.beforeSpread / 10 < 10 ? 10 : c.beforeSpread / 10;
            int32_t expected = c.beforeSpread + r % s - s / 2;
            // POWER scales the damage after the spread and truncates: a spread result of 95 at
            // POWER 2.5 gives 118.75, hence 118. The hit bonus then works on that whole number, so
            // merging the two factors could change the result by one.
            expected = TruncToInt(expected * (1.0 + 0.1 * static_cast<double>(c.powerGauge)));
            if (c.spellHits >= 0) expected = TruncToInt(expected * (1.0 + 0.01 * c.spellHits));
            EXPECT_EQ(d, expected) << c.name;
        }
        member->Kill();
        Frame();
    }
}

// The expected mask is built from the same draws the member will make: POISON first, then BURN,
// each at the bit numbered by its status id. Keeping 0 to 20 inclusive is what makes it 21 chances
// and not 20.
TEST_F(PlayerDamageTest, TheWeaponsStatusesAreEachKeptWith21ChancesIn100) {
    TestCharacter* member = MakeMember(MemberRecord(1, kAttacker));
    EXPECT_EQ(member->GetStatusTurns(), 3);
    int kept = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        kovolib::SeedAllRandom(seed);
        const uint32_t poison = kovolib::RandomInt(100) <= 20 ? 1u << POISON : 0u;
        const uint32_t burn = kovolib::RandomInt(100) <= 20 ? 1u << BURN : 0u;
        // Seeded again so that RollStatusMask starts from the draw that decided poison above.
        kovolib::SeedAllRandom(seed);
        const uint32_t mask = member->RollStatusMask();
        EXPECT_EQ(mask, poison | burn) << "seed " << seed << ": one draw per bit, in id order";
        kept += mask != 0;
    }
    // Guards against a mask that is constantly empty or constantly set. Two rolls both miss with
    // 0.79 x 0.79, about 0.62, so roughly 15 of the 40 seeds should keep something.
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 40);

    StatusRecord bare = MemberRecord(2, kAttacker);
    // A weapon of -1 means none is equipped. The status roll, the turns and the card index must
    // all cope with it, giving 0, 0 and -1.
    bare.weapon = -1;
    TestCharacter* unarmed = MakeMember(bare);
    kovolib::SeedAllRandom(5);
    const uint32_t first = kovolib::RandomInt(100);
    kovolib::SeedAllRandom(5);
    EXPECT_EQ(unarmed->RollStatusMask(), 0u);
    EXPECT_EQ(kovolib::RandomInt(100), first) << "no weapon, no draw";
    EXPECT_EQ(unarmed->GetStatusTurns(), 0);
    EXPECT_EQ(unarmed->GetSpellCardIndex(), -1);
}

// Follows two blows of 30 against 50 HP: the first leaves 20, the second would leave -10 and is
// held at 0. The member starts out facing right, so the later check for facing left proves the
// blow turned it towards the enemy at x -80.
TEST_F(PlayerDamageTest, ADirectHitStunsTheMemberAndCheckAliveDefeatsOneLeftAtNoHp) {
    TestEnemyUnit* enemy = MakeEnemy({-80.0f, 0.0f, 0.0f});
    enemy->damage = 30;
    TestCharacter* member = MakeMember(MemberRecord(1, kAttacker, 0, 50));
    member->SetFacingLeft(false);
    member->BeginDefend();
    EXPECT_TRUE(member->IsInState(&BattleUnit::StateBrace));

    EXPECT_EQ(member->TakeDamage(enemy, false), 30);
    EXPECT_EQ(member->GetStatusRecord().hp, 20);
    EXPECT_TRUE(member->IsInState(&BattleUnit::StateHitStun));
    EXPECT_EQ(member->GetMotion(), kMotionDamage);
    EXPECT_TRUE(member->IsFacingLeft());
    EXPECT_EQ(LiveCount(kKindDamageNumber), 1);
    // The damage motion (one frame of 12) wraps: back to bracing for the next blow.
    EXPECT_EQ(FramesUntil(member, &BattleUnit::StateBrace), 12);

    EXPECT_EQ(member->TakeDamage(enemy, false), 30);
    EXPECT_EQ(member->GetStatusRecord().hp, 0) << "never below 0";
    EXPECT_TRUE(member->IsPinch());
    // After a direct hit it is CheckAlive that is relied on to start the fall. Its result does not
    // tell a fallen member from a survivor, since the next test gets false for survivors too; the
    // state has to be read.
    EXPECT_FALSE(member->CheckAlive());
    EXPECT_TRUE(member->IsInState(&BattleUnit::StateDefeat)) << "a member at 0 HP does not fight on";
    EXPECT_EQ(EffectsListed("eff_player_exp_00"), 1);
    EXPECT_FALSE(member->CheckAlive());
    EXPECT_TRUE(member->IsInState(&BattleUnit::StateDefeat)) << "nothing changes while falling";
}

// Covers both ways back for a survivor. With the motion at its first frame the member goes idle
// and is put at its home, x 80 instead of 70; in mid-motion it passes through StateRecover first.
TEST_F(PlayerDamageTest, CheckAliveSendsASurvivorHomeOrLetsItsMotionFinishFirst) {
    TestCharacter* member = MakeMember(MemberRecord(1, kAttacker));
    member->SetPosition(Vec3(70.0f, 0.0f, 0.0f));
    member->SetState(&BattleUnit::StateHitStun);
    EXPECT_FALSE(member->CheckAlive());
    EXPECT_TRUE(member->IsInState(&BattleUnit::StateIdle)) << "at the first frame of its motion";
    EXPECT_EQ(member->GetPosition(), Vec3(80.0f, 0.0f, 0.0f));

    // A blow may come without an attacker: null is accepted here and still starts the damage
    // motion.
    member->TakeDamage(nullptr, false);
    Frames(3);  // inside the damage motion
    EXPECT_FALSE(member->CheckAlive());
    EXPECT_TRUE(member->IsInState(&BattleUnit::StateRecover));
    EXPECT_GT(FramesUntil(member, &BattleUnit::StateIdle), 0);

    StatusRecord empty;  // a placeholder's record: no attacks, no HP
    // HP 0 alone must not trigger a defeat, or an unused party slot would play the fall.
    TestCharacter* filler = MakeMember(empty);
    EXPECT_FALSE(filler->CheckAlive());
    EXPECT_FALSE(filler->IsInState(&BattleUnit::StateDefeat)) << "an empty slot never falls";
}

TEST_F(PlayerDamageTest, AnEnemyShotDealsItsShootersDamageAndStatusesWithALabelEach) {
    TestEnemyUnit* enemy = MakeEnemy({-80.0f, 0.0f, 0.0f});
    enemy->damage = 30;
    enemy->statusMask = 1u << POISON | 1u << BURN;
    enemy->statusTurns = 4;
    TestCharacter* member = MakeMember(MemberRecord(1, kAttacker));
    // The guard mask uses the same bit per status id as the shooter's mask, so BURN is filtered
    // out while POISON gets the shooter's 4 turns.
    member->GetStatusRecord().guardMask = 1u << BURN;
    TestEnemyShot* shot = Make<TestEnemyShot>(enemy);
    member->OnHit(shot);
    EXPECT_EQ(member->GetStatusRecord().hp, 70);
    EXPECT_EQ(member->GetStatusRecord().status[POISON], 4);
    EXPECT_EQ(member->GetStatusRecord().status[BURN], 0) << "guarded";
    EXPECT_EQ(LiveCount(kKindEffect), 1) << "one label: one status applied";
    EXPECT_TRUE(member->IsInState(&BattleUnit::StateHitStun));
    EXPECT_GE(EffectsListed(GetEffectName(kEffectShotHit)), 1) << "the shot's hit effect";
    EXPECT_EQ(LiveCount(kKindDamageNumber), 1);

    // A shot whose shooter has left the battle does nothing to the member.
    TestEnemyShot* orphan = Make<TestEnemyShot>(enemy);
    enemy->Kill();
    Frame();
    member->OnHit(orphan);
    EXPECT_EQ(member->GetStatusRecord().hp, 70);

    TestEnemyUnit* strong = MakeEnemy({-80.0f, 0.0f, 0.0f});
    strong->damage = 500;
    TestEnemyShot* last = Make<TestEnemyShot>(strong);
    // 500 damage against the remaining 70 HP stops at 0. Unlike a direct blow followed by
    // CheckAlive, the shot's OnHit starts the defeat itself.
    member->OnHit(last);
    EXPECT_EQ(member->GetStatusRecord().hp, 0);
    EXPECT_TRUE(member->IsInState(&BattleUnit::StateDefeat));
    EXPECT_EQ(EffectsListed("eff_player_exp_00"), 1);
}

// While dodging, damage is not subtracted at all: a single hit ends the life, stores where it
// happened, drops the spell bonus to 0 and tells the shooter once that it caught someone.
TEST_F(PlayerDamageTest, AnyShotThatHitsADodgingMemberCostsALifeAndPausesTheCard) {
    TestCharacter::withFamiliar = true;
    StatusRecord record = MemberRecord(1, kAttacker);
    record.powerGauge = 2.0f;
    TestCharacter* member = MakeMember(record, {0.0f, 0.0f, 0.0f});
    member->PrepareDodge();
    member->SetPosition(Vec3(-40.0f, 30.0f, 0.0f));
    TestEnemyUnit* enemy = MakeEnemy({-80.0f, 0.0f, 0.0f});
    // Just 1 damage, so HP reaching 0 can come from the dodge rule and not from the amount.
    enemy->damage = 1;
    BattleState& state = BattleState::Instance();
    EXPECT_EQ(state.GetSpellBonus(), BattleState::kSpellBonusAtStart);

    member->OnHit(Make<TestEnemyShot>(enemy));
    EXPECT_EQ(member->GetStatusRecord().hp, 0);
    EXPECT_EQ(enemy->caught, 1) << "the card holds its pattern";
    Vec3 lastHit;
    state.GetLastHitPosition(lastHit);
    EXPECT_EQ(lastHit, Vec3(-40.0f, 30.0f, 0.0f));
    EXPECT_EQ(state.GetSpellBonus(), 0);
    EXPECT_NE(member->GetCollisionState() & kCollisionPaused, 0u);
    EXPECT_TRUE(member->IsInState(&BattleUnit::StateDefeat));
    EXPECT_TRUE(member->familiar()->IsInState(&OptionUnitBase::Vanish));
    EXPECT_EQ(LiveCount(kKindDamageNumber), 0) << "no number: the life is lost whatever the damage";
}

TEST_F(PlayerDamageTest, TheMembersBlowPausesItsHitsForTheHitPauseFramesPlusOne) {
    TestCharacter* member = MakeMember(MemberRecord(1, kShooter));
    TestEnemyUnit* enemy = MakeEnemy({-80.0f, 0.0f, 0.0f});
    ASSERT_TRUE(member->StartAttack(true, enemy, 0));
    member->SetHitPause(3);
    // OnHit serves both directions: given an enemy's shot the member is hurt, given the enemy it
    // is attacking its own blow has landed and the hit pause starts.
    member->OnHit(enemy);
    EXPECT_EQ(member->GetHitPauseCounter(), 1);
    // The counter begins at 1, so a pause of 3 still holds after frames 1, 2 and 3 and is lifted
    // on the fourth, when the counter returns to 0.
    for (int frame = 1; frame <= 3; ++frame) {
        Frame();
        EXPECT_NE(member->GetCollisionState() & kCollisionPaused, 0u) << frame;
    }
    Frame();
    EXPECT_EQ(member->GetCollisionState() & kCollisionPaused, 0u);
    EXPECT_EQ(member->GetHitPauseCounter(), 0);
}

TEST_F(PlayerDamageTest, TheMembersHitsPlayTheirEffectAndSoundAndReachTheTarget) {
    TestCharacter* member = MakeMember(MemberRecord(1, kAttacker));
    EXPECT_FALSE(member->HitTarget(false)) << "no target";
    TestEnemyUnit* enemy = MakeEnemy({-80.0f, 0.0f, 0.0f});
    // HitTarget needs a target set beforehand; without one it returns false, as checked above.
    member->SetTarget(enemy);
    EXPECT_TRUE(member->HitTarget(true));
    EXPECT_EQ(enemy->calls.back(), "TakeDamage");
    EXPECT_EQ(EffectsListed(GetEffectName(kEffectShotHit)), 1);

    member->SetHitEffect(5);
    member->PlayHitFeedback(false);
    EXPECT_EQ(EffectsListed(GetEffectName(5)), 1);
    EXPECT_TRUE(member->hitLanded());
    // With true the fixed guard effect plays, whatever effect was chosen through SetHitEffect.
    member->PlayHitFeedback(true);
    EXPECT_EQ(EffectsListed("eff_gurd_n_hit_00"), 1);
    // Counted right before the last call, so the comparison covers that call alone.
    const size_t listed = wrappertest::player().effects().size();
    member->SetHitEffect(27);
    member->PlayHitFeedback(false);
    EXPECT_EQ(wrappertest::player().effects().size(), listed) << "27 and above: no effect";
}

// Each refused row breaks a single condition and leaves the others met. The POWER check has no
// tolerance: 4.999999 is refused.
TEST_F(PlayerDamageTest, ACardNeedsTheFlagFivePowerAndACardWeapon) {
    struct Case {
        bool flag;
        float power;
        int32_t weapon;
        bool ready;
    };
    const Case cases[] = {{true, 5.0f, playertest::kWeaponCard2, true},
                          {false, 5.0f, playertest::kWeaponCard2, false},
                          {true, 4.999999f, playertest::kWeaponCard2, false},  // five pieces from 4.0
                          {true, 5.0f, playertest::kWeaponNoCard, false},
                          {true, 5.0f, -1, false}};
    for (const Case& c : cases) {
        StatusRecord record = MemberRecord(1, kAttacker);
        record.powerGauge = c.power;
        record.weapon = c.weapon;
        TestCharacter* member = MakeMember(record);
        member->SetSpellFlag(c.flag);
        EXPECT_EQ(member->IsSpellReady(), c.ready) << c.flag << " " << c.power << " " << c.weapon;
        member->Kill();
        Frame();
    }
}

// StartSpell returns 0 when refused, 1 for a normal card and 2 for a full-power one. A refusal
// must leave both the gauge and the state alone; otherwise 5.0 becomes 2.5, or 0.0 with the flag.
TEST_F(PlayerDamageTest, ACardCostsHalfTheFullPowerOrAllOfItWithTheFullPowerFlag) {
    struct Case {
        bool flag;
        float power;
        bool fullPower;
        int32_t kind;
        float after;
    };
    const Case cases[] = {{true, 5.0f, false, 1, 2.5f},
                          {true, 5.0f, true, 2, 0.0f},
                          {true, 4.999999f, false, 0, 4.999999f},
                          {false, 5.0f, false, 0, 5.0f}};
    for (const Case& c : cases) {
        StatusRecord record = MemberRecord(1, kAttacker);
        record.powerGauge = c.power;
        TestCharacter* member = MakeMember(record);
        member->SetSpellFlag(c.flag);
        member->SetFullPower(c.fullPower);
        EXPECT_EQ(member->StartSpell(), c.kind);
        EXPECT_EQ(member->GetStatusRecord().powerGauge, c.after);
        EXPECT_EQ(member->IsInState(&BattleUnit::StateSpellStart), c.kind != 0);
        if (c.kind != 0) {
            // The start state begins counting at -600; the cut-in sets the counter to 0, as the
            // next test checks.
            EXPECT_EQ(member->GetFrameCounter(), -600);
        }
        member->Kill();
        Frame();
    }
}

TEST_F(PlayerDamageTest, TheCutInShowsTheCardsNameAndTheCardRunsAfterTheSpellMotion) {
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    // Pools are reserved before the widgets are made from them. The battle state has to know both
    // widgets before the spell starts, as the meter's slide is checked through it.
    objects.Reserve<HpMeter>(1);
    objects.Reserve<HitCountDraw>(1);
    BattleState& state = BattleState::Instance();
    state.SetHpMeter(Make<HpMeter>());
    state.SetHitCountDraw(Make<HitCountDraw>());
    GraphicsRegistry::Instance().Register(1);

    StatusRecord record = MemberRecord(1, kAttacker);
    record.powerGauge = 5.0f;
    CharacterData data;
    // Reading the name must stop at the field's size, since no terminator would end it. The
    // caption is therefore expected to hold exactly kSpellCardNameSize letters.
    std::memset(data.spellCardNames[2], 'x', kSpellCardNameSize);  // a name filling its field, no terminator
    // Put together by hand because the test supplies its own CharacterData; the home must then be
    // set as well.
    TestCharacter* member = Make<TestCharacter>();
    member->SetData(record, data);
    member->SetHome(Vec3(80.0f, 0.0f, 0.0f));
    member->SetSpellFlag(true);
    ASSERT_EQ(member->StartSpell(), 1);

    // No camera to wait for: the cut-in comes at the next frame.
    Frame();
    EXPECT_EQ(SystemHub::Instance().GetCaptionText(), std::string(kSpellCardNameSize, 'x'));
    EXPECT_EQ(EffectsListed("eff_spell_pre_00"), 1);
    EXPECT_EQ(member->GetMotion(), kMotionSpellOn);
    EXPECT_EQ(member->GetFrameCounter(), 0);

    // More than 60 frames of the motion, then its next wrap (the test motion runs 30 frames a round).
    EXPECT_EQ(FramesUntil(member, &BattleUnit::StateSpellAttack), 90);
    EXPECT_EQ(SystemHub::Instance().GetCaptionText(), "");
    // When the card begins, the caption is cleared and the HP meter is already set to slide in,
    // starting from -130.
    EXPECT_EQ(state.GetHpMeter()->GetMode(), HpMeter::kSlideIn);
    EXPECT_EQ(state.GetHpMeter()->GetOffset(), -130.0f);
    EXPECT_EQ(FramesUntil(member, &BattleUnit::StateIdle), playertest::kSpellFrames) << "the character's card";
}

TEST_F(PlayerDamageTest, ACardIndexPastTheEightNamesShowsNoName) {
    StatusRecord record = MemberRecord(1, kAttacker);
    record.powerGauge = 5.0f;
    record.weapon = playertest::kWeaponCard9;
    TestCharacter* member = MakeMember(record);
    // A caption is left standing on purpose: an empty text afterwards proves it was cleared, not
    // merely never set. The card itself still starts, as a missing name is no reason to refuse it.
    SystemHub::Instance().SetCaption("before");
    member->SetSpellFlag(true);
    ASSERT_EQ(member->StartSpell(), 1);
    Frame();
    EXPECT_EQ(member->GetMotion(), kMotionSpellOn);
    EXPECT_EQ(SystemHub::Instance().GetCaptionText(), "");
}

// Half of 3.7 is 1.85, cut and not rounded to 1.8. The test follows one life from the shot through
// the fall to the revive, checking the member's record and the stored one.
TEST_F(PlayerDamageTest, ALostLifeHalvesPowerToOneDecimalAndTheMemberRevivesAtFullHp) {
    TestCharacter::withFamiliar = true;
    StatusRecord record = MemberRecord(1, kAttacker, 0, 80);
    record.powerGauge = 3.7f;
    record.status[POISON] = 3;
    record.status[DRUNK] = -1;
    PartyData::Instance().SetStatusRecord(1, record);
    TestCharacter* member = MakeMember(record);
    // Away from home, so that the return to x 80 at the revive is visible.
    member->SetPosition(Vec3(0.0f, 0.0f, 0.0f));
    TestEnemyUnit* enemy = MakeEnemy({-80.0f, 0.0f, 0.0f});
    enemy->damage = 500;
    member->OnHit(Make<TestEnemyShot>(enemy));
    ASSERT_TRUE(member->IsInState(&BattleUnit::StateDefeat));

    // The figure narrows by 0.1 a frame; at 0 a life goes.
    const int fall = FramesUntil(member, &BattleUnit::StateRevive);
    // Ten steps of 0.1 in floating point need not land exactly on 0, so one more frame is allowed.
    EXPECT_GE(fall, 10);
    EXPECT_LE(fall, 11);
    const StatusRecord& r = member->GetStatusRecord();
    EXPECT_EQ(r.lives, 1);
    EXPECT_EQ(r.hp, 80);
    EXPECT_EQ(r.powerGauge, 1.8f);
    // The 3 turns of POISON are cleared, while -1 marks a status without an end and survives the
    // lost life.
    EXPECT_EQ(r.status[POISON], 0) << "timed statuses end";
    EXPECT_EQ(r.status[DRUNK], -1) << "permanent ones stay";
    EXPECT_EQ(member->GetPosition(), Vec3(80.0f, 0.0f, 0.0f));
    EXPECT_EQ(member->GetFrameCounter(), -60);
    const StatusRecord& stored = PartyData::Instance().GetStatusRecord(1);
    EXPECT_EQ(stored.lives, 1) << "written back at the lost life";
    EXPECT_EQ(stored.powerGauge, 1.8f);

    // 60 frames' wait, then 20 of growing back.
    const int revive = FramesUntil(member, &BattleUnit::StateIdle);
    EXPECT_GE(revive, 80);
    EXPECT_LE(revive, 82);
    EXPECT_EQ(member->GetDrawScale(), Vec3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(member->GetCollisionState() & kCollisionPaused, 0u);
    // The familiar vanishes when a member falls and has to be brought back by the revive; it may
    // still be appearing or already be idle by now.
    EXPECT_TRUE(member->familiar()->IsInState(&OptionUnitBase::Appear) ||
                member->familiar()->IsInState(&OptionUnitBase::Idle))
        << "POWER 1.8 still shows the familiar";
}

// With no life left the same fall ends differently: HP is set to 1 instead of being refilled,
// POWER goes to 0, and the figure is hidden.
TEST_F(PlayerDamageTest, TheFinalDefeatLeavesOneHpNoLivesAndNoPowerAndThenStops) {
    StatusRecord record = MemberRecord(1, kAttacker);
    record.lives = 0;
    record.powerGauge = 4.0f;
    TestCharacter* member = MakeMember(record);
    // GetStatusRecord gives access to the live record, so HP can be emptied without a hit;
    // CheckAlive then starts the fall.
    member->GetStatusRecord().hp = 0;
    ASSERT_FALSE(member->CheckAlive());
    ASSERT_GT(FramesUntil(member, &BattleUnit::StateDefeat), -1);
    // Narrowing takes 10 or 11 frames, so 12 are enough, and the limit keeps a fall that never
    // finishes from hanging the test.
    for (int i = 0; i < 12 && !member->IsDefeatFinished(); ++i) Frame();
    ASSERT_TRUE(member->IsDefeatFinished());
    const StatusRecord& r = member->GetStatusRecord();
    EXPECT_EQ(r.hp, 1);
    EXPECT_EQ(r.lives, 0);
    EXPECT_EQ(r.powerGauge, 0.0f);
    EXPECT_NE(member->GetFlags() & kGroupHide, 0u);
    const StatusRecord& stored = PartyData::Instance().GetStatusRecord(1);
    EXPECT_EQ(stored.hp, 1);
    EXPECT_EQ(stored.lives, 0);

    // Until the controller replaces it, nothing more happens: no further life taken, no record rewritten.
    PartyData::Instance().GetStatusRecord(1).hp = 99;
    Frames(30);
    // The width does not rest at 0 but at -1.0. At 0.1 a frame that is about ten frames further,
    // well within the 30 run here.
    EXPECT_EQ(member->GetDrawScale().x, -1.0f);
    EXPECT_EQ(r.lives, 0);
    EXPECT_EQ(PartyData::Instance().GetStatusRecord(1).hp, 99);
}

}  // namespace
}  // namespace palvo::battle
