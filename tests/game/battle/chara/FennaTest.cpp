// Fenna in the sandbox: what her set-up steps write, the blow's effect events, the rising kick's switch to the
// fall, the wave's four boxes (offsets and delays by facing, one hit each), her familiar's pictures and pair of
// shots, and her spell card's eight hits against the effect's lifetime.
#include <algorithm>
#include <cmath>

#include "game/battle/chara/Fenna.h"
#include "game/battle/chara/FennaOptionUnit.h"
#include "game/battle/chara/FennaShot1Bullet.h"
#include "game/battle/party/PlayerAttackCollide.h"
#include "tests/game/battle/chara/CharaTestSupport.h"

namespace charatest {
namespace {

using palvo::battle::BattleUnit;
using palvo::battle::Fenna;
using palvo::battle::FennaOptionUnit;
using palvo::battle::FennaShot1Bullet;
using palvo::battle::PlayerAttackCollide;

class FennaTest : public CharaTest {
protected:
    // The order decides which attack she opens with: the tests below pass 0 for the one
    // AttackBeginA sets up, 2 for B and 4 for C. The power matters to the familiar's test, which
    // passes 3.
    Fenna* MakeFenna(int32_t order = 0, float power = 0.0f) {
        return MakeMember<Fenna>(MemberRecord(palvo::chara::FENNA, palvo::kAttacker, order, power));
    }
};

TEST_F(FennaTest, SetUpStepsWriteEveryField) {
    Fenna* fenna = MakeFenna();
    ASSERT_NE(fenna, nullptr);
    EXPECT_NE(dynamic_cast<FennaOptionUnit*>(fenna->GetOptionUnit()), nullptr);
    EXPECT_EQ(kovolib::ObjectFactory<PlayerAttackCollide>::Instance().capacity(), 10u);
    EXPECT_EQ(kovolib::ObjectFactory<FennaShot1Bullet>::Instance().capacity(), 20u);
    struct Case {
        void (Fenna::*step)();
        float multiplier;
        int32_t gauge, pause, launch;
        kovolib::Vec3 knockback;
        float reach;
    };
    const Case cases[] = {
        {&Fenna::AttackBeginC, 0.275f, 3, 5, 0, {-0.5f, 0, 0}, 80},
        {&Fenna::AttackBeginB, 1.1f, 8, 3, 1, {-1, -1, 0}, 30},
        {&Fenna::AttackBeginA, 1.1f, 10, 10, 0, {-2, 0, 0}, 10},
    };
    // All three steps run on the same object, so a field that one of them left alone would still
    // hold the previous row's value. The launch flag shows it: B sets 1, and A has to put it back
    // to 0.
    for (const Case& c : cases) {
        (fenna->*c.step)();
        EXPECT_FLOAT_EQ(fenna->GetDamageMultiplier(), c.multiplier);
        EXPECT_EQ(fenna->GetGaugeGain(), c.gauge);
        EXPECT_EQ(fenna->GetHitPauseFrames(), c.pause);
        EXPECT_EQ(fenna->GetLaunchFlag(), c.launch);
        EXPECT_EQ(fenna->GetKnockback(), c.knockback);
        EXPECT_FLOAT_EQ(fenna->GetReach(), c.reach);
        EXPECT_EQ(fenna->GetHitSound(), 6);
        EXPECT_EQ(fenna->GetHitEffect(), 5);
    }
}

TEST_F(FennaTest, TheBlowFlashesOnlyForEffectEventsOfSubZero) {
    Fenna* fenna = MakeFenna(0);
    ASSERT_NE(fenna, nullptr);
    BattleUnit* target = MakeStandIn(false, 0);
    fenna->SetPosition(target->GetPosition() + kovolib::Vec3(30.0f, 0.0f, 0.0f));
    fenna->AttackBeginA();  // the reach the start tests
    const int made = lives.Made("eff_fena_a01_00");  // the preloaded one counts too
    ASSERT_TRUE(fenna->StartAttack(true, target, 0));
    // Taken before the attack runs, because by StateAttackFinished she has already turned round
    // for the way back and the old facing can no longer be read.
    const bool facing = fenna->IsFacingLeft();
    // FramesUntil gives the number of frames it took. The checks against 0 read a negative result
    // as the limit, here 100 frames, running out first.
    EXPECT_GE(FramesUntil([&] { return fenna->IsInState(&BattleUnit::StateAttackFinished); }, 100), 0);
    EXPECT_EQ(lives.Made("eff_fena_a01_00"), made + 1) << "the sub-1 event makes none";
    EXPECT_EQ(fenna->GetMotion(), palvo::battle::kMotionBack);
    EXPECT_NE(fenna->IsFacingLeft(), facing);
}

TEST_F(FennaTest, TheKickFallsAfterThirtyFramesAndLands) {
    Fenna* fenna = MakeFenna(2);  // B first
    ASSERT_NE(fenna, nullptr);
    BattleUnit* target = MakeStandIn(false, 0);
    fenna->SetPosition(target->GetPosition() + kovolib::Vec3(40.0f, 0.0f, 0.0f));
    fenna->AttackBeginB();
    ASSERT_TRUE(fenna->StartAttack(true, target, 0));
    ASSERT_GE(FramesUntil([&] { return fenna->IsInState(&BattleUnit::StateAttacking); }, 100), 0);
    // One frame inside StateAttacking, so that the attack has set its velocity before it is read.
    // The enemy side is at negative x, hence the check for x below 0.
    Frame();
    EXPECT_GT(fenna->GetVelocity().y, 0.0f);
    EXPECT_LT(fenna->GetVelocity().x, 0.0f) << "toward the enemy side";
    ASSERT_GE(FramesUntil([&] { return fenna->GetMotion() == 13; }, 60), 0);
    // Motion 13 is the fall. The counter reads 31 in the first frame that shows it, one past the
    // thirty frames of rising, and she must still be in the air then.
    EXPECT_EQ(fenna->GetFrameCounter(), 31);
    EXPECT_GT(fenna->GetPosition().y, 0.0f);
    // Sampled in the frame of the switch, so the single Frame() that follows isolates one step of
    // gravity: the vertical speed drops by 0.7 per frame.
    const float vy = fenna->GetVelocity().y;
    Frame();
    EXPECT_NEAR(fenna->GetVelocity().y, vy - 0.7f, 1e-4f);
    EXPECT_GE(FramesUntil([&] { return fenna->IsInState(&BattleUnit::StateAttackFinished); }, 200), 0);
    // Landing puts her exactly on the ground: the height must come out as 0, not as whatever the
    // last falling step reached.
    EXPECT_FLOAT_EQ(fenna->GetPosition().y, 0.0f);
}

TEST_F(FennaTest, TheWaveSetsFourBoxesAwayFromHerWithRisingDelays) {
    // By facing: the boxes roll toward the enemy side (left) or the other way.
    for (bool left : {true, false}) {
        // Box 0 sits on the starting point and each further one 30 beyond it, so box 3 is at -90
        // when she faces left and at 90 when she faces right.
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(Fenna::WaveBoxOffset(i, left), (left ? -30.0f : 30.0f) * static_cast<float>(i));
    }
    // The delays are ten frames per box, except that the first waits 1 frame instead of 0.
    EXPECT_EQ(Fenna::WaveBoxDelay(0), 1);
    EXPECT_EQ(Fenna::WaveBoxDelay(1), 10);
    EXPECT_EQ(Fenna::WaveBoxDelay(2), 20);
    EXPECT_EQ(Fenna::WaveBoxDelay(3), 30);

    for (bool left : {true, false}) {
        Fenna* fenna = MakeFenna(4);  // C first
        ASSERT_NE(fenna, nullptr);
        BattleUnit* target = MakeStandIn(false, 0);
        fenna->SetPosition(target->GetPosition() + kovolib::Vec3(60.0f, 0.0f, 0.0f));
        fenna->AttackBeginC();
        const int made = lives.Made("eff_fena_a03_00");
        ASSERT_TRUE(fenna->StartAttack(true, target, 0));
        ASSERT_GE(FramesUntil([&] { return fenna->IsInState(&BattleUnit::StateAttacking); }, 100), 0);
        // Forced after StateAttacking is reached and before any box exists, so that the boxes are
        // laid out by this facing and both directions get a run.
        fenna->SetFacingLeft(left);
        ASSERT_GE(FramesUntil([&] { return Alive<PlayerAttackCollide>() > 0; }, 30), 0);
        std::vector<PlayerAttackCollide*> boxes = AliveList<PlayerAttackCollide>();
        // All four are there in the frame the first one shows up. The delays stagger when the
        // boxes act, not when they are made.
        ASSERT_EQ(boxes.size(), 4u);
        std::vector<float> xs;
        for (PlayerAttackCollide* b : boxes) {
            xs.push_back(b->GetPosition().x);
            EXPECT_EQ(b->GetOwner(), fenna);
        }
        // Sorting by x makes the spacing check the same for both facings. The direction itself is
        // covered by the WaveBoxOffset checks above.
        std::sort(xs.begin(), xs.end());
        for (size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 30.0f, 1e-3f);
        EXPECT_EQ(lives.Made("eff_fena_a03_00"), made + 1);
        // Nearest first, the boxes wait 1, 10, 20 and 30 frames and then live 15: they go one after another in
        // that order, 9, 10 and 10 frames apart.
        std::sort(boxes.begin(), boxes.end(), [&](const PlayerAttackCollide* a, const PlayerAttackCollide* b) {
            return std::fabs(a->GetPosition().x - fenna->GetPosition().x) <
                   std::fabs(b->GetPosition().x - fenna->GetPosition().x);
        });
        // Handles are used because the boxes die during the loop below, when a plain pointer could
        // no longer be asked whether its box is alive. They are made after the sort, so index 0 is
        // the nearest box here and in gone.
        std::vector<kovolib::ObjectHandle<PlayerAttackCollide>> handles(boxes.begin(), boxes.end());
        std::vector<int> gone(boxes.size(), -1);
        // Sixty frames are enough for the last box, which waits 30 and lives 15. Only the first
        // frame in which a box is missing is kept, and -1 means it is still there.
        for (int frame = 1; frame <= 60; ++frame) {
            Frame();
            for (size_t i = 0; i < handles.size(); ++i)
                if (gone[i] < 0 && !handles[i].IsAlive()) gone[i] = frame;
        }
        // Only the first entry needs this check: a later box that never went keeps its -1, and the
        // differences below then come out wrong.
        ASSERT_GE(gone[0], 0);
        EXPECT_EQ(gone[1] - gone[0], 10 - 1);
        EXPECT_EQ(gone[2] - gone[1], 20 - 10);
        EXPECT_EQ(gone[3] - gone[2], 30 - 20);
        // Removes this pass's units and boxes, so that the next facing again counts exactly four.
        ClearObjects();
    }
}

TEST_F(FennaTest, TheFamiliarShowsItsLastPicturesLongerAndThrowsPairs) {
    Fenna* fenna = MakeFenna(0, 3.0f);
    ASSERT_NE(fenna, nullptr);
    auto* familiar = dynamic_cast<FennaOptionUnit*>(fenna->GetOptionUnit());
    ASSERT_NE(familiar, nullptr);
    // Six pictures: three of 7 frames, three of 9, a cycle of 48.
    std::vector<uint32_t> perImage;
    // Sampling one whole cycle makes the starting picture irrelevant. A picture of n frames is
    // seen n times, so the 7s number 3 * 7 = 21 and the 9s 3 * 9 = 27.
    for (int i = 0; i < 48; ++i) {
        Frame();
        perImage.push_back(familiar->GetFramesPerImage());
    }
    EXPECT_EQ(std::count(perImage.begin(), perImage.end(), 7u), 21);
    EXPECT_EQ(std::count(perImage.begin(), perImage.end(), 9u), 27);
    BattleUnit* target = MakeStandIn(false, 0);
    familiar->Attack(3.0f, target);  // POWER 3: two firings
    // Keeps the highest number of shots alive at once. Two firings of two shots must overlap,
    // which gives 4.
    int most = 0;
    Frames(1);
    for (int i = 0; i < 40; ++i) {
        Frame();
        most = std::max(most, Alive<FennaShot1Bullet>());
    }
    EXPECT_EQ(most, 4);
    // Each firing's two shots fly one line, side by side.
    const std::vector<FennaShot1Bullet*> shots = AliveList<FennaShot1Bullet>();
    for (FennaShot1Bullet* shot : shots) {
        EXPECT_LE(shot->GetSpeed(), 15.0f);
        // The count includes the shot itself, so 2 means exactly one partner. Position and
        // velocity are compared exactly: the two must move in step, not just close together.
        const int twins = static_cast<int>(std::count_if(shots.begin(), shots.end(), [&](FennaShot1Bullet* other) {
            return other->GetPosition() == shot->GetPosition() && other->GetVelocity() == shot->GetVelocity();
        }));
        EXPECT_EQ(twins, 2);
    }
    EXPECT_GE(FramesUntil([&] { return Alive<FennaShot1Bullet>() == 0; }, 200), 0) << "gone by +-500";
}

TEST_F(FennaTest, SpellHitsEightTimesThreeFramesApart) {
    struct Case {
        int life;
        std::vector<int32_t> hitFrames;
    };
    const Case cases[] = {
        {390, {357, 360, 363, 366, 369, 372, 375, 378}},
        {364, {357, 360, 363}},
    };
    // Hits fall at 357 and every third frame after it, up to 357 + 7 * 3 = 378, as long as the
    // effect lives. With a life of 390 all eight land; with 364 the one due at 366 comes too late
    // and three remain.
    for (const Case& c : cases) {
        // Set before she is made, so that an effect created from here on already has this
        // lifetime.
        lives.SetLife("eff_fena_spell_00", c.life);
        Fenna* fenna = MakeFenna();
        ASSERT_NE(fenna, nullptr);
        battletest::TestUnit* target = MakeStandIn(false, 0, 100000);
        fenna->SetTarget(target);
        // The state is entered directly, without StartAttack, so the target has to be set by hand
        // first.
        fenna->SetState(&BattleUnit::StateSpellAttack);
        std::vector<int32_t> hits;
        size_t seen = 0;
        const int frames = FramesUntil([&] {
            // Seen carries over between frames, so each logged call is looked at once, in the
            // frame it appears. The scan comes before the idle test, so a hit in the last frame
            // still counts.
            for (; seen < target->calls.size(); ++seen)
                if (target->calls[seen] == "TakeDamage") hits.push_back(fenna->GetFrameCounter());
            return fenna->IsInState(&BattleUnit::StateIdle);
        }, 800);
        ASSERT_GE(frames, 0) << c.life;
        EXPECT_EQ(hits, c.hitFrames) << c.life;
        // The spell has to leave everything ready for another one: its phase back at the gathering
        // step, the flag down, she at her home place facing left, and the enemy standing at x =
        // -140.
        EXPECT_TRUE(fenna->spellPhaseIs(&Fenna::SpellGather));
        EXPECT_FALSE(fenna->GetSpellFlag());
        EXPECT_EQ(fenna->GetPosition(), palvo::battle::PartyHome(0));
        EXPECT_TRUE(fenna->IsFacingLeft());
        EXPECT_EQ(target->GetPosition(), kovolib::Vec3(-140.0f, 0.0f, 0.0f));
        ClearObjects();
    }
}

}  // namespace
}  // namespace charatest
