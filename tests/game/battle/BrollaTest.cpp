// Brolla in the sandbox: the card's end rule and pause, the clearing of its spell shots, the spiral's 144 shots and
// its status, the laser's window, the card chain with the after-image and the attacks per turn, the spell origin.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "game/battle/BattleState.h"
#include "game/battle/EnemyGeneralBullet.h"
#include "game/battle/chara/Brolla.h"
#include "game/battle/chara/BrollaShot3Laser.h"
#include "game/battle/chara/BrollaSpell01Bullet.h"
#include "game/battle/chara/DummyBrolla.h"
#include "tests/game/battle/CharaTestSupport.h"

namespace charatest {
namespace {

using palvo::battle::BattleUnit;
using palvo::battle::Brolla;
using palvo::battle::BrollaShot3Laser;
using palvo::battle::BrollaSpell01Bullet;
using palvo::battle::DummyBrolla;
using palvo::battle::Enemy;
using palvo::battle::EnemyGeneralBullet;

class BrollaTest : public CharaTest {
protected:
    void SetUp() override {
        CharaTest::SetUp();
        brolla = MakeFoe<Brolla>(FoeRecord(palvo::chara::BROLLA, 2000, 4));
        // A fatal failure in SetUp keeps the test body from running, so the tests use the pointer
        // without checking it.
        ASSERT_NE(brolla, nullptr);
        for (int32_t slot = 0; slot < 4; ++slot) party[slot] = MakeStandIn(true, slot);
        // The board's targeted member and Brolla's own target are set separately. Both are slot 0,
        // the slot the card tests empty to end a card.
        board.SetTargetedMember(0);
        brolla->SetTarget(party[0]);
    }
    // The card of the current spell step begins, as the spell start hands over to it.
    void BeginCard(int32_t phase) {
        // A finished card leaves this counter at 1000, so a second card in the same test would
        // otherwise start with that value.
        brolla->setPauseForTest(0);  // as the next life leaves it
        brolla->SetState(&BattleUnit::StateSpellAttack);
        brolla->OnSpellPhase(phase);
    }
    // Counts the distinct shots seen alive until Brolla is idle. Serials are collected instead of
    // pointers, because a shot lives for many frames and a pooled object can be handed out again
    // for a later shot.
    template <class Shot>
    int CountMadeUntilIdle(int limit = 1000) {
        std::set<uint64_t> seen;
        const int frames = FramesUntil([&] {
            for (Shot* s : AliveList<Shot>()) seen.insert(s->GetEntrySerial());
            return brolla->IsInState(&BattleUnit::StateIdle);
        }, limit);
        // FramesUntil answers -1 when the limit passes. That fails the test here, but the count so
        // far is still returned.
        EXPECT_GE(frames, 0);
        return static_cast<int>(seen.size());
    }

    Brolla* brolla = nullptr;
    battletest::TestUnit* party[4] = {};
};

TEST_F(BrollaTest, CardEndsAfterNineHundredFramesOrWithoutTheDodgingMember) {
    struct Case {
        const char* what;
        int emptyAt;  // frame at which the dodging member's slot empties (-1 never)
        bool nullSlot;
        int endsWithin;
    };
    const Case cases[] = {
        {"time", -1, false, 901},
        {"member gone to an empty unit", 5, false, 7},
        {"no unit in the slot", 5, true, 7},
    };
    for (const Case& c : cases) {
        // The case before may have emptied this member, and the card's end has raised Brolla's
        // attacks to 2 and moved its spell step on. All of these are set back, or the checks below
        // would start from the wrong values.
        party[0]->GetStatusRecord().attacksPerTurn = 1;
        board.SetPartyUnit(0, party[0]);
        brolla->GetStatusRecord().attacksPerTurn = 1;
        brolla->setSpellStepForTest(&Enemy::SpellStep1);
        BeginCard(1);
        int frame = 0;
        const int frames = FramesUntil([&] {
            // The count starts at 0, so 5 matches on the sixth call and -1 matches on none, which
            // leaves the card to run out its time.
            if (frame++ == c.emptyAt) {
                if (c.nullSlot) {
                    board.SetPartyUnit(0, nullptr);
                } else {
                    party[0]->GetStatusRecord().attacksPerTurn = 0;
                }
            }
            return brolla->IsInState(&BattleUnit::StateIdle);
        }, 1000);
        EXPECT_GE(frames, 1) << c.what;
        EXPECT_LE(frames, c.endsWithin) << c.what;
        EXPECT_EQ(brolla->GetCaught(), 1000) << c.what;
        EXPECT_TRUE(brolla->spellStepIs(&Enemy::SpellStep2)) << c.what;
        EXPECT_EQ(brolla->GetStatusRecord().attacksPerTurn, 2) << c.what;
        kovolib::ObjectManager::Instance().KillByKind(palvo::kKindEnemyBullet);
        Frames(2);
    }
}

TEST_F(BrollaTest, APauseOfOneHoldsTheCardTwentyNineFrames) {
    brolla->setSpellStepForTest(&Enemy::SpellStep1);
    BeginCard(1);
    Frame();
    brolla->SetCaught();
    const int32_t timer = brolla->wanderTimer();
    // The counter has to fall back to 0 by itself. The card timer read before the wait shows
    // whether the card moved on in the meantime.
    const int held = FramesUntil([&] { return brolla->GetCaught() == 0; }, 100);
    EXPECT_EQ(held, 29);
    EXPECT_EQ(brolla->wanderTimer(), timer);  // no card frame ran meanwhile
    Frame();
    EXPECT_EQ(brolla->wanderTimer(), timer - 1);
}

TEST_F(BrollaTest, SpellShotsClearAroundTheLastHitPoint) {
    palvo::battle::BattleState::Instance().SetLastHitPosition({-100.0f, 0.0f, 0.0f});
    // Shots standing still at the hit point's height, apart only in depth (which the screen test does not see).
    auto place = [&](float depth) {
        // The shot is made with Brolla as its owner, and the pause set on Brolla below is what
        // decides whether it clears.
        auto* s = Make<BrollaSpell01Bullet>(brolla);
        s->SetPosition({-100.0f, 0.0f, depth});
        return s;
    };
    struct Case {
        const char* what;
        int pause;  // what the boss's counter shows
        float depth;
        int minFrames, maxFrames;
    };
    // The windows fit a radius growing by 20 a frame, from 1000 once the card has ended and from 0
    // after a hit. Depth 1300 then needs (1300 - 1000) / 20 = 15 frames and depth 100 needs 100 /
    // 20 = 5, with two more allowed.
    const Case cases[] = {
        {"card ended: within 1020 next frame", 1000, 1010.0f, 2, 2},
        {"card ended: farther grows on", 1000, 1300.0f, 15, 17},
        {"member hit: the ring reaches 100", 1, 100.0f, 5, 7},
        {"no pause: stays", 0, 10.0f, -1, -1},
    };
    for (const Case& c : cases) {
        place(c.depth);
        brolla->setPauseForTest(c.pause);
        const int frames = FramesUntil([] { return Alive<BrollaSpell01Bullet>() == 0; }, 60);
        if (c.minFrames < 0) {
            // Here -1 is the wanted answer: the shot outlived all 60 frames, so it has to be
            // removed by hand.
            EXPECT_EQ(frames, -1) << c.what;
            kovolib::ObjectManager::Instance().KillByKind(palvo::kKindEnemyBullet);
            Frames(2);
        } else {
            EXPECT_GE(frames, c.minFrames) << c.what;
            EXPECT_LE(frames, c.maxFrames) << c.what;
        }
        brolla->setPauseForTest(0);
    }
}

TEST_F(BrollaTest, SpiralFiresOneHundredFortyFourShotsWithItsStatus) {
    struct Case {
        uint32_t draw;
        uint32_t status;
    };
    const Case cases[] = {{0, 1}, {6, 16}, {2, 32}, {8, 128}, {4, 0}, {9, 0}};
    for (const Case& c : cases) {
        // Each pair is a range and the result wanted from it. The draw out of 5 picks the attack
        // (0 the fan, 2 the spiral, 4 the laser in these tests) and the draw out of 10 picks the
        // status.
        SeedForDraws({{4, 0}, {5, 2}, {10, c.draw}});
        brolla->GetStatusRecord().attacksPerTurn = 1;
        brolla->ResetAttacks();
        ASSERT_TRUE(brolla->StartAttack(false, nullptr, 0));
        brolla->ChooseTarget(false);
        // No frame has run yet, so the status is settled before the first shot. The turns are 3
        // even where the status is 0.
        EXPECT_EQ(brolla->statusBits(), c.status) << c.draw;
        EXPECT_EQ(brolla->GetStatusTurns(), 3);
        // Only the first case fires the spiral to its end. The others stop after the status check,
        // and FinishAction closes an attack that has not run a frame.
        if (c.draw == 0) {
            EXPECT_EQ(CountMadeUntilIdle<EnemyGeneralBullet>(), 144);
            EXPECT_EQ(brolla->directionFlag(), 0);
        }
        brolla->FinishAction();
        kovolib::ObjectManager::Instance().KillByKind(palvo::kKindEnemyBullet);
        Frames(2);
    }
}

// Attack 1: a volley at state timers 40, 45, 60, 65, 80 and 85, eight shots of speed 8 on the floor plane from
// 40 degrees below the aim at the party's centre (140, 0, 0) upwards in steps of 10.
TEST_F(BrollaTest, TheFanFiresAtItsSixTimesEightShotsTenDegreesApartAroundThePartyCentre) {
    SeedForDraws({{4, 0}, {5, 0}});
    ASSERT_TRUE(brolla->StartAttack(false, nullptr, 0));
    brolla->ChooseTarget(false);
    std::set<uint64_t> seen;
    std::vector<int32_t> volleyTimers;
    std::vector<std::vector<EnemyGeneralBullet*>> volleys;
    ASSERT_GE(FramesUntil([&] {
        std::vector<EnemyGeneralBullet*> fresh;
        for (EnemyGeneralBullet* s : AliveList<EnemyGeneralBullet>())
            if (seen.insert(s->GetEntrySerial()).second) fresh.push_back(s);
        if (!fresh.empty()) {
            // The live list need not be in the order of creation, but the angle check below takes
            // the index as the shot's place in the fan.
            std::sort(fresh.begin(), fresh.end(),
                      [](const auto* a, const auto* b) { return a->GetEntrySerial() < b->GetEntrySerial(); });
            volleyTimers.push_back(brolla->GetFrameCounter());
            volleys.push_back(fresh);
        }
        return brolla->IsInState(&BattleUnit::StateIdle);
    }, 400), 0);
    EXPECT_EQ(volleyTimers, (std::vector<int32_t>{40, 45, 60, 65, 80, 85}));
    for (const auto& volley : volleys) {
        ASSERT_EQ(volley.size(), 8u);
        // The shots have flown on by the time they are checked, so the muzzle is worked out
        // backwards: at speed 8 and age 10, a shot is 80 from where it started.
        const kovolib::Vec3 origin =
            volley[0]->GetPosition() - volley[0]->GetVelocity() * static_cast<float>(volley[0]->GetAge());
        const float aim = std::atan2(0.0f - origin.z, 140.0f - origin.x) * 57.29578f;
        for (size_t i = 0; i < volley.size(); ++i) {
            const kovolib::Vec3 v = volley[i]->GetVelocity();
            EXPECT_NEAR(v.Length(), 8.0f, 1e-3f);
            EXPECT_NEAR(v.y, 0.0f, 1e-4f);
            const float b = std::atan2(v.z, v.x) * 57.29578f;
            // Index 0 lies at aim - 40, index 4 on the aim and index 7 at aim + 30. The remainder
            // folds the difference into -180 to 180, so 359.99 counts as -0.01.
            EXPECT_NEAR(std::remainder(b - (aim + 10.0f * static_cast<float>(i) - 40.0f), 360.0f), 0.0f, 0.05f)
                << "shot " << i;
        }
    }
}

TEST_F(BrollaTest, LaserComesAfterFrameTwentyAndBurnsOneHundredSixtyFrames) {
    SeedForDraws({{4, 0}, {5, 4}});
    ASSERT_TRUE(brolla->StartAttack(false, nullptr, 0));
    brolla->ChooseTarget(false);
    // Two clocks are kept: madeAt is Brolla's state timer, while madeFrame and closedAt count the
    // frames of this loop. A beam made in frame 30 must close in frame 189, as 189 - 30 + 1 = 160.
    int madeAt = -1, madeFrame = -1, closedAt = -1, frame = 0;
    const int frames = FramesUntil([&] {
        ++frame;
        if (madeAt < 0 && brolla->laser()) {
            madeAt = brolla->GetFrameCounter();
            madeFrame = frame;
        }
        if (madeAt >= 0 && closedAt < 0 && brolla->laserDone()) closedAt = frame;
        return brolla->IsInState(&BattleUnit::StateIdle);
    }, 600);
    ASSERT_GE(frames, 0);
    EXPECT_GT(madeAt, 20);
    EXPECT_EQ(lives.Made("eff_vessa_laser"), 1);
    // Timer 1 when made, + 1 that same frame and each after, closed when it passes 160: the frame it was made
    // through the frame it closes are 160 frames.
    EXPECT_EQ(closedAt - madeFrame + 1, 160) << "the beam lives 160 frames";
    EXPECT_EQ(brolla->laserTimer(), 0);
}

TEST_F(BrollaTest, ALaserEffectThatCannotBeMadeEndsTheAttack) {
    SeedForDraws({{4, 0}, {5, 4}});
    ASSERT_TRUE(brolla->StartAttack(false, nullptr, 0));
    brolla->ChooseTarget(false);
    // Refusal starts only after the attack is chosen, so it is the effect wanted during the attack
    // that fails. Brolla must then count the laser as done and go idle instead of waiting for a
    // beam.
    lives.refuse = true;
    EXPECT_GE(FramesUntil([&] { return brolla->IsInState(&BattleUnit::StateIdle); }, 200), 0);
    lives.refuse = false;
    EXPECT_TRUE(brolla->laserDone());
    EXPECT_EQ(Alive<BrollaShot3Laser>(), 0);
}

TEST_F(BrollaTest, CardsChainAndRaiseTheAttacksPerTurn) {
    struct Case {
        void (Enemy::*step)();
        void (Enemy::*next)();
        int32_t attacksAfter;
        bool afterImage;
    };
    const Case cases[] = {
        {&Enemy::SpellStep1, &Enemy::SpellStep2, 2, false},
        {&Enemy::SpellStep2, &Enemy::SpellStep3, 2, true},
        {&Enemy::SpellStep3, &Enemy::SpellStep4, 3, false},
        {&Enemy::SpellStep4, &Enemy::SpellStep1, 3, false},
    };
    // Set once before the loop, because the value is meant to build up over the chain: 1, then 2,
    // 2, 3 and 3.
    brolla->GetStatusRecord().attacksPerTurn = 1;
    brolla->setSpellStepForTest(&Enemy::SpellStep1);
    int32_t phase = 1;
    for (const Case& c : cases) {
        ASSERT_TRUE(brolla->spellStepIs(c.step));
        party[0]->GetStatusRecord().attacksPerTurn = 1;
        BeginCard(phase);
        EXPECT_EQ(brolla->wanderWait(), phase == 3 ? 180 : 120);
        EXPECT_EQ(brolla->shotsLeft(), phase == 3 ? 0 : 36);
        EXPECT_EQ(brolla->GetMotion(), phase <= 2 ? 17 : 18);
        EXPECT_EQ(brolla->afterImage() != nullptr, c.afterImage);
        Frames(70);  // the card runs and Brolla wanders off from frame 60
        // Emptying the dodging member's slot ends the card on the very next frame, without waiting
        // for its time to run out.
        party[0]->GetStatusRecord().attacksPerTurn = 0;
        Frame();
        EXPECT_TRUE(brolla->IsInState(&BattleUnit::StateIdle));
        EXPECT_TRUE(brolla->spellStepIs(c.next));
        EXPECT_EQ(brolla->GetStatusRecord().attacksPerTurn, c.attacksAfter);
        if (c.afterImage) {
            DummyBrolla* image = brolla->afterImage();
            ASSERT_NE(image, nullptr);
            EXPECT_LE(image->GetFade(), 1.0f);
            // The after-image outlives its card. It must go away by itself, no sooner than 25
            // frames later and within 60, and Brolla's pointer to it must then be null.
            EXPECT_GE(FramesUntil([&] { return brolla->afterImage() == nullptr; }, 60), 25);
        }
        kovolib::ObjectManager::Instance().KillByKind(palvo::kKindEnemyBullet);
        brolla->setPauseForTest(0);
        Frames(2);
        ++phase;
    }
}

TEST_F(BrollaTest, FirstCardTurnsItsFanAngleDownToThirtyThenBackToNinety) {
    brolla->setSpellStepForTest(&Enemy::SpellStep1);
    BeginCard(1);
    std::vector<float> angles = {brolla->baseAngle()};
    for (int i = 0; i < 400 && angles.size() < 8; ++i) {
        Frame();
        // Only changes are recorded, so an angle held for many frames counts once. Stopping at
        // eight values makes the list end just after the jump from 30 to 90 and the first step
        // down from it.
        if (brolla->baseAngle() != angles.back()) angles.push_back(brolla->baseAngle());
    }
    EXPECT_EQ(angles, (std::vector<float>{80, 70, 60, 50, 40, 30, 90, 80}));
}

TEST_F(BrollaTest, SpellOriginFromTheFirstEventOrTheFrameCentre) {
    brolla->SetMotion(17);  // a card frame with its event at (20, 30)
    brolla->UpdateSpellOrigin();
    const kovolib::Vec3& d = brolla->GetDrawPosition();
    // With the event at (20, 30) the origin lies 12 from the draw position in x and 66 in y. The
    // depth comes from the target, less 10.
    EXPECT_EQ(brolla->GetSpellOrigin(),
              kovolib::Vec3(d.x + 32.0f - 20.0f, d.y + 96.0f - 30.0f, party[0]->GetPosition().z - 10.0f));
    brolla->SetMotion(palvo::battle::kMotionIdle);  // no events
    // The origin is stored, not worked out when read, so it has to be updated again after the
    // motion changes.
    brolla->UpdateSpellOrigin();
    kovolib::Vec3 centre;
    brolla->GetCenter(centre);
    EXPECT_EQ(brolla->GetSpellOrigin(), kovolib::Vec3(centre.x, centre.y, party[0]->GetPosition().z - 10.0f));
}

}  // namespace
}  // namespace charatest
