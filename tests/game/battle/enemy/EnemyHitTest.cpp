// The enemy hit by the party: the guard and its break, the drops a hit earns inside the attack window with their
// thresholds, the surprise bonus, a familiar's shot, the reactions on the ground and in the air, a spell card's
// direct hit, and what its hit test lets through.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Random.h"
#include "engine/scene/ObjectFactory.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/BattleState.h"
#include "game/battle/enemy/DropPiece.h"
#include "game/battle/enemy/Treasure.h"
#include "game/battle/interface/AbnormalStatusMassage.h"
#include "game/data/PlayerState.h"
#include "game/object/BulletBase.h"
#include "game/object/HitStopWatcher.h"
#include "tests/game/battle/enemy/EnemyTestSupport.h"

namespace palvo::battle {
namespace {

using enemytest::CountListedEffects;
using enemytest::EnemyRecord;
using enemytest::TestEnemy;
using enemytest::TestMember;
using kovolib::Vec3;
using State = BattleBoard::State;

// A familiar: its shots hit for its owner.
class Familiar final : public kovolib::Object {
public:
    Familiar() : Object(kKindOptionUnit, kUpdateKeyOptionUnit, 0) {}
    void Init() override {}
    void Update() override {}
};

// A party shot placed by hand on the screen.
class PartyShot final : public BulletBase {
public:
    PartyShot() : BulletBase(kKindPlayerBullet, kUpdateKeyPlayerBullet, kDrawKeyPlayerBullet) {}
    void Init() override {
        BulletBase::Init();
        hitRadius_ = 4.0f;
    }
    void PlaceOnScreen(float x, float y) { hitCentre_ = kovolib::Vec2(x, y); }
};

// The stage's floor.
class Field final : public kovolib::Object {
public:
    Field() : Object(kKindField, kUpdateKeyField, 0) {}
    void Init() override {}
    void Update() override {}
};

template <class T>
uint32_t Live() {
    return kovolib::ObjectFactory<T>::Instance().liveCount();
}

// A bonus whose points (x 100, truncated toward zero) are exactly k.
float BonusFor(int k) { return (static_cast<float>(k) + (k >= 0 ? 0.5f : -0.5f)) / 100.0f; }

// Fixture with one enemy of 1000 HP and one member whose hits are worth 40, so an expected HP is
// plain subtraction. Tests call OnHit, TakeDamage or HitTest directly and run frames where a
// reaction needs time.
class EnemyHitTest : public enemytest::EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
        objects.Reserve<Familiar>(1);
        objects.Reserve<PartyShot>(4);
        objects.Reserve<Field>(1);
        enemy = MakeEnemy<TestEnemy>(EnemyRecord(chara::FAIRY, 1000));
        member = MakeMember(0);
        ASSERT_NE(enemy, nullptr);
        ASSERT_NE(member, nullptr);
        member->damage = 40;
        member->SetPosition(PartyHome(0));
        // Makes kAttacker the type that breaks this enemy's guard. A kShooter hit is the one the
        // guard halves.
        enemy->GetStatusRecord().SetEnemyWord(kEnemyWordGuardBreak, kAttacker);
    }
    // PlayerState is a singleton that outlives the fixture, so the encounter type set by the
    // surprise test is put back to 0 here; left at 3, it could give later tests the half-again
    // damage.
    void TearDown() override {
        PlayerState::Instance().SetEncounterType(0);
        EnemyTest::TearDown();
    }
    int32_t Hp() const { return enemy->GetStatusRecord().hp; }
    void SetAttackType(int32_t type) { member->GetStatusRecord().attackType = type; }
    // The last hit-stop watcher made, or null.
    HitStopWatcher* LastWatcher() const {
        // Keeps the watcher with the highest entry serial, since slot order need not follow age.
        // Empty slots, dead watchers and those whose serial is still 0 are passed over.
        const auto& pool = kovolib::ObjectFactory<HitStopWatcher>::Instance();
        HitStopWatcher* last = nullptr;
        for (uint32_t i = 0; i < pool.capacity(); ++i) {
            HitStopWatcher* w = pool.ObjectAt(i);
            if (w && (w->GetFlags() & kovolib::kFlagDead) == 0 && w->GetEntrySerial() != 0 &&
                (!last || w->GetEntrySerial() > last->GetEntrySerial()))
                last = w;
        }
        return last;
    }

    BattleState& state = BattleState::Instance();
    TestEnemy* enemy = nullptr;
    TestMember* member = nullptr;
};

TEST_F(EnemyHitTest, AGuardHalvesOtherTypesOnceShownAndTheRightTypeBreaksIt) {
    SetAttackType(kShooter);
    enemy->BeginDefend();
    for (int hit = 1; hit <= 3; ++hit) {
        enemy->OnHit(member);
        EXPECT_EQ(Hp(), 1000 - 20 * hit) << "half of 40";
    }
    EXPECT_EQ(CountListedEffects("eff_lr_gurd_00"), 1) << "one guard effect however many hits";
    EXPECT_TRUE(enemy->IsInState(&BattleUnit::StateBrace)) << "no flinch";
    EXPECT_EQ(Live<HitStopWatcher>(), 0u) << "no hit stop";
    EXPECT_EQ(state.GetHitCount(), 3);

    // The breaking hit is itself worth the full 40, 940 to 900, and clears both the guard and its
    // shown-effect flag. Its hit stop is 10 frames, against 5 for the ordinary hit further down.
    SetAttackType(kAttacker);
    enemy->OnHit(member);
    EXPECT_EQ(Hp(), 940 - 40);
    EXPECT_FALSE(enemy->isGuarding());
    EXPECT_FALSE(enemy->guardEffectShown());
    EXPECT_EQ(CountListedEffects("eff_lr_gurd_crash_00"), 1);
    ASSERT_NE(LastWatcher(), nullptr);
    EXPECT_EQ(LastWatcher()->GetFrames(), 10);
    EXPECT_TRUE(enemy->IsInState(&BattleUnit::StateHitStun));

    SetAttackType(kShooter);
    enemy->OnHit(member);
    EXPECT_EQ(Hp(), 900 - 40) << "a later hit of the other type is a normal hit";
    EXPECT_EQ(LastWatcher()->GetFrames(), 5);
}

TEST_F(EnemyHitTest, TheFlinchEndsBracedButNoLongerGuarding) {
    enemy->BeginDefend();
    SetAttackType(kShooter);
    enemy->OnHit(member);
    EXPECT_TRUE(enemy->guardEffectShown());
    enemy->TakeDamage(member, false);  // a spell card's hit flinches even a guarding enemy
    EXPECT_TRUE(enemy->IsInState(&BattleUnit::StateHitStun));
    for (int i = 0; i < 30 && !enemy->IsInState(&BattleUnit::StateBrace); ++i) Frame();
    EXPECT_TRUE(enemy->IsInState(&BattleUnit::StateBrace));
    EXPECT_FALSE(enemy->isGuarding());
    EXPECT_FALSE(enemy->guardEffectShown());
}

TEST_F(EnemyHitTest, TheFirstTurnOfASurpriseHitsHalfAgainAndIgnoresTheGuard) {
    // Encounter type 3 and phase count 1 are needed together. A shooter's 40 then becomes 60, and
    // the guard that would have cut it to 20 is dropped.
    PlayerState::Instance().SetEncounterType(3);
    board.SetPhaseCount(1);
    SetAttackType(kShooter);
    enemy->BeginDefend();
    enemy->OnHit(member);
    EXPECT_EQ(Hp(), 1000 - 60);
    EXPECT_FALSE(enemy->isGuarding());
    board.SetPhaseCount(2);
    enemy->TakeDamage(member, false);
    EXPECT_EQ(Hp(), 940 - 40);
}

TEST_F(EnemyHitTest, AFamiliarsShotHitsForAFifthWithTwoGaugeAndNoReactionOrDrops) {
    // The window is open and the member has a status and 500 points of piece bonus, so the missing
    // poison and pieces below come from the familiar's rule, not from unmet conditions.
    board.SetState(State::AttackWindow);
    member->statusMask = 1u << status::POISON;
    member->GetStatusRecord().SetBonus(kBonusPowerPiece, 5.0f);  // a piece whenever a drop is rolled
    // Ownership runs from shot to familiar to member. The shot's owner being a familiar selects
    // the reduced hit, and the damage still comes from the member behind it: 40 / 5 = 8.
    Familiar* familiar = Make<Familiar>(member);
    PartyShot* shot = Make<PartyShot>(familiar);
    enemy->OnHit(shot);
    EXPECT_EQ(Hp(), 1000 - 8);
    EXPECT_EQ(state.GetSpellGauge(), 2);
    EXPECT_EQ(enemy->GetStatusRecord().status[status::POISON], 0);
    EXPECT_TRUE(enemy->IsInState(&BattleUnit::StateIdle));
    EXPECT_EQ(Live<PowerPiece>(), 0u);

    // The familiar gone, its shot does nothing.
    familiar->Kill();
    // Two frames let the kill take effect. HP staying at 992 shows that the orphaned shot is
    // ignored, not credited to the member.
    Frames(2);
    enemy->OnHit(shot);
    EXPECT_EQ(Hp(), 1000 - 8);
}

TEST_F(EnemyHitTest, AMembersShotHitsWithItsStatusesKnockbackAndGauge) {
    member->statusMask = 1u << status::POISON;
    member->statusTurns = 4;
    member->GetStatusRecord().SetBonus(kBonusPowerPiece, 0.0f);
    PartyShot* shot = Make<PartyShot>(member);
    // If OnHit scaled the damage itself, 1.5 would make the hit 60; a result of 40 shows that the
    // amount comes from the member's own calculation.
    shot->SetDamageMultiplier(1.5f);
    enemy->OnHit(shot);
    EXPECT_EQ(Hp(), 1000 - 40) << "the member's formula (the test member ignores the multiplier)";
    EXPECT_EQ(enemy->GetStatusRecord().status[status::POISON], 4);
    EXPECT_EQ(Live<AbnormalStatusMassage>(), 1u);
    EXPECT_EQ(state.GetSpellGauge(), 10);
    EXPECT_FALSE(enemy->IsFacingLeft()) << "the member stands to the right";
    EXPECT_TRUE(enemy->IsInState(&BattleUnit::StateHitStun));
    EXPECT_EQ(LastWatcher()->GetFrames(), 2) << "a shot's hit stop";
    EXPECT_EQ(Live<PowerPiece>(), 0u) << "outside the attack window nothing drops";
}

TEST_F(EnemyHitTest, AHitInTheAirKeepsItFallingAndALaunchThrowsItUp) {
    enemy->SetState(&BattleUnit::StateAirborne);
    enemy->SetVelocity(Vec3(0.0f, -1.0f, 0.0f));
    enemy->OnHit(member);
    EXPECT_TRUE(enemy->IsInState(&BattleUnit::StateAirborne));
    EXPECT_FLOAT_EQ(enemy->GetVelocity().y, 2.0f);
    EXPECT_EQ(enemy->GetMotion(), 14);
    EXPECT_EQ(enemy->storedKnockback(), enemy->GetVelocity());

    // Ends the airborne action and clears the speed, so the second hit meets an enemy outside that
    // state. What lifts it now is the member's knock, not the falling-enemy rule tested above.
    enemy->FinishAction();
    enemy->SetVelocity(Vec3());
    member->SetKnock(Vec3(-4.0f, 6.0f, 0.0f), 1);
    enemy->OnHit(member);
    EXPECT_TRUE(enemy->IsInState(&BattleUnit::StateAirborne));
    EXPECT_EQ(enemy->GetMotion(), 13);
    EXPECT_EQ(enemy->GetVelocity(), Vec3(-4.0f, 6.0f, 0.0f));
    // Past the hit stop, the first frames of the flight.
    for (int i = 0; i < 20 && enemy->GetPosition().y == 0.0f; ++i) Frame();
    // The loop stops as soon as the height changes, so the velocity is read early in the flight.
    // Its cap of 20 frames turns an enemy that stays down into a failure here.
    EXPECT_GT(enemy->GetPosition().y, 0.0f);
    EXPECT_EQ(enemy->GetVelocity(), Vec3(-4.0f, 6.0f, 0.0f)) << "the stored knockback holds for five frames";
}

TEST_F(EnemyHitTest, ASpellCardsHitDamagesWithoutGuardAndLeavesTheNextCardWhenLivesRemain) {
    StatusRecord& r = enemy->GetStatusRecord();
    // One life and 30 HP against a hit of 40: HP goes to -10 and is not clamped at 0. The
    // remaining life is what sets the spell flag and keeps CheckAlive true.
    r.lives = 1;
    r.hp = 30;
    enemy->TakeDamage(member, false);
    EXPECT_EQ(r.hp, -10);
    EXPECT_EQ(state.GetHitCount(), 1);
    EXPECT_TRUE(enemy->GetSpellFlag());
    EXPECT_TRUE(enemy->IsInState(&BattleUnit::StateHitStun));
    EXPECT_TRUE(enemy->CheckAlive()) << "HP gone with a life left: it lives on for its card";

    member->SetKnock(Vec3(-2.0f, 5.0f, 0.0f), 0);
    // With no life left, the flag cleared on the next line must stay cleared. The true argument
    // asks TakeDamage for the launch, and the member's knock becomes the velocity unchanged.
    r.lives = 0;
    enemy->SetSpellFlag(false);
    enemy->TakeDamage(member, true);
    EXPECT_TRUE(enemy->IsInState(&BattleUnit::StateAirborne));
    EXPECT_EQ(enemy->GetVelocity(), Vec3(-2.0f, 5.0f, 0.0f));
    EXPECT_FALSE(enemy->GetSpellFlag());
    // A null attacker is accepted and does 0 damage.
    EXPECT_EQ(enemy->TakeDamage(nullptr, false), 0);
}

TEST_F(EnemyHitTest, ATreasureDropsAboveNinetyFiveOnceAndItsRareItemAboveNinety) {
    board.SetState(State::AttackWindow);
    StatusRecord& r = enemy->GetStatusRecord();
    // A bonus is worth 100 points per unit, so -10 takes 1000 points off the piece roll and keeps
    // it below the first threshold.
    member->GetStatusRecord().SetBonus(kBonusPowerPiece, -10.0f);  // no pieces
    struct Case {
        const char* what;
        int treasureRoll, rareRoll, rareItem;
        int expectedItem;  // 0: none
    };
    const Case cases[] = {
        {"95: nothing", 95, 0, 1120, 0},
        {"96 and a rare roll of 90: the treasure", 96, 90, 1120, 1110},
        {"96 and 91: the rare item", 96, 91, 1120, 1120},
        {"a rare item of -1 falls back to the treasure", 96, 91, -1, 1110},
    };
    for (const Case& c : cases) {
        // Restored for each case because a dropped treasure overwrites the word with -1.
        r.SetEnemyWord(kEnemyWordTreasure, 1110);
        r.SetEnemyWord(kEnemyWordRareTreasure, c.rareItem);
        // Seeding, drawing two rolls and seeding again tells the test what OnHit will draw,
        // provided it draws for the treasure first and the rare item second. Another random draw
        // ahead of these would shift both rolls.
        kovolib::SeedAllRandom(21);
        const int t = static_cast<int>(kovolib::RandomInt(100));
        const int rare = static_cast<int>(kovolib::RandomInt(100));
        kovolib::SeedAllRandom(21);
        // Shifts the known roll onto the one the case wants. With t = 40 and a wanted 95,
        // BonusFor(55) is 0.555, which gives 55.5 points, cut to 55, and 40 + 55 = 95. The extra
        // half keeps float rounding from turning 55 into 54.
        member->GetStatusRecord().SetBonus(kBonusTreasure, BonusFor(c.treasureRoll - t));
        member->GetStatusRecord().SetBonus(kBonusRareItem, BonusFor(c.rareRoll - rare));
        const uint32_t before = Live<Treasure>();
        enemy->OnHit(member);
        if (c.expectedItem == 0) {
            EXPECT_EQ(Live<Treasure>(), before) << c.what;
            EXPECT_EQ(r.GetEnemyWord(kEnemyWordTreasure), 1110) << c.what;
            continue;
        }
        ASSERT_EQ(Live<Treasure>(), before + 1) << c.what;
        EXPECT_EQ(r.GetEnemyWord(kEnemyWordTreasure), -1) << c.what << ": one treasure per enemy";
        const auto& pool = kovolib::ObjectFactory<Treasure>::Instance();
        const Treasure* newest = nullptr;
        for (uint32_t i = 0; i < pool.capacity(); ++i) {
            const Treasure* t2 = pool.ObjectAt(i);
            if (t2 && t2->GetEntrySerial() != 0 && (!newest || t2->GetEntrySerial() > newest->GetEntrySerial()))
                newest = t2;
        }
        ASSERT_NE(newest, nullptr);
        EXPECT_EQ(newest->GetItem(), c.expectedItem) << c.what;
        // A second hit finds no treasure left.
        member->GetStatusRecord().SetBonus(kBonusTreasure, 10.0f);
        // The bonus of 10 adds 1000 points, so the roll passes 95 whatever is drawn; the spent
        // treasure word is what stops a second drop.
        enemy->OnHit(member);
        EXPECT_EQ(Live<Treasure>(), before + 1) << c.what;
    }
}

TEST_F(EnemyHitTest, PiecesFollowTheRollWithPointPiecesInTheAirAndPowerPiecesOnTheGround) {
    board.SetState(State::AttackWindow);
    struct Case {
        int roll;
        uint32_t pieces;
    };
    // Values on both sides of the thresholds: the first piece needs a roll above 20, and each
    // further 100 adds one, so 120 gives one piece, 121 two and 221 three.
    const Case cases[] = {{20, 0}, {21, 1}, {100, 1}, {101, 1}, {120, 1}, {121, 2}, {200, 2}, {221, 3}};
    for (bool inAir : {false, true}) {
        const int32_t slot = inAir ? kBonusScore : kBonusPowerPiece;
        for (const Case& c : cases) {
            // Heights 6 and 5 lie on either side of the line between air and ground, which decides
            // the kind of piece and the bonus slot that counts. Sixteen hits of 40 leave 360 HP,
            // so the enemy lasts through the table.
            enemy->SetPosition(Vec3(-80.0f, inAir ? 6.0f : 5.0f, 0.0f));
            enemy->SetVelocity(Vec3());
            kovolib::SeedAllRandom(33);
            const int t = static_cast<int>(kovolib::RandomInt(100));  // the treasure's roll (none to drop)
            // The piece roll is the second draw. Without the treasure's draw before it, p would be
            // the wrong number and the bonus computed from it would miss the case's roll.
            const int p = static_cast<int>(kovolib::RandomInt(100));
            (void)t;
            kovolib::SeedAllRandom(33);
            member->GetStatusRecord().SetBonus(kBonusScore, 0.0f);
            member->GetStatusRecord().SetBonus(kBonusPowerPiece, 0.0f);
            member->GetStatusRecord().SetBonus(slot, BonusFor(c.roll - p));
            const uint32_t points = Live<PointPiece>(), powers = Live<PowerPiece>();
            enemy->OnHit(member);
            EXPECT_EQ(Live<PointPiece>() - points, inAir ? c.pieces : 0u) << "roll " << c.roll << (inAir ? " in the air" : "");
            EXPECT_EQ(Live<PowerPiece>() - powers, inAir ? 0u : c.pieces) << "roll " << c.roll << (inAir ? " in the air" : "");
            kovolib::ObjectManager::Instance().KillByKind(kKindDrop);
        }
    }
}

TEST_F(EnemyHitTest, ShotsOnlyHitTheEnemyAMemberAttacksAndTheFieldHoldsItDuringTheWindow) {
    PartyShot* shot = Make<PartyShot>(member);
    enemy->SetHitCentre(kovolib::Vec2(300.0f, 300.0f));
    shot->PlaceOnScreen(300.0f, 300.0f);
    EXPECT_FALSE(enemy->HitTest(shot)) << "no member attacks it";
    enemy->SetAttacker(member);
    EXPECT_TRUE(enemy->HitTest(shot));
    shot->PlaceOnScreen(300.0f, 400.0f);
    EXPECT_FALSE(enemy->HitTest(shot)) << "off its body";
    EXPECT_FALSE(enemy->HitTest(member)) << "members test the enemy, not the other way";

    Field* field = Make<Field>();
    // A point beyond two limits of the battlefield: in the window x is brought to -350, y to 200,
    // and the upward speed is zeroed. Before the window opens the same call leaves the position
    // alone.
    enemy->SetPosition(Vec3(-400.0f, 250.0f, 0.0f));
    enemy->SetVelocity(Vec3(0.0f, 3.0f, 0.0f));
    EXPECT_FALSE(enemy->HitTest(field));
    EXPECT_EQ(enemy->GetPosition(), Vec3(-400.0f, 250.0f, 0.0f)) << "outside the window only a floor";
    board.SetState(State::AttackWindow);
    enemy->HitTest(field);
    EXPECT_EQ(enemy->GetPosition(), Vec3(-350.0f, 200.0f, 0.0f));
    EXPECT_EQ(enemy->GetVelocity().y, 0.0f);
    enemy->SetPosition(Vec3(-80.0f, -3.0f, 0.0f));
    enemy->SetVelocity(Vec3(0.0f, -2.0f, 0.0f));
    enemy->HitTest(field);
    EXPECT_EQ(enemy->GetPosition().y, 0.0f);
    EXPECT_EQ(enemy->GetVelocity().y, 0.0f);
}

}  // namespace
}  // namespace palvo::battle
