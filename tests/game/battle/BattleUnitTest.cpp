// The battle unit base: defence after statuses, the turn-start tick, the end-of-battle clean-up, the attack
// count, the slot table's states, fading out and back in, and the damage of a shot through its shooter.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "game/battle/BattleUnit.h"
#include "game/battle/interface/DamageDraw.h"
#include "game/data/CharaId.h"
#include "game/data/StatusId.h"
#include "game/object/BulletBase.h"
#include "game/widget/NumberFont.h"
#include "tests/game/battle/BattleTestSupport.h"

namespace palvo::battle {
namespace {

using namespace palvo::status;
using battletest::TestPartyUnit;
using battletest::TestUnit;

using Counters = std::initializer_list<std::pair<STATUS_ID, int32_t>>;

// Gives each test one party unit from the pool and the pools for the damage numbers that a status
// tick may show.
class BattleUnitTest : public battletest::BattleTest {
protected:
    // The base set-up comes first, since the pools below are reserved in the object manager it
    // prepares. The table test of the tick runs no frames between its cases, so the numbers they
    // show pile up; 50 of each leaves room for them. If the unit is null, the fatal assertion
    // keeps the test body from running.
    void SetUp() override {
        BattleTest::SetUp();
        kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
        objects.Reserve<TestPartyUnit>(2);
        objects.Reserve<DamageDraw>(50);
        objects.Reserve<NumberFont>(50);
        unit = Make<TestPartyUnit>();
        ASSERT_NE(unit, nullptr);
    }
    // Clears every counter first, because the cases of a table share one unit and a status from
    // the row before would count in the next.
    void SetCounters(Counters counters) {
        for (int32_t& c : unit->GetStatusRecord().status) c = 0;
        for (auto [id, n] : counters) unit->GetStatusRecord().status[id] = n;
    }
    // Belongs to the object manager's pool, so a test kills it and never deletes it.
    TestPartyUnit* unit = nullptr;
};

// The combined factor is a float, the product is a double, and the result is cut to a whole
// number. For DRUNK, 100 times the float nearest 0.7 is about 69.999999, which is cut to 69; a
// product rounded to float would give 70. Likewise 20 times 0.44999998 is 8.9999996, which is cut
// to 8 and not 9. A change of type anywhere in that sum shows up in these rows.
TEST_F(BattleUnitTest, DefenceTakesTheStatusFactorsAsFloatsAndTheProductInDouble) {
    struct Case {
        const char* what;
        int32_t defence;
        Counters counters;
        int32_t expected;
    } cases[] = {
        {"no status", 20, {}, 20},
        {"DRUNK and MENTAL_DOWN: 0.44999998, not 0.45", 20, {{DRUNK, 2}, {MENTAL_DOWN, 1}}, 8},
        {"DRUNK, BURN and MENTAL_UP cancel out", 100, {{DRUNK, 1}, {BURN, 1}, {MENTAL_UP, 1}}, 100},
        {"a permanent DRUNK counts; the float 0.7 falls short", 100, {{DRUNK, -1}}, 69},
        {"CURSE wins over BLESS", 100, {{CURSE, 2}, {BLESS, 2}}, 90},
        {"BLESS alone", 100, {{BLESS, 2}}, 110},
        {"MENTAL_UP wins over MENTAL_DOWN", 40, {{MENTAL_UP, 1}, {MENTAL_DOWN, 1}}, 60},
        {"CURSE on a defence of 1 gives 0", 1, {{CURSE, 1}}, 0},
        {"a defence of 0", 0, {{BLESS, 1}}, 0},
    };
    for (const Case& c : cases) {
        unit->GetStatusRecord().defence = c.defence;
        SetCounters(c.counters);
        EXPECT_EQ(unit->GetDefence(), c.expected) << c.what;
    }
}

// The shares are whole-number parts of MaxHP, not of the current HP: a MaxHP of 100 gives 10 for
// POISON and REGENE and 5 for SLUMBER, while 9 gives 0. A counter above 0 drops by one each tick,
// and -1 stays as it is. Where POISON blocks REGENE, the REGENE counter still falls from 2 to 1.
TEST_F(BattleUnitTest, TheTurnStartTickHurtsHealsAndSpendsAttacksByStatus) {
    struct Case {
        const char* what;
        int32_t hp, maxHp, attacksPerTurn;
        Counters before;
        int32_t hpAfter, attacksUsedAfter;
        Counters after;
    } cases[] = {
        {"POISON takes a tenth", 50, 100, 2, {{POISON, 3}}, 40, 0, {{POISON, 2}}},
        {"POISON never takes the last HP", 5, 100, 2, {{POISON, 1}}, 1, 0, {{POISON, 0}}},
        {"POISON at 1 HP", 1, 100, 2, {{POISON, -1}}, 1, 0, {{POISON, -1}}},
        {"POISON keeps REGENE from healing", 50, 100, 2, {{POISON, 2}, {REGENE, 2}}, 40, 0, {{REGENE, 1}}},
        {"REGENE gives a tenth back", 50, 100, 2, {{REGENE, 2}}, 60, 0, {{REGENE, 1}}},
        {"REGENE stops at MaxHP", 95, 100, 2, {{REGENE, -1}}, 100, 0, {{REGENE, -1}}},
        {"DALL costs one attack", 50, 100, 2, {{DALL, 2}}, 50, 1, {{DALL, 1}}},
        {"CHAIN uses every attack", 50, 100, 2, {{CHAIN, 1}}, 50, 2, {{CHAIN, 0}}},
        {"SLUMBER heals a twentieth and uses every attack", 50, 100, 3, {{SLUMBER, 2}}, 55, 3, {{SLUMBER, 1}}},
        {"a tenth of a MaxHP below 10 is nothing", 5, 9, 1, {{POISON, 2}}, 5, 0, {{POISON, 1}}},
    };
    for (const Case& c : cases) {
        StatusRecord& r = unit->GetStatusRecord();
        r.hp = c.hp;
        r.maxHp = c.maxHp;
        r.attacksPerTurn = c.attacksPerTurn;
        SetCounters(c.before);
        // The rows share the unit, so attacks spent by DALL, CHAIN or SLUMBER have to be given
        // back before the next tick.
        unit->ResetAttacks();
        unit->TickStatuses();
        EXPECT_EQ(r.hp, c.hpAfter) << c.what;
        EXPECT_EQ(unit->GetAttacksUsed(), c.attacksUsedAfter) << c.what;
        // Only the counters a row lists are compared, so a row may leave out a status it does not
        // care about.
        for (auto [id, n] : c.after) EXPECT_EQ(r.status[id], n) << c.what << " status " << id;
    }
}

// A tenth of 100 is the 10 on the number. It stands 10 above the hit centre, at y 190 for a centre
// at 200, and has the unit as its owner.
TEST_F(BattleUnitTest, PoisonPlaysTheDamageMotionAndShowsItsNumberOverTheUnit) {
    StatusRecord& r = unit->GetStatusRecord();
    r.hp = 50;
    r.maxHp = 100;
    r.attacksPerTurn = 1;
    SetCounters({{POISON, 2}});
    unit->SetHitCentre(kovolib::Vec2(300.0f, 200.0f));
    unit->TickStatuses();
    EXPECT_TRUE(unit->IsInState(&BattleUnit::StateFinishMotion));
    EXPECT_EQ(unit->GetMotion(), kMotionDamage);
    auto* number = static_cast<DamageDraw*>(kovolib::ObjectManager::Instance().FindByKind(kKindDamageNumber));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetOwner(), unit);
    EXPECT_EQ(number->GetPosition(), kovolib::Vec3(300.0f, 190.0f, 0.0f));
    ASSERT_NE(number->GetNumber(), nullptr);
    EXPECT_EQ(number->GetNumber()->Parts()->Shown(), "10");
    // The damage motion has no frames here: it wraps at once and the unit idles again.
    Frame();
    EXPECT_TRUE(unit->IsInState(&BattleUnit::StateIdle));
    EXPECT_EQ(unit->GetMotion(), kMotionIdle);
}

// Every counter starts at 3, so one left at 3 was kept and one at 0 was ended. BLESS and SLUMBER
// start at -1 instead, to show that being permanent saves the first and not the second.
TEST_F(BattleUnitTest, TheCleanUpEndsTheBattlesStatusesAndKeepsTheFieldOnesAndPermanentOnes) {
    for (int32_t& c : unit->GetStatusRecord().status) c = 3;
    unit->GetStatusRecord().status[BLESS] = -1;
    unit->GetStatusRecord().status[SLUMBER] = -1;
    unit->ClearBattleStatuses();
    const int32_t* s = unit->GetStatusRecord().status;
    for (STATUS_ID id : {POISON, DRUNK, DALL, BURN, FROST}) EXPECT_EQ(s[id], 3) << "carries over: " << id;
    for (STATUS_ID id : {REGENE, CURSE, MAGIC_UP, MENTAL_UP, POWER_UP, INT_UP, MAGIC_DOWN, MENTAL_DOWN, POWER_DOWN,
                         INT_DOWN, CHAIN})
        EXPECT_EQ(s[id], 0) << "ends: " << id;
    EXPECT_EQ(s[BLESS], -1) << "a permanent BLESS survives";
    EXPECT_EQ(s[SLUMBER], 0) << "SLUMBER ends even when permanent";
}

// The used count is compared as an unsigned number, so -1 reads as 4294967295, which is not below
// 1, and no attack is left. The same comparison leaves none when 3 of 2 are used.
TEST_F(BattleUnitTest, AttacksLeftCompareTheCountsAsUnsignedNumbers) {
    StatusRecord& r = unit->GetStatusRecord();
    struct Case {
        int32_t perTurn, used;
        bool left;
    } cases[] = {{2, 0, true}, {2, 1, true}, {2, 2, false}, {2, 3, false}, {0, 0, false}, {1, -1, false}};
    for (const Case& c : cases) {
        r.attacksPerTurn = c.perTurn;
        unit->SetAttacksUsed(c.used);
        EXPECT_EQ(unit->HasAttacksLeft(), c.left) << c.used << " of " << c.perTurn;
    }
    r.attacksPerTurn = 3;
    unit->ResetAttacks();
    unit->UseAttack();
    EXPECT_EQ(unit->GetAttacksUsed(), 1);
    unit->UseUpAttacks();
    EXPECT_EQ(unit->GetAttacksUsed(), 3);
    // A slot is empty when its record allows no attacks per turn, not when the attacks are spent:
    // 3 used of 3 is still a filled slot.
    EXPECT_FALSE(unit->IsEmptySlot());
    r.attacksPerTurn = 0;
    EXPECT_TRUE(unit->IsEmptySlot());
}

// Both counts must be exactly 1: one SetData call builds the attack table once and runs the hook
// once. The name's first letter shows that the character data was copied along with the status
// record.
TEST_F(BattleUnitTest, SetDataCopiesTheRecordsThenBuildsTheTableThenRunsTheHook) {
    StatusRecord record = battletest::FightingRecord(chara::ORLEN, 77);
    CharacterData data;
    data.name[0] = 'A';
    unit->SetData(record, data);
    EXPECT_EQ(unit->GetStatusRecord().hp, 77);
    EXPECT_EQ(unit->GetCharacterData().name[0], 'A');
    EXPECT_EQ(unit->buildAttackTableCalls, 1);
    EXPECT_EQ(unit->afterSetDataCalls, 1);
}

// A character that replaces the idle state.
class Character final : public TestUnit {
public:
    Character() : TestUnit(kKindPlayerUnit, kUpdateKeyPlayerUnit, kDrawKeyPlayerUnit) {}
    void StateIdle() override { ++idleFrames; }
    int idleFrames = 0;
};

// The state is set through a pointer to the base's virtual method, and calling through such a
// pointer runs the override, so three frames add 3 to idleFrames. IsInState has to accept the
// state named through either class, since code that holds a BattleUnit knows only the base's name.
TEST_F(BattleUnitTest, AStateNamedThroughTheBaseRunsTheOverrideAndComparesByEntry) {
    kovolib::ObjectManager::Instance().Reserve<Character>(1);
    Character* c = Make<Character>();
    ASSERT_NE(c, nullptr);
    // TestUnit::Init knows nothing of this field, so the test sets it itself.
    c->idleFrames = 0;
    c->SetState(&BattleUnit::StateIdle);
    EXPECT_TRUE(c->IsInState(&BattleUnit::StateIdle));
    EXPECT_TRUE(c->IsInState(&Character::StateIdle));
    EXPECT_FALSE(c->IsInState(&BattleUnit::StateDodge));
    Frames(3);
    EXPECT_EQ(c->idleFrames, 3);
    EXPECT_EQ(c->GetFrameCounter(), 3);
}

// No frame runs here, so the fades stay at their start values and only what the calls themselves
// set is checked. Bit 0x2 of the collision state keeps the unit out of the hit tests: Hide sets it
// and Reveal has to clear it, along with the hide flag.
TEST_F(BattleUnitTest, HideFadesOutOfTheHitTestsAndRevealBringsTheUnitBack) {
    unit->Hide();
    EXPECT_EQ(unit->GetBodyFade(), kFadeOutStart);
    EXPECT_EQ(unit->GetShadowFade(), kFadeOutStart);
    EXPECT_NE(unit->GetCollisionState() & 0x2u, 0u);
    unit->AddFlags(kGroupHide);  // what a finished fade-out sets
    unit->Reveal();
    EXPECT_EQ(unit->GetBodyFade(), kFadeInStart);
    EXPECT_EQ(unit->GetShadowFade(), kFadeInStart);
    EXPECT_EQ(unit->GetCollisionState() & 0x2u, 0u);
    EXPECT_EQ(unit->GetFlags() & kGroupHide, 0u);
    unit->FadeShadowOut();
    EXPECT_EQ(unit->GetShadowFade(), kFadeOutStart);
    unit->FadeShadowIn();
    EXPECT_EQ(unit->GetShadowFade(), kFadeInStart);
}

// SetHome writes the position as well as the home, so placing a unit needs no separate move.
TEST_F(BattleUnitTest, SetHomePutsTheUnitAtItsHome) {
    unit->SetHome(kovolib::Vec3(80.0f, 0.0f, 0.0f));
    EXPECT_EQ(unit->GetPosition(), kovolib::Vec3(80.0f, 0.0f, 0.0f));
    EXPECT_EQ(unit->GetHome(), kovolib::Vec3(80.0f, 0.0f, 0.0f));
}

// A shot of a side, and the familiar or bit that may own one.
class TestShot final : public palvo::BulletBase {
public:
    TestShot() : BulletBase(kKindEnemyBullet, kUpdateKeyEnemyBullet, kDrawKeyEnemyBullet) {}
};
// Does nothing of its own; it is the middle link when a shot is owned by a familiar and the
// familiar by a unit.
class Familiar final : public kovolib::Object {
public:
    Familiar() : Object(kKindOptionUnit, kUpdateKeyOptionUnit, kDrawKeyEffect) {}
    void Init() override {}
    void Update() override {}
};

// ShooterOf follows the owners from the shot to a unit, directly or through a familiar, and the
// shot then asks that unit for its damage: the 42 set on the unit, whatever the defence of 10.
// With no shooter the damage is 0.
TEST_F(BattleUnitTest, AShotDealsItsShootersDamageAndNoneOnceTheShooterHasLeft) {
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<TestShot>(4);
    objects.Reserve<Familiar>(1);
    unit->damage = 42;
    TestShot* shot = Make<TestShot>(unit);
    EXPECT_EQ(ShooterOf(*shot), unit);
    EXPECT_EQ(shot->ComputeDamage(10), 42);

    Familiar* familiar = Make<Familiar>(unit);
    TestShot* familiarShot = Make<TestShot>(familiar);
    EXPECT_EQ(ShooterOf(*familiarShot), unit) << "a familiar's shot is its owner's";
    EXPECT_EQ(familiarShot->ComputeDamage(10), 42);

    // The shooter leaves (its familiar with it); its pool hands the same object out again to another unit.
    unit->Kill();
    // No frame has run since Kill, so a dead owner must already read as null while its object is
    // still in the scene.
    EXPECT_EQ(ShooterOf(*familiarShot), nullptr) << "the familiar's owner is dead";
    familiar->Kill();
    Frame();
    TestPartyUnit* other = Make<TestPartyUnit>();
    // The pool holds two units and may hand out the unused one first; in that case the second Make
    // has to return the old object.
    TestPartyUnit* reused = other == unit ? other : Make<TestPartyUnit>();
    ASSERT_EQ(reused, unit);
    // The shot's owner pointer would now lead to a live unit at the same address, so comparing
    // addresses is not enough: the new unit must not be taken for the shooter.
    EXPECT_EQ(ShooterOf(*shot), nullptr);
    EXPECT_EQ(shot->ComputeDamage(10), 0);
    EXPECT_EQ(ShooterOf(*familiarShot), nullptr) << "the familiar went with its owner";

    TestShot* stray = Make<TestShot>();
    EXPECT_EQ(ShooterOf(*stray), nullptr) << "no owner";
}

// With a pool of one, the second Make can only return the same object. That proves the grazed mark
// is cleared when a shot is made, not merely absent from a fresh object.
TEST_F(BattleUnitTest, AShotIsGrazedOnceUntilItIsMadeAgain) {
    kovolib::ObjectManager::Instance().Reserve<TestShot>(1);
    TestShot* shot = Make<TestShot>(unit);
    EXPECT_FALSE(shot->IsGrazed());
    shot->SetGrazed();
    EXPECT_TRUE(shot->IsGrazed());
    shot->Kill();
    // A shot listed for collisions leaves the scene in the second frame after Kill; with one frame
    // the pool could still be full.
    Frames(2);
    TestShot* again = Make<TestShot>(unit);
    ASSERT_EQ(again, shot);
    EXPECT_FALSE(again->IsGrazed());
    EXPECT_FALSE(again->HasOwnHitTest());
}

}  // namespace
}  // namespace palvo::battle
