// Brolla in the sandbox: the card's end rule and pause, the clearing of its spell shots, the spiral's 144 shots and
// its status, the laser's window, the card chain with the after-image and the attacks per turn, the spell origin,
// and the volleys of the second to fourth cards and of the after-image.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "game/battle/BattleState.h"
#include "game/battle/chara/Brolla.h"
#include "game/battle/chara/BrollaShot3Laser.h"
#include "game/battle/chara/BrollaSpell01Bullet.h"
#include "game/battle/chara/DummyBrolla.h"
#include "game/battle/enemy/EnemyGeneralBullet.h"
#include "tests/game/battle/chara/CharaTestSupport.h"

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
        ASSERT_NE(brolla, nullptr);
        for (int32_t slot = 0; slot < 4; ++slot) party[slot] = MakeStandIn(true, slot);
        board.SetTargetedMember(0);
        brolla->SetTarget(party[0]);
    }
    // The card of the current spell step begins, as the spell start hands over to it.
    void BeginCard(int32_t phase) {
        brolla->setPauseForTest(0);  // as the next life leaves it
        brolla->SetState(&BattleUnit::StateSpellAttack);
        brolla->OnSpellPhase(phase);
    }
    template <class Shot>
    int CountMadeUntilIdle(int limit = 1000) {
        std::set<uint64_t> seen;
        const int frames = FramesUntil([&] {
            for (Shot* s : AliveList<Shot>()) seen.insert(s->GetEntrySerial());
            return brolla->IsInState(&BattleUnit::StateIdle);
        }, limit);
        EXPECT_GE(frames, 0);
        return static_cast<int>(seen.size());
    }

    // A spell shot as it was fired: speed, direction in degrees, acceleration and starting point, unwound from its
    // age (each update adds the acceleration to the speed, then moves).
    struct FiredShot {
        float speed, degrees, acceleration;
        kovolib::Vec3 start;
    };
    struct Volley {
        int32_t timer;     // Brolla's state timer
        int32_t counter;   // Brolla's volley counter (shots left)
        float baseAngle;   // before the volley's turn
        int32_t imageAge;  // the after-image's age, -1 without one
        kovolib::Vec3 origin;  // Brolla's spell origin then
        std::vector<FiredShot> shots;
    };
    // The spell shots fired in each of the next frames, one volley per frame and starting point.
    std::vector<Volley> RecordVolleys(int frames) {
        std::vector<Volley> volleys;
        float baseAngle = brolla->baseAngle();
        for (int frame = 0; frame < frames; ++frame) {
            Frame();
            std::vector<BrollaSpell01Bullet*> fresh;
            for (BrollaSpell01Bullet* s : AliveList<BrollaSpell01Bullet>())
                if (seen_.insert(s->GetEntrySerial()).second) fresh.push_back(s);
            std::sort(fresh.begin(), fresh.end(),
                      [](const auto* a, const auto* b) { return a->GetEntrySerial() < b->GetEntrySerial(); });
            const size_t firstOfFrame = volleys.size();
            for (BrollaSpell01Bullet* s : fresh) {
                const float a = static_cast<float>(s->GetAge()), acc = s->GetSpeed();
                const kovolib::Vec3 v = s->GetVelocity();
                const float v0 = v.Length() - a * acc;
                const kovolib::Vec3 direction = v.Normalized();
                FiredShot shot{v0, std::atan2(v.y, v.x) * 57.29578f, acc,
                               s->GetPosition() - direction * (a * v0 + acc * a * (a + 1.0f) / 2.0f)};
                Volley* volley = nullptr;
                for (size_t k = firstOfFrame; k < volleys.size(); ++k)
                    if ((volleys[k].shots[0].start - shot.start).Length() < 0.5f) volley = &volleys[k];
                if (!volley) {
                    const DummyBrolla* image = brolla->afterImage();
                    volleys.push_back({brolla->GetFrameCounter(), brolla->shotsLeft(), baseAngle,
                                       image ? image->GetAge() : -1, brolla->GetSpellOrigin(), {}});
                    volley = &volleys.back();
                }
                volley->shots.push_back(shot);
            }
            baseAngle = brolla->baseAngle();
        }
        return volleys;
    }
    // The direction, in degrees, from the point to the dodging member's centre in the screen plane.
    float AimFrom(const kovolib::Vec3& p) {
        kovolib::Vec3 centre;
        party[0]->GetCenter(centre);
        return std::atan2(centre.y - p.y, centre.x - p.x) * 57.29578f;
    }

    Brolla* brolla = nullptr;
    battletest::TestUnit* party[4] = {};

private:
    std::set<uint64_t> seen_;
};

::testing::AssertionResult SameDirection(float degrees, float expected) {
    if (std::fabs(std::remainder(degrees - expected, 360.0f)) < 0.05f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << degrees << " is not " << expected;
}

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
        party[0]->GetStatusRecord().attacksPerTurn = 1;
        board.SetPartyUnit(0, party[0]);
        brolla->GetStatusRecord().attacksPerTurn = 1;
        brolla->setSpellStepForTest(&Enemy::SpellStep1);
        BeginCard(1);
        int frame = 0;
        const int frames = FramesUntil([&] {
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
        SeedForDraws({{4, 0}, {5, 2}, {10, c.draw}});
        brolla->GetStatusRecord().attacksPerTurn = 1;
        brolla->ResetAttacks();
        ASSERT_TRUE(brolla->StartAttack(false, nullptr, 0));
        brolla->ChooseTarget(false);
        EXPECT_EQ(brolla->statusBits(), c.status) << c.draw;
        EXPECT_EQ(brolla->GetStatusTurns(), 3);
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
        const kovolib::Vec3 origin =
            volley[0]->GetPosition() - volley[0]->GetVelocity() * static_cast<float>(volley[0]->GetAge());
        const float aim = std::atan2(0.0f - origin.z, 140.0f - origin.x) * 57.29578f;
        for (size_t i = 0; i < volley.size(); ++i) {
            const kovolib::Vec3 v = volley[i]->GetVelocity();
            EXPECT_NEAR(v.Length(), 8.0f, 1e-3f);
            EXPECT_NEAR(v.y, 0.0f, 1e-4f);
            const float b = std::atan2(v.z, v.x) * 57.29578f;
            EXPECT_NEAR(std::remainder(b - (aim + 10.0f * static_cast<float>(i) - 40.0f), 360.0f), 0.0f, 0.05f)
                << "shot " << i;
        }
    }
}

TEST_F(BrollaTest, LaserComesAfterFrameTwentyAndBurnsOneHundredSixtyFrames) {
    SeedForDraws({{4, 0}, {5, 4}});
    ASSERT_TRUE(brolla->StartAttack(false, nullptr, 0));
    brolla->ChooseTarget(false);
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
        party[0]->GetStatusRecord().attacksPerTurn = 0;
        Frame();
        EXPECT_TRUE(brolla->IsInState(&BattleUnit::StateIdle));
        EXPECT_TRUE(brolla->spellStepIs(c.next));
        EXPECT_EQ(brolla->GetStatusRecord().attacksPerTurn, c.attacksAfter);
        if (c.afterImage) {
            DummyBrolla* image = brolla->afterImage();
            ASSERT_NE(image, nullptr);
            EXPECT_LE(image->GetFade(), 1.0f);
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
        if (brolla->baseAngle() != angles.back()) angles.push_back(brolla->baseAngle());
    }
    EXPECT_EQ(angles, (std::vector<float>{80, 70, 60, 50, 40, 30, 90, 80}));
}

TEST_F(BrollaTest, SpellOriginFromTheFirstEventOrTheFrameCentre) {
    brolla->SetMotion(17);  // a card frame with its event at (20, 30)
    brolla->UpdateSpellOrigin();
    const kovolib::Vec3& d = brolla->GetDrawPosition();
    EXPECT_EQ(brolla->GetSpellOrigin(),
              kovolib::Vec3(d.x + 32.0f - 20.0f, d.y + 96.0f - 30.0f, party[0]->GetPosition().z - 10.0f));
    brolla->SetMotion(palvo::battle::kMotionIdle);  // no events
    brolla->UpdateSpellOrigin();
    kovolib::Vec3 centre;
    brolla->GetCenter(centre);
    EXPECT_EQ(brolla->GetSpellOrigin(), kovolib::Vec3(centre.x, centre.y, party[0]->GetPosition().z - 10.0f));
}

// Brolla stands right of its wander box, so each wander move (from state timer 60, then every wait) ends after its
// first frame. The second card: seven shots of speed 3, 15 degrees apart around the aim at the dodging member, at
// state timers 0 and 5 of every 45; its after-image, once fully shown, the same fans from 200 below the spell origin
// at ages 5, 10, 45, 50 and 55.
TEST_F(BrollaTest, TheSecondCardAndItsAfterImageFireSevenShotFansAtTheMember) {
    brolla->SetPosition(100.0f, 0.0f, brolla->GetPosition().z);
    brolla->setSpellStepForTest(&Enemy::SpellStep2);
    BeginCard(2);
    ASSERT_NE(brolla->afterImage(), nullptr);
    std::vector<int32_t> timers, ages;
    for (const Volley& v : RecordVolleys(100)) {
        ASSERT_EQ(v.shots.size(), 7u);
        const bool fromImage = v.shots[0].start.y < v.origin.y - 100.0f;
        (fromImage ? ages : timers).push_back(fromImage ? v.imageAge : v.timer);
        const kovolib::Vec3 from = v.origin + kovolib::Vec3(0.0f, fromImage ? -200.0f : 0.0f, 0.0f);
        for (size_t i = 0; i < 7; ++i) {
            const FiredShot& shot = v.shots[i];
            EXPECT_NEAR(shot.speed, 3.0f, 1e-3f);
            EXPECT_EQ(shot.acceleration, 0.0f);
            EXPECT_NEAR((shot.start - from).Length(), 0.0f, 0.01f);
            EXPECT_TRUE(SameDirection(shot.degrees, 15.0f * static_cast<float>(i) - 45.0f + AimFrom(from)))
                << (fromImage ? "after-image" : "Brolla") << " shot " << i;
        }
    }
    EXPECT_EQ(timers, (std::vector<int32_t>{5, 45, 50, 90, 95}));
    EXPECT_EQ(ages, (std::vector<int32_t>{5, 10, 45, 50, 55}));
}

// The third card (phase 3: counter from 0, a wait of 180): eight shots of speed 3.5 and acceleration 0.02, 45
// degrees apart from the base angle + 22.5, at every fifth count of its counter, which restarts at 0 in a move;
// past 90 the base angle turns 5 degrees a volley (towards the direction flag's side).
TEST_F(BrollaTest, TheThirdCardFiresEightShotsEveryFifthCountAndTurnsPastNinety) {
    brolla->SetPosition(100.0f, 0.0f, brolla->GetPosition().z);
    brolla->setSpellStepForTest(&Enemy::SpellStep3);
    BeginCard(3);
    const float turn = brolla->directionFlag() != 0 ? 5.0f : -5.0f;
    std::vector<int32_t> counters, expected;
    for (int32_t c = 5; c <= 55; c += 5) expected.push_back(c);    // until the first move at timer 60
    for (int32_t c = 5; c <= 125; c += 5) expected.push_back(c);   // counted again from the move's end
    for (const Volley& v : RecordVolleys(185)) {  // (later volleys would find the pool of 300 full)
        counters.push_back(v.counter);
        ASSERT_EQ(v.shots.size(), 8u);
        const float base = 80.0f + (v.counter > 95 ? turn * static_cast<float>((v.counter - 95) / 5) : 0.0f);
        EXPECT_EQ(v.baseAngle, base) << "counter " << v.counter;
        for (size_t i = 0; i < 8; ++i) {
            EXPECT_NEAR(v.shots[i].speed, 3.5f, 1e-3f);
            EXPECT_FLOAT_EQ(v.shots[i].acceleration, 0.02f);
            EXPECT_TRUE(SameDirection(v.shots[i].degrees, 45.0f * static_cast<float>(i) + base + 22.5f))
                << "counter " << v.counter << " shot " << i;
        }
    }
    EXPECT_EQ(counters, expected);
}

// The fourth card: at state timers divisible by 60 (outside a move), ninety shots for k = 0, 4, ..., 356 with
// s = 4k mod 180: speed 2 sin s + timer / 60 x 0.1, direction k + timer, acceleration sin(s x 0.05 degrees).
TEST_F(BrollaTest, TheFourthCardFiresNinetyShotsEverySixtyFramesFasterEachTime) {
    brolla->SetPosition(100.0f, 0.0f, brolla->GetPosition().z);
    brolla->setSpellStepForTest(&Enemy::SpellStep4);
    BeginCard(4);
    std::vector<int32_t> timers;
    for (const Volley& v : RecordVolleys(200)) {
        timers.push_back(v.timer);
        ASSERT_EQ(v.shots.size(), 90u);
        const float b = static_cast<float>(v.timer / 60) * 0.1f;
        for (size_t n = 0; n < 90; ++n) {
            const int k = static_cast<int>(4 * n);
            const float s = static_cast<float>((4 * k) % 180) * 0.017453292f;
            const FiredShot& shot = v.shots[n];
            EXPECT_NEAR(shot.speed, 2.0f * std::sin(s) + b, 1e-3f) << "k " << k;
            EXPECT_NEAR(shot.acceleration, std::sin(s * 0.05f), 1e-5f) << "k " << k;
            EXPECT_TRUE(SameDirection(shot.degrees, static_cast<float>(k + v.timer))) << "k " << k;
        }
    }
    EXPECT_EQ(timers, (std::vector<int32_t>{120, 180})) << "timer 60 starts the first move";
}

}  // namespace
}  // namespace charatest
