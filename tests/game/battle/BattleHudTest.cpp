// The interface objects the controller and the units drive: the HP meter's slide and bar, the spell meter, the
// hit counter's pulse, the running total and the floating numbers that feed it, the status labels, the score
// and the spell bonus.
#include <gtest/gtest.h>

#include "game/battle/AbnormalStatusMassage.h"
#include "game/battle/BattleState.h"
#include "game/battle/DamageDraw.h"
#include "game/battle/HitCountDraw.h"
#include "game/battle/HpMeter.h"
#include "game/battle/ScoreDraw.h"
#include "game/battle/SpellBonus.h"
#include "game/battle/SpellMeter.h"
#include "game/battle/TotalDamageDraw.h"
#include "game/data/CharaId.h"
#include "game/widget/NumberFont.h"
#include "tests/game/battle/BattleTestSupport.h"

namespace palvo::battle {
namespace {

using battletest::TestEnemyUnit;

// Each test makes its objects from small pools reserved here and drives them through the shared
// battle state, one frame at a time.
class BattleHudTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        // The base set-up runs first, then the pools are reserved, because Make can only hand out
        // objects of a class that has a pool.
        BattleTest::SetUp();
        kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
        objects.Reserve<HpMeter>(1);
        objects.Reserve<SpellMeter>(1);
        objects.Reserve<HitCountDraw>(1);
        objects.Reserve<TotalDamageDraw>(1);
        // A damage number takes a NumberFont for its digits, so both pools have the same size and
        // the digits do not run out before the numbers do.
        objects.Reserve<DamageDraw>(50);
        objects.Reserve<NumberFont>(50);
        objects.Reserve<AbnormalStatusMassage>(8);
        objects.Reserve<ScoreDraw>(1);
        objects.Reserve<SpellBonus>(1);
        objects.Reserve<TestEnemyUnit>(2);
    }
    BattleState& state = BattleState::Instance();
};

// The checks after 14 frames and after one more pin the length of each slide: a slide one frame
// shorter or longer fails one of the two.
TEST_F(BattleHudTest, TheHpMeterSlidesInAndOutInFifteenFrames) {
    HpMeter* meter = Make<HpMeter>();
    EXPECT_EQ(meter->GetMode(), HpMeter::kHidden);
    EXPECT_EQ(meter->GetPosition().y, HpMeter::kHiddenY);
    EXPECT_NE(meter->GetFlags() & kovolib::kFlagPostPass, 0u);
    // The second argument becomes the meter's offset at once, before any frame has run.
    meter->SetMode(HpMeter::kSlideIn, -130.0f);
    EXPECT_EQ(meter->GetOffset(), -130.0f);
    Frames(14);
    EXPECT_EQ(meter->GetMode(), HpMeter::kSlideIn);
    Frame();
    EXPECT_EQ(meter->GetMode(), HpMeter::kShown);
    EXPECT_EQ(meter->GetPosition().y, HpMeter::kShownY);
    EXPECT_EQ(meter->GetAlpha(), 1.0f);
    meter->SetMode(HpMeter::kSlideOut, 0.0f);
    Frames(14);
    EXPECT_EQ(meter->GetMode(), HpMeter::kSlideOut);
    Frame();
    EXPECT_EQ(meter->GetMode(), HpMeter::kHidden);
    EXPECT_EQ(meter->GetPosition().y, HpMeter::kHiddenY);
    EXPECT_EQ(meter->GetAlpha(), 0.0f);
}

// The real percentage is the unit's share of its maximum, and the shown one follows it within a
// single frame here, with no gradual drain.
TEST_F(BattleHudTest, OutsideTheAttackWindowTheBarShowsTheUnitsShareAtOnce) {
    HpMeter* meter = Make<HpMeter>();
    TestEnemyUnit* enemy = Make<TestEnemyUnit>();
    enemy->SetStatusRecord(battletest::FightingRecord(chara::FAIRY, 100));
    enemy->GetStatusRecord().hp = 30;
    meter->SetUnit(enemy);
    Frame();
    EXPECT_EQ(meter->GetRealPercent(), 30);
    EXPECT_EQ(meter->GetShownPercent(), 30);
    enemy->GetStatusRecord().hp = 55;  // a heal shows at once
    Frame();
    EXPECT_EQ(meter->GetShownPercent(), 55);
    // A health of -20 out of 100 would be a share of -20 percent; the bar stops at 0.
    enemy->GetStatusRecord().hp = -20;  // a negative share is none
    Frame();
    EXPECT_EQ(meter->GetShownPercent(), 0);
    enemy->GetStatusRecord().maxHp = 0;  // damaged data: an empty bar, no division
    enemy->GetStatusRecord().hp = 10;
    Frame();
    EXPECT_EQ(meter->GetRealPercent(), 0);
    enemy->GetStatusRecord().maxHp = 100;
    // The share would now be 10 out of 100, yet the bar stays at 0, because a unit with no attacks
    // per turn only fills a slot.
    enemy->GetStatusRecord().attacksPerTurn = 0;  // a slot filler is ignored
    Frame();
    EXPECT_EQ(meter->GetShownPercent(), 0);
    meter->SetUnit(nullptr);
    Frame();
    EXPECT_EQ(meter->GetUnit(), nullptr);
    // Six frames have run since the meter was made, and the ones with an ignored unit or none at
    // all count as well.
    EXPECT_EQ(meter->GetFrameCounter(), 6);
}

// Rising and falling differ: a gauge of 3 shows 2 after two frames and then stops at 3, while a
// fall to 0 needs one frame.
TEST_F(BattleHudTest, TheSpellMeterClimbsAPercentAFrameAndDropsToZeroAtOnce) {
    SpellMeter* meter = Make<SpellMeter>();
    state.SetSpellGauge(3);
    Frames(2);
    EXPECT_EQ(meter->GetShownPercent(), 2);
    Frames(5);
    EXPECT_EQ(meter->GetShownPercent(), 3);
    state.SetSpellGauge(250);
    Frame();
    // Only the target is checked, since the shown value is still climbing towards it.
    EXPECT_EQ(meter->GetTargetPercent(), 100) << "a gauge above 100 shows full";
    state.SetSpellGauge(0);
    Frame();
    EXPECT_EQ(meter->GetShownPercent(), 0);
}

TEST_F(BattleHudTest, ARisingHitCountPulsesTheCounterForThirtyFrames) {
    HitCountDraw* counter = Make<HitCountDraw>();
    state.SetHitCount(4);
    Frame();
    EXPECT_EQ(counter->GetShownCount(), 4);
    // Going from 0 to 4 was a rise too, so its own pulse has to run out before the next one can be
    // measured.
    Frames(40);
    EXPECT_EQ(counter->GetScale(), HitCountDraw::kScale);
    state.AddHitCount();
    // The frame that notices the new count is already the first of the thirty, and the 31st is
    // back at the normal scale.
    for (int frame = 1; frame <= 30; ++frame) {
        Frame();
        EXPECT_EQ(counter->GetScale(), HitCountDraw::kPulseScale) << frame;
    }
    Frame();
    EXPECT_EQ(counter->GetScale(), HitCountDraw::kScale);
    EXPECT_EQ(counter->GetShownCount(), 5);
    state.SetHitCount(0);
    Frame();
    EXPECT_EQ(counter->GetShownCount(), 0);
    counter->SetOffset(500.0f);
    EXPECT_EQ(counter->GetOffset(), 500.0f);
}

TEST_F(BattleHudTest, ADamageNumberRisesForThirtyOneUpdatesAndTakesItsDigitsWithIt) {
    TestEnemyUnit* enemy = Make<TestEnemyUnit>();
    enemy->SetHitCentre(kovolib::Vec2(200.0f, 300.0f));
    DamageDraw* number = Make<DamageDraw>(enemy);
    number->ShowDamage(123);
    NumberFont* digits = number->GetNumber();
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->Parts()->Shown(), "123");
    EXPECT_EQ(digits->Parts()->GetPlacement(), NumberFontParts::kPlacementScreen);
    // The handles are taken while both objects live, so that they can be asked later without
    // touching a pointer to a removed object.
    kovolib::ObjectHandle<DamageDraw> numberHandle(number);
    kovolib::ObjectHandle<NumberFont> digitsHandle(digits);
    Frames(30);
    EXPECT_TRUE(numberHandle.IsAlive());
    // The number starts at 290, ten less than the hit centre. With a first step of 5 x 0.95 that
    // shrinks by the same factor on each update, 30 updates add up to 95 x (1 - 0.95^30), about
    // 74.6, which lies inside the band of 70 to 80.
    EXPECT_LT(number->GetPosition().y, 290.0f - 70.0f);
    EXPECT_GT(number->GetPosition().y, 290.0f - 80.0f);
    EXPECT_EQ(digits->GetPosition(), number->GetPosition());
    Frame();
    EXPECT_FALSE(numberHandle.IsAlive());
    EXPECT_FALSE(digitsHandle.IsAlive());
}

TEST_F(BattleHudTest, InTheBattleSceneTheFirstNumberStartsTheRunningTotal) {
    // Outside the battle scene the numbers leave the total alone.
    Make<DamageDraw>()->ShowDamage(40);
    EXPECT_EQ(state.GetTotalDamage(), 0);
    EXPECT_EQ(state.GetTotalDamageDraw(), nullptr);

    // The scene decides whether a number feeds the total, so it has to be set before the next
    // number is shown.
    SetCurrentScene(kSceneBattle);
    Make<DamageDraw>()->ShowHeal(15);
    TotalDamageDraw* total = state.GetTotalDamageDraw();
    ASSERT_NE(total, nullptr) << "a heal starts a total while none shows";
    EXPECT_EQ(state.GetTotalDamage(), 15);
    Make<DamageDraw>()->ShowDamage(40);
    Make<DamageDraw>()->ShowHeal(5);
    // The first heal opened the total at 15 and the damage of 40 made it 55; the heal of 5 is left
    // out because a total is already running.
    EXPECT_EQ(state.GetTotalDamage(), 55) << "a heal does not change a running total";
    EXPECT_EQ(state.GetTotalDamageDraw(), total);

    // Outside the attack phase the total fades in 20 updates and resets itself.
    Frames(19);
    EXPECT_EQ(total->GetLastTotal(), 55);
    EXPECT_TRUE(kovolib::ObjectHandle<TotalDamageDraw>(total).IsAlive());
    Frame();
    EXPECT_EQ(state.GetTotalDamage(), 0);
    EXPECT_EQ(state.GetTotalDamageDraw(), nullptr);
    // The count starts again from zero: 7, not 62.
    Make<DamageDraw>()->ShowDamage(7);
    EXPECT_EQ(state.GetTotalDamage(), 7);
}

TEST_F(BattleHudTest, ANumberWithoutRoomForItsDigitsStillRisesAndGoes) {
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    // Creating fonts until the pool answers null leaves none for the damage number made next.
    std::vector<NumberFont*> taken;
    while (NumberFont* n = objects.Create<NumberFont>()) taken.push_back(n);
    DamageDraw* number = Make<DamageDraw>();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetNumber(), nullptr);
    // Showing a value, switching the mode and moving the number all have to cope with the missing
    // digits.
    number->ShowDamage(9);
    number->SetMenuMode();
    number->SetPosition(kovolib::Vec3(10.0f, 20.0f, 0.0f));
    Frames(31);
    EXPECT_FALSE(kovolib::ObjectHandle<DamageDraw>(number).IsAlive());
}

TEST_F(BattleHudTest, InMenuModeANumberRisesTowardLargerY) {
    DamageDraw* number = Make<DamageDraw>();
    number->ShowHeal(30);
    number->SetPosition(kovolib::Vec3(50.0f, 60.0f, 0.0f));
    number->SetMenuMode();
    EXPECT_EQ(number->GetNumber()->Parts()->GetPlacement(), NumberFontParts::kPlacement2D);
    Frame();
    // In menu mode the first step is added to y, 60 + 4.75 = 64.75, where a number in the battle
    // would subtract it.
    EXPECT_FLOAT_EQ(number->GetPosition().y, 60.0f + 5.0f * 0.95f);
    EXPECT_EQ(number->GetNumber()->GetPosition(), number->GetPosition());
}

TEST_F(BattleHudTest, AStatusLabelRisesSettlesAndGoesAfterAHundredAndTwentyUpdates) {
    TestEnemyUnit* enemy = Make<TestEnemyUnit>();
    enemy->SetHitCentre(kovolib::Vec2(100.0f, 200.0f));
    AbnormalStatusMassage* label = Make<AbnormalStatusMassage>(enemy);
    EXPECT_EQ(label->GetPicture(), AbnormalStatusMassage::kBadStatus);
    label->SetGoodStatus();
    EXPECT_EQ(label->GetPicture(), AbnormalStatusMassage::kGoodStatus);
    // The label starts 20 beyond the hit centre's y of 200 and rises towards smaller values.
    EXPECT_EQ(label->GetPosition(), kovolib::Vec3(100.0f, 220.0f, 0.0f));
    EXPECT_EQ(label->GetFlags() & kovolib::kFlagPostPass, 0u) << "drawn among the effects, by depth";
    Frames(19);
    // The label is at 191.5 after 19 updates, then sinks back by 4.9 to 196.4 during the next ten.
    EXPECT_NEAR(label->GetPosition().y, 220.0f - 28.5f, 1e-3f);
    Frames(10);
    EXPECT_NEAR(label->GetPosition().y, 220.0f - 28.5f + 4.9f, 1e-3f);
    kovolib::ObjectHandle<AbnormalStatusMassage> handle(label);
    // 19 + 10 + 90 makes 119 updates, so the single frame that follows is the 120th.
    Frames(90);
    EXPECT_TRUE(handle.IsAlive());
    Frame();
    EXPECT_FALSE(handle.IsAlive());
}

TEST_F(BattleHudTest, TheScoreCountsUpByHundredsTensAndOnes) {
    ScoreDraw* score = Make<ScoreDraw>();
    state.AddScore(2345);
    int frames = 0;
    // The frame limit ends the loop with a failed check if the score never reaches its value.
    while (score->GetShownScore() != 2345 && frames < 1000) {
        Frame();
        ++frames;
    }
    // The step shrinks with the gap: 14 hundreds bring 2345 down to 945, 85 tens bring that to 95,
    // and single points do the rest.
    EXPECT_EQ(frames, 194) << "14 steps of 100, 85 of 10, 95 of 1";
    // One more frame shows that the count stops at the score and does not run past it.
    Frame();
    EXPECT_EQ(score->GetShownScore(), 2345);
}

TEST_F(BattleHudTest, TheSpellBonusIsPaidAtOnceAndShownForAHundredAndEightyUpdates) {
    state.SetSpellBonus(3000);
    state.AddScore(5);
    SpellBonus* bonus = Make<SpellBonus>();
    // No frame has run yet, so creating the object is what pays the bonus: 5 + 3000.
    EXPECT_EQ(state.GetScore(), 3005);
    EXPECT_EQ(bonus->GetBonus(), 3000);
    kovolib::ObjectHandle<SpellBonus> handle(bonus);
    Frames(179);
    EXPECT_TRUE(handle.IsAlive());
    Frame();
    EXPECT_FALSE(handle.IsAlive());
    // The stored bonus is cleared first; an object made with a bonus of 0 adds nothing, and the
    // score stays at 3005.
    state.SetSpellBonus(0);
    Frame();
    EXPECT_EQ(Make<SpellBonus>()->GetBonus(), 0);
    EXPECT_EQ(state.GetScore(), 3005);
}

}  // namespace
}  // namespace palvo::battle
