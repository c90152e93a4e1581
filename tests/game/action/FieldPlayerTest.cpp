// The field heroine: her jump, fall and landing numbers, the treasure opening, the markers, what touching a
// field enemy or an obstacle means, and the talisman's range.
#include <gtest/gtest.h>

#include <cmath>

#include "game/Buttons.h"
#include "game/action/EnemyUnit.h"
#include "game/action/FieldObjects.h"
#include "game/action/OrlenActionBullet.h"
#include "tests/game/action/FieldUnitTestSupport.h"

using namespace palvo;
using namespace palvo::action;
using fieldtest::TestHeroine;

namespace {

// Each helper and test here drives the heroine frame by frame through buttons and then reads her
// state, motion, velocity or position, so most checks depend on how many frames have run before
// them.
class FieldPlayer : public fieldtest::FieldTest {
protected:
    // Frames of a standing jump whose rise was boosted to the full 8, with jump held for holdFrames frames.
    int BoostedFrames(TestHeroine* h, int holdFrames) {
        // Counts only frames that are both in the jump state and at exactly 8.0f upward. The
        // comparison needs the boost to set that very value, not something near it. The loop runs
        // 40 frames, so even a 30-frame hold ends inside it and ten released frames follow.
        int boosted = 0;
        for (int i = 0; i < 40; ++i) {
            if (i < holdFrames)
                Press({kButtonJump});
            else
                Press({});
            if (h->InState(&PlayerUnit::StateJump) && h->GetVelocity().y == 8.0f) ++boosted;
        }
        return boosted;
    }
    // The first treasure item of the generated tables.
    static int32_t AnyItem() { return ItemDatabase::Instance().items().begin()->first; }
};

// A one-frame tap still gives three boosted frames, and a 30-frame hold gives 13, so holding
// longer than the boost lasts gains nothing. The high jump flag must separate the two cases.
TEST_F(FieldPlayer, AJumpTapBoostsThreeFramesAndAHeldJumpThirteen) {
    TestHeroine* h = MakeHeroine();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(BoostedFrames(h, 1), 3);
    EXPECT_FALSE(h->highJump());
    // The helper stops after 40 frames, perhaps still in the air. These frames finish the first
    // jump, and the assertion below insists that she stands before the second one is measured.
    Frames(60);
    buttons.Hold({});
    Frames(5);
    ASSERT_TRUE(h->InState(&PlayerUnit::StateStand));
    EXPECT_EQ(BoostedFrames(h, 30), 13);
    EXPECT_TRUE(h->highJump());
}

TEST_F(FieldPlayer, TheFallNeverGoesFasterThanEight) {
    TestHeroine* h = MakeHeroine();
    // High enough that 60 frames at the limit of 8 (480 units) cannot reach the ground, so the
    // whole loop measures falling.
    h->SetPosition(0.0f, 5000.0f, 0.0f);
    float lowest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Press({});
        // Falling speed is negative, so the minimum is the fastest fall seen. Equality with -8
        // proves both that the limit is reached and that it is never passed.
        lowest = std::fmin(lowest, h->GetVelocity().y);
    }
    EXPECT_TRUE(h->IsFalling());
    EXPECT_EQ(lowest, -8.0f);
}

TEST_F(FieldPlayer, TheLandingDependsOnTheAirFramesAndTheDirectionHeld) {
    struct Case {
        uint32_t airFrames;  // after the last falling frame
        bool directionHeld;
        bool runsOn;
        int32_t landingMotion;
    };
    // The boundary lies between 44 and 45 air frames. At 44 a held direction lets her run on with
    // motion 2, and no direction gives landing motion 5. From 45 the landing is motion 11 whether
    // or not a direction is held.
    const Case cases[] = {{44, true, true, 2}, {44, false, false, 5}, {45, true, false, 11}, {45, false, false, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.airFrames << (c.directionHeld ? " held" : " none"));
        // Removes the heroine of the previous case, then runs two frames before a new one is made,
        // so that each case starts with a fresh unit.
        kovolib::ObjectManager::Instance().KillByKind(kKindPlayerUnit);
        Frames(2);
        TestHeroine* h = MakeHeroine();
        ASSERT_NE(h, nullptr);
        // One unit above the ground and moving down at 3, she reaches it within a single frame,
        // which makes the number of air frames exact.
        h->SetPosition(0.0f, 1.0f, 0.0f);
        h->SetVelocity(0.0f, -3.0f, 0.0f);
        h->StartFalling();
        h->SetMoveKind(3);
        // The falling frame below adds one more: for the 44 case 43 is set here and the check
        // after landing reads 44.
        h->SetAirFrames(c.airFrames - 1);
        Press({});  // the last falling frame reaches the ground
        ASSERT_TRUE(h->InState(&PlayerUnit::StateLand));
        EXPECT_EQ(h->airFrames(), c.airFrames);
        // The direction is given only on the frame after touching down, since that is when the
        // landing chooses between running on and playing its motion.
        if (c.directionHeld)
            Press({kButtonRight});
        else
            Press({});
        if (c.runsOn) {
            EXPECT_TRUE(h->InState(&PlayerUnit::StateStand));
            EXPECT_EQ(h->GetMotion(), 2);
            continue;
        }
        // Stays -1 if no motion but 4 ever shows, which then fails the comparison instead of
        // matching by accident.
        int32_t seen = -1;
        for (int i = 0; i < 30 && h->InState(&PlayerUnit::StateLand); ++i) {
            // Motion 4 also appears during a landing and does not tell the cases apart, so it is
            // skipped and the last other motion is kept.
            if (h->GetMotion() != 4) seen = h->GetMotion();
            Press({});
        }
        EXPECT_EQ(seen, c.landingMotion);
    }
}

// Same boundary as the landing motions. The first empty frame lands her, the second passes inside
// the landing, and the third presses jump: after 44 air frames she jumps, after 45 she does not.
TEST_F(FieldPlayer, AHeavyLandingForbidsAJumpThatALightOneAllows) {
    for (uint32_t air : {44u, 45u}) {
        kovolib::ObjectManager::Instance().KillByKind(kKindPlayerUnit);
        Frames(2);
        TestHeroine* h = MakeHeroine();
        h->SetPosition(0.0f, 1.0f, 0.0f);
        h->SetVelocity(0.0f, -3.0f, 0.0f);
        h->StartFalling();
        h->SetAirFrames(air - 1);
        Press({});
        Press({});
        Press({kButtonJump});
        EXPECT_EQ(h->InState(&PlayerUnit::StateJump), air == 44u) << air;
    }
}

TEST_F(FieldPlayer, BothDirectionsHeldSkidARunnerAndKeepAStanderInPlace) {
    TestHeroine* h = MakeHeroine();
    // Starting from rest, two frames with both directions must leave x at exactly 0, so neither
    // side may win even for one frame.
    Press({kButtonLeft, kButtonRight});
    Press({kButtonLeft, kButtonRight});
    EXPECT_TRUE(h->InState(&PlayerUnit::StateStand));
    EXPECT_EQ(h->GetPosition().x, 0.0f);
    // Ten frames to the right bring her to motion 2, the same motion that running on after a
    // landing shows. Only from there do both directions lead to a skid.
    for (int i = 0; i < 10; ++i) Press({kButtonRight});
    ASSERT_EQ(h->GetMotion(), 2);
    Press({kButtonLeft, kButtonRight});
    EXPECT_TRUE(h->InState(&PlayerUnit::StateSkid));
}

TEST_F(FieldPlayer, DecideOpensATreasureBoxOnlyStandingOrCrouching) {
    MapData& map = MapData::Instance();
    const int32_t item = AnyItem();
    // Walking: decide attacks.
    TestHeroine* h = MakeHeroine();
    TreasureBox* box = Make<TreasureBox>();
    box->SetPosition(10.0f, 0.0f, 0.0f);
    box->SetItem(item);
    box->SetSlot(2);
    Press({kButtonRight, kButtonSlow});
    Press({kButtonRight, kButtonSlow});
    ASSERT_TRUE(h->InState(&PlayerUnit::StateWalk));
    // The box is close by, yet decide while walking must start the attack and not the opening.
    Press({kButtonRight, kButtonSlow, kButtonDecide});
    EXPECT_TRUE(h->InState(&PlayerUnit::StateAttack));
    Frames(60);
    // Standing still beside it: decide opens it, the item comes in and the box is remembered as opened.
    buttons.Hold({});
    Frames(30);
    // Walking and attacking may have moved her, so she is put back five units left of the box. The
    // two frames after this let her pick it up as her treasure target, which the opening needs.
    h->SetPosition(box->GetPosition().x - 5.0f, 0.0f, 0.0f);
    Frames(2);
    // The count is compared with this earlier value, so the test does not depend on what the
    // inventory already holds.
    const int32_t before = Inventory::Instance().GetCount(item);
    ASSERT_TRUE(h->InState(&PlayerUnit::StateStand)) << h->GetMotion();
    ASSERT_NE(h->treasureTarget(), nullptr);
    Press({kButtonDecide});
    ASSERT_TRUE(h->InState(&PlayerUnit::StateOpenTreasure));
    buttons.Hold({});
    Frames(40);
    EXPECT_EQ(Inventory::Instance().GetCount(item), before + 1);
    EXPECT_TRUE(map.IsTreasureOpened(2));
    // Looks for the item's name inside the notice, leaving the wording around it free to change.
    EXPECT_NE(SystemHub::Instance().GetNoticeText().find(ItemDatabase::Instance().Find(item)->GetName()),
              std::string::npos);
    // A second decide dismisses the notice. Only after that does she stand again, with the text
    // cleared and the box object gone.
    Press({kButtonDecide});
    Frames(60);
    EXPECT_TRUE(h->InState(&PlayerUnit::StateStand));
    EXPECT_EQ(SystemHub::Instance().GetNoticeText(), "");
    EXPECT_EQ(kovolib::ObjectManager::Instance().FindByKind(kKindTreasureBox), nullptr);
}

TEST_F(FieldPlayer, ATreasureWhoseItemIsFullSaysSoAndIsGoneForGood) {
    const int32_t item = AnyItem();
    // Fills the item up beforehand, so the count must still be 99 after the box is opened.
    Inventory::Instance().Add(item, 99, 99);
    TestHeroine* h = MakeHeroine();
    TreasureBox* box = Make<TreasureBox>();
    box->SetPosition(5.0f, 0.0f, 0.0f);
    box->SetItem(item);
    box->SetSlot(0);
    Frame();
    Press({kButtonDecide});
    buttons.Hold({});
    Frames(40);
    // No second decide has been pressed, so she is still in the opening state with the notice
    // showing.
    EXPECT_TRUE(h->InState(&PlayerUnit::StateOpenTreasure));
    EXPECT_EQ(Inventory::Instance().GetCount(item), 99);
    char expected[256];
    // Builds the expected text from the same format string and item name as the game data, so the
    // check follows the tables and needs no fixed sentence.
    std::snprintf(expected, sizeof expected, ItemFullFormat().c_str(), ItemDatabase::Instance().Find(item)->GetName());
    EXPECT_EQ(SystemHub::Instance().GetNoticeText(), expected);
    // The box counts as opened although nothing was gained, so the item cannot be fetched later.
    EXPECT_TRUE(MapData::Instance().IsTreasureOpened(0));
}

TEST_F(FieldPlayer, ActionWhileCrouchingCyclesAMarkerThroughTheFourColoursAndAFullAreaDoesNothing) {
    TestHeroine* h = MakeHeroine();
    Press({kButtonDown});
    ASSERT_TRUE(h->InState(&PlayerUnit::StateCrouch));
    MapData& map = MapData::Instance();
    // Place (colour 0), take (next colour 1), place (1), take (2), ...
    for (int32_t round = 0; round < 4; ++round) {
        // Action is let go between presses, with down kept held, so that each press is a new one
        // and she stays crouched. The first press of a round places the marker in slot 0 and the
        // second takes it from the same spot.
        Press({kButtonDown, kButtonAction});
        const MarkerRecord* records = map.GetAreaMarkers();
        ASSERT_NE(records, nullptr);
        EXPECT_EQ(records[0].used, 1) << round;
        EXPECT_EQ(records[0].colour, round);
        Press({kButtonDown});
        Press({kButtonDown, kButtonAction});
        EXPECT_EQ(map.GetAreaMarkers()[0].used, 0) << round;
        // Taking a marker moves on to the next colour and wraps: after round 3 the value is 4 % 4
        // = 0.
        EXPECT_EQ(h->markerColour(), (round + 1) % 4);
        Press({kButtonDown});
    }
    // Eight markers elsewhere: the ninth finds no place.
    for (int32_t slot = 0; slot < 8; ++slot) {
        MarkerRecord r;
        r.used = 1;
        r.position.Set(1000.0f + 100.0f * static_cast<float>(slot), 0.0f, 0.0f);
        map.StoreMarker(slot, r);
    }
    Press({kButtonDown, kButtonAction});
    Press({kButtonDown});
    EXPECT_EQ(kovolib::ObjectManager::Instance().FindByKind(kKindMarker), nullptr);
}

TEST_F(FieldPlayer, SheStandsOnABarrelAndPlacesNoMarkerThere) {
    GimmickRecord r;
    r.mode = kGimmickEmpty;
    GetFieldObjectSpawner().SpawnGimmickBox(0, r);
    TestHeroine* h = MakeHeroine();
    // Dropped from above the barrel, she must come to rest on its top at 60 and not on the ground
    // at 0.
    h->SetPosition(0.0f, 100.0f, 0.0f);
    buttons.Hold({});
    Frames(40);
    EXPECT_NEAR(h->GetPosition().y, 60.0f, 1.0f);  // the barrel's top
    EXPECT_TRUE(h->InState(&PlayerUnit::StateStand));
    Press({kButtonDown});
    Press({kButtonDown});
    Press({kButtonDown, kButtonAction});
    Press({kButtonDown});
    EXPECT_TRUE(h->InState(&PlayerUnit::StateCrouch));
    EXPECT_EQ(MapData::Instance().GetAreaMarkers()[0].used, 0);
}

TEST_F(FieldPlayer, ASlideRunsAtTenAndGetsUpAfterwards) {
    TestHeroine* h = MakeHeroine();
    Press({kButtonDown});
    Press({kButtonDown, kButtonJump});
    ASSERT_TRUE(h->InState(&PlayerUnit::StateSlide));
    Press({kButtonDown});
    // Measured from one frame into the slide, so the difference over the next frame is the running
    // slide speed alone.
    const float x = h->GetPosition().x;
    Press({});
    EXPECT_FLOAT_EQ(h->GetPosition().x - x, 10.0f);
    // The limit of 100 frames turns a slide that never ends into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 100 && !h->InState(&PlayerUnit::StateStand); ++i) Press({});
    EXPECT_TRUE(h->InState(&PlayerUnit::StateStand));
}

// A field enemy standing on the heroine (every body overlaps while no camera projects them apart).
class Encounters : public FieldPlayer {
protected:
    // The object manager holds the enemy, and tests remove it by kind. Room is reserved before it
    // is created.
    EnemyUnit* Enemy(float x, bool facingLeft) {
        kovolib::ObjectManager::Instance().Reserve<EnemyUnit>(4);
        EnemyUnit* e = kovolib::ObjectManager::Instance().Create<EnemyUnit>();
        e->SetKind(20);
        e->SetAI(kAiNone);
        e->SetPosition(x, 0.0f, 0.0f);
        e->SetFacingLeft(facingLeft);
        // The first entry, id 20 at level 3, is what the encounter must hand to the player state;
        // the facing test reads both back.
        const int32_t ids[4] = {20, 9, 9, 9}, levels[4] = {3, 1, 1, 1};
        e->SetGroup(ids, levels);
        return e;
    }
};

TEST_F(Encounters, TheEncounterTypeFollowsTheFacingsTheSideAndTheStagger) {
    struct Case {
        float enemyX;
        bool enemyLeft, playerLeft, hurt;
        int32_t type;
    };
    // Type 4 means the enemy is at her back and faces her: at -10 with both facing right, or at 10
    // with both facing left. Other facings give 2, including back to back. The last row repeats
    // the one before it with a stagger, which alone turns 2 into 4.
    const Case cases[] = {
        {-10, false, false, false, 4}, {-10, true, false, false, 2}, {-10, false, true, false, 2},
        {-10, true, true, false, 2},   {10, true, true, false, 4},   {10, false, true, false, 2},
        {10, true, false, false, 2},   {10, false, false, false, 2}, {10, false, false, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enemyX << " " << c.enemyLeft << c.playerLeft << c.hurt);
        kovolib::ObjectManager::Instance().KillByKind(kKindPlayerUnit | kKindEnemy);
        Frames(2);
        // Without clearing the type and the flag, the result of the previous case would still be
        // there and could pass for this one.
        PlayerState::Instance().SetEncounterType(0);
        ActionFieldState::Instance().SetEncounterFlag(false);
        TestHeroine* h = MakeHeroine();
        h->SetFacingLeft(c.playerLeft ? 1 : 0);
        if (c.hurt) h->StartHurt();
        Enemy(c.enemyX, c.enemyLeft);
        h->SetPosition(0.0f, 0.0f, 0.0f);
        Frame();
        EXPECT_EQ(PlayerState::Instance().GetEncounterType(), c.type);
        EXPECT_TRUE(h->InState(&PlayerUnit::StateEncounter));
        EXPECT_EQ(PlayerState::Instance().GetEnemyId(0), 20);
        EXPECT_EQ(PlayerState::Instance().GetEnemyLevel(0), 3);
    }
}

TEST_F(Encounters, ProtectionAfterABattleStopsEncountersUnlessStaggering) {
    TestHeroine* h = MakeHeroine();
    h->SetProtection(120);
    Enemy(10.0f, true);
    Frames(3);
    EXPECT_EQ(PlayerState::Instance().GetEncounterType(), 0);
    // The protection is not taken away here; the stagger overrides it, and the type is 4 as for
    // any staggered touch.
    h->StartHurt();
    Frame();
    EXPECT_EQ(PlayerState::Instance().GetEncounterType(), 4);
}

TEST_F(Encounters, TheAttackStrikingAnEnemyFromBehindIsTypeThreeAndFromTheFrontOne) {
    for (bool sameFacing : {true, false}) {
        kovolib::ObjectManager::Instance().KillByKind(kKindPlayerUnit | kKindEnemy);
        Frames(2);
        PlayerState::Instance().SetEncounterType(0);
        ActionFieldState::Instance().SetEncounterFlag(false);
        // Unnoticed by touch: only the blow can start the battle.
        PartyData::Instance().GetStatusRecord(1).SetBonus(kBonusStealth, 1.0f);
        TestHeroine* h = MakeHeroine(-500.0f);
        // She faces left, so an enemy facing the same way is struck in the back (type 3), and one
        // facing right is struck from the front (type 1).
        h->SetFacingLeft(1);
        Enemy(-500.0f, sameFacing);
        h->SetProtection(0);
        Press({kButtonDecide});
        // The blow lands some frames after the button, so frames run until a type appears, at most
        // 20.
        for (int i = 0; i < 20 && PlayerState::Instance().GetEncounterType() == 0; ++i) Press({});
        EXPECT_EQ(PlayerState::Instance().GetEncounterType(), sameFacing ? 3 : 1);
    }
}

TEST_F(FieldPlayer, AnObstacleTakesATenthOfMaxHpButNeverTheLastPoint) {
    StatusRecord& record = PartyData::Instance().GetStatusRecord(1);
    record.maxHp = 95;
    record.hp = 50;
    TestHeroine* h = MakeHeroine();
    Obstacle* wisp = Make<Obstacle>();
    wisp->SetKind(Obstacle::kWisp);
    wisp->SetPosition(0.0f, 0.0f, 0.0f);
    Frame();
    EXPECT_EQ(record.hp, 41);  // (int)(95 x 0.1) = 9
    EXPECT_TRUE(h->InState(&PlayerUnit::StateHurt));
    EXPECT_EQ(wisp->blink(), Obstacle::kBlinkFrames);
    // A tenth of 95 is 9, which would take 3 down to -6; the loss stops at 1 instead.
    record.hp = 3;
    // Ends the stagger, then waits out the blink that the first touch started, so that the
    // obstacle can hurt her a second time.
    h->Stand();
    Frames(Obstacle::kBlinkFrames + 2);
    EXPECT_EQ(record.hp, 1);
}

TEST_F(FieldPlayer, TheTalismanVanishesOnceTwoHundredAwayEvenInOpenSpace) {
    TestHeroine* h = MakeHeroine();
    kovolib::ObjectManager::Instance().Reserve<OrlenActionBullet>(5);
    OrlenActionBullet* shot = kovolib::ObjectManager::Instance().Create<OrlenActionBullet>(h);
    ASSERT_NE(shot, nullptr);
    shot->SetFacingLeft(false);
    shot->SetPosition(h->GetPosition());
    float lastFlying = 0.0f;
    for (int i = 0; i < 40 && !shot->IsVanishing(); ++i) {
        // Sampled before the frame runs, so after the loop it holds the last distance at which the
        // shot was still flying.
        lastFlying = shot->GetPosition().x - h->GetPosition().x;
        Frame();
    }
    ASSERT_TRUE(shot->IsVanishing());
    EXPECT_LT(lastFlying, 200.0f);
    // Together with the check above, this puts the last flying distance from 190 up to just under
    // 200: one more step of 10 reaches the limit, so the shot vanishes neither early nor late.
    EXPECT_GE(lastFlying + 10.0f, 200.0f);
}

TEST_F(FieldPlayer, TheActionMotionThrowsATalisman) {
    kovolib::ObjectManager::Instance().Reserve<OrlenActionBullet>(5);
    MakeHeroine();
    Press({kButtonAction});
    bool thrown = false;
    // The talisman need not exist on the frame of the press, so each following frame looks for
    // one, up to 30.
    for (int i = 0; i < 30 && !thrown; ++i) {
        Press({});
        thrown = kovolib::ObjectManager::Instance().FindByKind(kKindPlayerBullet) != nullptr;
    }
    EXPECT_TRUE(thrown);
}

}  // namespace
