// The interface objects the controller and the units drive: the HP meter's slide and bar, the spell meter, the
// hit counter's pulse, the running total and the floating numbers that feed it, the status labels, the score
// and the spell bonus.
#include <gtest/gtest.h>

#include "game/battle/BattleState.h"
#include "game/battle/interface/AbnormalStatusMassage.h"
#include "game/battle/interface/AttackCounter.h"
#include "game/battle/interface/DamageDraw.h"
#include "game/battle/interface/HitCountDraw.h"
#include "game/battle/interface/HpMeter.h"
#include "game/battle/interface/PlayerStatus.h"
#include "game/battle/interface/ScoreDraw.h"
#include "game/battle/interface/SpellBonus.h"
#include "game/battle/interface/SpellCardInput.h"
#include "game/battle/interface/SpellMeter.h"
#include "game/battle/interface/TotalDamageDraw.h"
#include "game/data/CharaId.h"
#include "game/widget/NumberFont.h"
#include "platform/Cp932.h"
#include "tests/game/battle/BattleTestSupport.h"

namespace palvo::battle {
namespace {

using battletest::TestEnemyUnit;
using battletest::TestPartyUnit;

TEST(BattleHudTables, HpStylesLivesAndSpellCards) {
    struct StyleCase {
        // Styles run 0 above three tenths, 3 down to just above one tenth and 4 from there to
        // zero: 31 of 100 gives 0, 30 gives 3, 11 gives 3, 10 gives 4. The pair of two thousand
        // millions guards the arithmetic, since ten times that hp no longer fits in 32 bits and a
        // wrapped product could pick a low style for a full bar.
        int32_t hp, maxHp, style;
    };
    // The lower style applies at exactly a tenth and three tenths (integer shares, no float ratio).
    for (const StyleCase& c : {StyleCase{100, 100, 0}, StyleCase{31, 100, 0}, StyleCase{30, 100, 3},
                               StyleCase{11, 100, 3}, StyleCase{10, 100, 4}, StyleCase{0, 100, 4},
                               StyleCase{3, 10, 3}, StyleCase{1, 10, 4}, StyleCase{2000000000, 2000000000, 0}})
        EXPECT_EQ(PlayerStatus::HpStyle(c.hp, c.maxHp), c.style) << c.hp << "/" << c.maxHp;

    // The stars go through the same code page conversion as the text under test, so the comparison
    // is byte for byte in CP932 and does not depend on how this source is encoded.
    const std::string full = platform::Cp932("★"), hollow = platform::Cp932("☆");
    // Filled stars for the lives left come first, then hollow ones up to the maximum: 2 of 3 gives
    // two filled and one hollow.
    EXPECT_EQ(PlayerStatus::LivesText(2, 3), full + full + hollow);
    EXPECT_EQ(PlayerStatus::LivesText(0, 0), "");
    std::string fifteen;
    for (int i = 0; i < 15; ++i) fifteen += full;
    EXPECT_EQ(PlayerStatus::LivesText(40, 40), fifteen) << "more lives than the text holds: 15 stars";
    // A negative count is treated as no lives, so the maximum of 2 still gives two hollow stars.
    EXPECT_EQ(PlayerStatus::LivesText(-3, 2), hollow + hollow);

    EXPECT_STREQ(SpellCardInput::CardPicture(chara::VESSA, 1), "bt_spell_vessa_all_00.tga");
    EXPECT_STREQ(SpellCardInput::CardPicture(chara::ORLEN, 0), "bt_spell_orlen_00.tga");
    // Outside the table, or an id without a card: no card.
    using Card = std::pair<int32_t, int32_t>;
    for (const auto& [id, index] : {Card{chara::ORLEN, 2}, Card{chara::ORLEN, -1}, Card{9, 0}, Card{-1, 0},
                                    Card{6, 0}, Card{0, 0}})
        EXPECT_EQ(SpellCardInput::CardPicture(id, index), nullptr) << id << ", " << index;
    EXPECT_STREQ(SpellCardInput::FigurePicture(40), "cos_dot_ff.tga");
}

// Gives each test the pools its HUD objects are created from, and the battle state that those
// objects read. A test that needs a class not reserved here must reserve it before its first Make.
class BattleHudTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
        objects.Reserve<HpMeter>(1);
        objects.Reserve<SpellMeter>(1);
        objects.Reserve<HitCountDraw>(1);
        // More than one total can exist for a moment: one that has faded out is dead but not yet
        // removed when a new number starts the next.
        objects.Reserve<TotalDamageDraw>(TotalDamageDraw::kPoolCapacity);
        objects.Reserve<DamageDraw>(50);
        // This capacity is a real limit: once the pool is used up, Create returns null, which the
        // test of a number without digits relies on.
        objects.Reserve<NumberFont>(50);
        objects.Reserve<AbnormalStatusMassage>(8);
        objects.Reserve<ScoreDraw>(1);
        objects.Reserve<SpellBonus>(1);
        objects.Reserve<TestEnemyUnit>(2);
    }
    // The state is a singleton that the interface objects read as well, so what a test sets here
    // reaches them on their next update.
    BattleState& state = BattleState::Instance();
};

TEST_F(BattleHudTest, TheHpMeterSlidesInAndOutInFifteenFrames) {
    HpMeter* meter = Make<HpMeter>();
    EXPECT_EQ(meter->GetMode(), HpMeter::kHidden);
    EXPECT_EQ(meter->GetPosition().y, HpMeter::kHiddenY);
    EXPECT_NE(meter->GetFlags() & kovolib::kFlagPostPass, 0u);
    meter->SetMode(HpMeter::kSlideIn, -130.0f);
    EXPECT_EQ(meter->GetOffset(), -130.0f);
    // Fourteen updates must leave the slide unfinished and the fifteenth must end it, which pins
    // the length exactly. The slide out below is checked the same way.
    Frames(14);
    EXPECT_EQ(meter->GetMode(), HpMeter::kSlideIn);
    Frame();
    EXPECT_EQ(meter->GetMode(), HpMeter::kShown);
    // Compared exactly, not within a tolerance: the slide has to end on the constant itself, with
    // no rounding left over from its steps.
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

TEST_F(BattleHudTest, OutsideTheAttackWindowTheBarShowsTheUnitsShareAtOnce) {
    HpMeter* meter = Make<HpMeter>();
    TestEnemyUnit* enemy = Make<TestEnemyUnit>();
    enemy->SetStatusRecord(battletest::FightingRecord(chara::FAIRY, 100));
    // With a maximum of 100 the hp is also the percentage, so the expected values below can be
    // read straight from it.
    enemy->GetStatusRecord().hp = 30;
    meter->SetUnit(enemy);
    Frame();
    EXPECT_EQ(meter->GetRealPercent(), 30);
    EXPECT_EQ(meter->GetShownPercent(), 30);
    enemy->GetStatusRecord().hp = 55;  // a heal shows at once
    Frame();
    EXPECT_EQ(meter->GetShownPercent(), 55);
    enemy->GetStatusRecord().hp = -20;  // a negative share is none
    Frame();
    EXPECT_EQ(meter->GetShownPercent(), 0);
    enemy->GetStatusRecord().maxHp = 0;  // damaged data: an empty bar, no division
    enemy->GetStatusRecord().hp = 10;
    Frame();
    EXPECT_EQ(meter->GetRealPercent(), 0);
    enemy->GetStatusRecord().maxHp = 100;
    // The unit now has 10 of 100 hp, which would show as 10 if it were read; the 0 expected below
    // proves that it is not.
    enemy->GetStatusRecord().attacksPerTurn = 0;  // a slot filler is ignored
    Frame();
    EXPECT_EQ(meter->GetShownPercent(), 0);
    meter->SetUnit(nullptr);
    Frame();
    EXPECT_EQ(meter->GetUnit(), nullptr);
    // Six frames have run, one after each change above. The counter also advances in the frames
    // where the unit is ignored or null.
    EXPECT_EQ(meter->GetFrameCounter(), 6);
}

// In the attack window a hit drains the bar by one percent a frame; when the window closes the bar snaps to the
// real share, and a heal shows at once even inside the window.
TEST_F(BattleHudTest, InTheAttackWindowTheBarDrainsAPercentAFrameAndSnapsWhenItCloses) {
    battletest::TestBoard board;
    // Starting outside the window lets the bar take 80 at once; the drain is then measured from a
    // known value.
    board.SetState(BattleBoard::State::PartyTurn);
    state.setBoardForTest(&board);
    HpMeter* meter = Make<HpMeter>();
    TestEnemyUnit* enemy = Make<TestEnemyUnit>();
    enemy->SetStatusRecord(battletest::FightingRecord(chara::FAIRY, 100));
    enemy->GetStatusRecord().hp = 80;
    meter->SetUnit(enemy);
    Frame();
    EXPECT_EQ(meter->GetShownPercent(), 80);
    board.SetState(BattleBoard::State::AttackWindow);
    enemy->GetStatusRecord().hp = 60;
    // The shown share goes 79, 78, 77, 76, 75 while the real share is already 60, so the two
    // values must be kept apart.
    for (int frame = 1; frame <= 5; ++frame) {
        Frame();
        EXPECT_EQ(meter->GetShownPercent(), 80 - frame);
    }
    EXPECT_EQ(meter->GetRealPercent(), 60);
    // The bar stands at 75 here. A real share above the shown one is taken over in a single frame;
    // only a fall is drawn out.
    enemy->GetStatusRecord().hp = 90;  // a heal inside the window
    Frame();
    EXPECT_EQ(meter->GetShownPercent(), 90);
    enemy->GetStatusRecord().hp = 40;
    // Three frames from 90 give 87, though the real share is 40.
    Frames(3);
    EXPECT_EQ(meter->GetShownPercent(), 87);
    // Still draining, the bar would show 86 after this frame; closing the window makes it jump to
    // 40 instead.
    board.SetState(BattleBoard::State::PartyTurn);
    Frame();
    EXPECT_EQ(meter->GetShownPercent(), 40);
    // The board is a local variable and the state outlives it, so the pointer has to be cleared
    // before the test returns.
    state.setBoardForTest(nullptr);
}

// Three pips a member: 1 available, 0 used, -1 absent; a member with n attacks a turn who used u shows n - u
// available pips, then u used ones, then 3 - n absent ones.
TEST_F(BattleHudTest, ThePipsShowTheAttacksAvailableUsedAndAbsent) {
    // The fixture reserves neither of these classes, so both pools must exist before the Make
    // calls below.
    kovolib::ObjectManager::Instance().Reserve<AttackCounter>(1);
    kovolib::ObjectManager::Instance().Reserve<TestPartyUnit>(1);
    battletest::TestBoard board;
    state.setBoardForTest(&board);
    TestPartyUnit* member = Make<TestPartyUnit>();
    member->SetStatusRecord(battletest::FightingRecord(chara::ORLEN, 100));
    board.SetPartyUnit(0, member);
    AttackCounter* counter = Make<AttackCounter>();
    ASSERT_NE(counter, nullptr);
    // For example, 2 attacks a turn with 1 used gives 1, 0, -1: one available, one used and a
    // third that the member does not have.
    struct Case {
        int32_t perTurn, used;
        int32_t pips[3];
    } cases[] = {
        {3, 0, {1, 1, 1}}, {3, 1, {1, 1, 0}}, {3, 3, {0, 0, 0}},
        {2, 0, {1, 1, -1}}, {2, 1, {1, 0, -1}}, {1, 1, {0, -1, -1}}, {0, 0, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        member->GetStatusRecord().attacksPerTurn = c.perTurn;
        // One member serves every case, so the attacks used in the previous case must be cleared,
        // after the new number per turn is set and before this case's are used.
        member->ResetAttacks();
        for (int32_t i = 0; i < c.used; ++i) member->UseAttack();
        Frame();
        for (int32_t j = 0; j < 3; ++j)
            EXPECT_EQ(counter->GetPip(0, j), c.pips[j]) << c.perTurn << " per turn, " << c.used << " used, pip " << j;
    }
    state.setBoardForTest(nullptr);
}

TEST_F(BattleHudTest, TheSpellMeterClimbsAPercentAFrameAndDropsToZeroAtOnce) {
    SpellMeter* meter = Make<SpellMeter>();
    state.SetSpellGauge(3);
    Frames(2);
    EXPECT_EQ(meter->GetShownPercent(), 2);
    // One more frame reaches the gauge's 3 and the other four must not carry the meter past it.
    Frames(5);
    EXPECT_EQ(meter->GetShownPercent(), 3);
    state.SetSpellGauge(250);
    // Only the target is checked, because the shown value climbs by one a frame and is still far
    // from 100.
    Frame();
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
    // Forty frames outlast any pulse that the rise from 0 to 4 started, so the next one is
    // measured from rest.
    Frames(40);
    EXPECT_EQ(counter->GetScale(), HitCountDraw::kScale);
    state.AddHitCount();
    // The pulse begins in the first frame after the hit and holds one constant scale for all
    // thirty; the thirty-first frame restores the normal scale.
    for (int frame = 1; frame <= 30; ++frame) {
        Frame();
        EXPECT_EQ(counter->GetScale(), HitCountDraw::kPulseScale) << frame;
    }
    Frame();
    EXPECT_EQ(counter->GetScale(), HitCountDraw::kScale);
    EXPECT_EQ(counter->GetShownCount(), 5);
    // Falling back to zero is shown in the next frame, without counting down.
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
    // Handles can tell whether an object is still alive after it has gone, which the raw pointers
    // cannot. The digits are a separate object, so they need a handle of their own.
    kovolib::ObjectHandle<DamageDraw> numberHandle(number);
    kovolib::ObjectHandle<NumberFont> digitsHandle(digits);
    Frames(30);
    EXPECT_TRUE(numberHandle.IsAlive());
    // The number starts at y 290, ten less than the hit centre. Steps of 5 shrinking by a factor
    // of 0.95 before each move, as the menu mode test expects of the first, add up to about 74.6
    // after 30 updates, inside these bounds of 70 and 80.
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

    // From here on the numbers feed the total, so the scene must be set before the first of them
    // is shown.
    SetCurrentScene(kSceneBattle);
    Make<DamageDraw>()->ShowHeal(15);
    TotalDamageDraw* total = state.GetTotalDamageDraw();
    ASSERT_NE(total, nullptr) << "a heal starts a total while none shows";
    EXPECT_EQ(state.GetTotalDamage(), 15);
    Make<DamageDraw>()->ShowDamage(40);
    Make<DamageDraw>()->ShowHeal(5);
    // The heal of 15 that began the total counts and the damage of 40 is added to it; the later
    // heal of 5 would have made it 60.
    EXPECT_EQ(state.GetTotalDamage(), 55) << "a heal does not change a running total";
    EXPECT_EQ(state.GetTotalDamageDraw(), total);

    // Outside the attack phase the total fades in 20 updates and resets itself.
    Frames(19);
    EXPECT_EQ(total->GetLastTotal(), 55);
    EXPECT_TRUE(kovolib::ObjectHandle<TotalDamageDraw>(total).IsAlive());
    Frame();
    // The twentieth update clears both the sum and the state's pointer, so the next number starts
    // from nothing instead of adding to 55.
    EXPECT_EQ(state.GetTotalDamage(), 0);
    EXPECT_EQ(state.GetTotalDamageDraw(), nullptr);
    // A number in the frame the old total went (it is dead, not yet removed) starts a new, shown total.
    Make<DamageDraw>()->ShowDamage(7);
    EXPECT_EQ(state.GetTotalDamage(), 7);
    TotalDamageDraw* next = state.GetTotalDamageDraw();
    ASSERT_NE(next, nullptr);
    // The new total has to come through the frame after the old one's end with its own sum and
    // still alive; clearing up after the old one must not touch it.
    Frame();
    EXPECT_EQ(next->GetLastTotal(), 7);
    EXPECT_TRUE(kovolib::ObjectHandle<TotalDamageDraw>(next).IsAlive());
}

TEST_F(BattleHudTest, ANumberWithoutRoomForItsDigitsStillRisesAndGoes) {
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    // Creating fonts until the pool gives none leaves no room for the digits of the number made
    // next.
    std::vector<NumberFont*> taken;
    while (NumberFont* n = objects.Create<NumberFont>()) taken.push_back(n);
    DamageDraw* number = Make<DamageDraw>();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetNumber(), nullptr);
    // Each of these calls would normally reach the digits too, so each has to cope with there
    // being none. The lifetime stays at 31 updates.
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
    // The mode turns the direction of travel round and moves the digits from screen placement to
    // 2D placement.
    number->SetMenuMode();
    EXPECT_EQ(number->GetNumber()->Parts()->GetPlacement(), NumberFontParts::kPlacement2D);
    Frame();
    // The speed of 5 is damped before the first move, so one update adds 4.75 and y becomes 64.75.
    EXPECT_FLOAT_EQ(number->GetPosition().y, 60.0f + 5.0f * 0.95f);
    EXPECT_EQ(number->GetNumber()->GetPosition(), number->GetPosition());
}

TEST_F(BattleHudTest, AStatusLabelRisesSettlesAndGoesAfterAHundredAndTwentyUpdates) {
    TestEnemyUnit* enemy = Make<TestEnemyUnit>();
    enemy->SetHitCentre(kovolib::Vec2(100.0f, 200.0f));
    AbnormalStatusMassage* label = Make<AbnormalStatusMassage>(enemy);
    EXPECT_EQ(label->GetPicture(), AbnormalStatusMassage::kBadStatus);
    // A new label carries the bad status picture until this call replaces it.
    label->SetGoodStatus();
    EXPECT_EQ(label->GetPicture(), AbnormalStatusMassage::kGoodStatus);
    // The label starts at the unit's hit centre with 20 added to y: 200 becomes 220.
    EXPECT_EQ(label->GetPosition(), kovolib::Vec3(100.0f, 220.0f, 0.0f));
    EXPECT_EQ(label->GetFlags() & kovolib::kFlagPostPass, 0u) << "drawn among the effects, by depth";
    Frames(19);
    // Nineteen updates bring y from 220 to 191.5. Ten more let it settle back by 4.9 to 196.4. The
    // tolerance allows for rounding in the summed steps.
    EXPECT_NEAR(label->GetPosition().y, 220.0f - 28.5f, 1e-3f);
    Frames(10);
    EXPECT_NEAR(label->GetPosition().y, 220.0f - 28.5f + 4.9f, 1e-3f);
    kovolib::ObjectHandle<AbnormalStatusMassage> handle(label);
    // With the 19 and 10 updates above this makes 119, the last at which the label lives; the next
    // frame ends it.
    Frames(90);
    EXPECT_TRUE(handle.IsAlive());
    Frame();
    EXPECT_FALSE(handle.IsAlive());
}

TEST_F(BattleHudTest, TheScoreCountsUpByHundredsTensAndOnes) {
    ScoreDraw* score = Make<ScoreDraw>();
    state.AddScore(2345);
    int frames = 0;
    // The limit on frames makes a counter that stalls or overshoots fail the check below instead
    // of looping for ever.
    while (score->GetShownScore() != 2345 && frames < 1000) {
        Frame();
        ++frames;
    }
    // The step follows the gap that remains: 1400 in hundreds leaves 945, 850 in tens leaves 95,
    // and the rest goes one by one.
    EXPECT_EQ(frames, 194) << "14 steps of 100, 85 of 10, 95 of 1";
    Frame();
    EXPECT_EQ(score->GetShownScore(), 2345);
}

TEST_F(BattleHudTest, TheSpellBonusIsPaidAtOnceAndShownForAHundredAndEightyUpdates) {
    state.SetSpellBonus(3000);
    // The 5 already in the score shows that the bonus is added to it and does not replace it.
    state.AddScore(5);
    SpellBonus* bonus = Make<SpellBonus>();
    // The bonus is paid while the object is being made, before any frame has run; the 180 updates
    // only govern how long it is shown.
    EXPECT_EQ(state.GetScore(), 3005);
    EXPECT_EQ(bonus->GetBonus(), 3000);
    kovolib::ObjectHandle<SpellBonus> handle(bonus);
    Frames(179);
    EXPECT_TRUE(handle.IsAlive());
    Frame();
    EXPECT_FALSE(handle.IsAlive());
    state.SetSpellBonus(0);
    // The pool holds a single SpellBonus, so the dead one needs this frame to be removed before
    // another can be made.
    Frame();
    EXPECT_EQ(Make<SpellBonus>()->GetBonus(), 0);
    // A bonus of zero still makes an object but leaves the score as it was, and the first bonus is
    // not paid a second time.
    EXPECT_EQ(state.GetScore(), 3005);
}

}  // namespace
}  // namespace palvo::battle
