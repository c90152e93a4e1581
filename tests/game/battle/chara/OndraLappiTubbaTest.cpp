// Ondra, Lappi and Tubba in the sandbox: their rows, volley counts and timings, and the flight of their shots.
#include <algorithm>
#include <cmath>

#include "game/battle/chara/Lappi.h"
#include "game/battle/chara/LappiShot1Bullet.h"
#include "game/battle/chara/Ondra.h"
#include "game/battle/chara/OndraShot1Bullet.h"
#include "game/battle/chara/OndraShot2Bullet.h"
#include "game/battle/chara/Tubba.h"
#include "game/battle/chara/TubbaShot1Bullet.h"
#include "tests/game/battle/chara/NamedFoeTest.h"

namespace charatest {
namespace {

using namespace palvo::battle;

using OndraTest = NamedFoeTest<Ondra, palvo::chara::ONDRA>;
using LappiTest = NamedFoeTest<Lappi, palvo::chara::LAPPI>;
using TubbaTest = NamedFoeTest<Tubba, palvo::chara::TUBBA>;

// ---- Ondra ----

TEST_F(OndraTest, RowsSetTheirNumbers) {
    struct Case {
        uint32_t row;
        int32_t shots;
        bool wholeParty;
        float multiplier;
    };
    // The first number is the count at the start of the row, not always the number of shots: the
    // aimed stream starts at 10 and runs down to -1, which makes eleven.
    const Case cases[] = {{0, 10, false, 0.15f}, {1, 10, false, 0.15f}, {2, 4, true, 0.2f},
                          {3, 4, true, 0.2f},    {4, 2, true, 0.3f}};
    for (const Case& c : cases) {
        // Each pair is the size of a draw and the result it must give, in the order the foe draws:
        // first the target slot out of 4, then the row out of 5.
        SeedForDraws({{4, 0}, {5, c.row}});
        foe->ChooseTarget(false);
        EXPECT_EQ(foe->shotsLeft(), c.shots) << c.row;
        EXPECT_EQ(foe->IsWholePartyAttack(), c.wholeParty) << c.row;
        EXPECT_FLOAT_EQ(foe->GetDamageMultiplier(), c.multiplier) << c.row;
        EXPECT_EQ(foe->statusBits(), 0u);
        EXPECT_EQ(foe->GetLaunchFlag(), 0);
        EXPECT_EQ(foe->GetMotion(), 7);
    }
}

TEST_F(OndraTest, AimedStreamCutsItsLoopAtTheEleventhShot) {
    StartRow(0);
    const int frames = RunAttack<OndraShot2Bullet>([](const OndraShot2Bullet& s) {
        EXPECT_NEAR(s.GetVelocity().Length(), 8.0f, 1e-3f);
    });
    EXPECT_GE(frames, 0);
    EXPECT_EQ(foe->shotsLeft(), -1);
    // Eleven loops of 10 after the wind-up, then the closing frame: the loop was not played a twelfth time.
    EXPECT_LT(frames, 12 + 12 * 10 + 10);
}

TEST_F(OndraTest, FanLastsSixtyFramesWithFourFansTheFirstFastestAndWaitingLongest) {
    StartRow(2);
    std::vector<std::pair<float, int32_t>> made;  // speed, wait
    const int frames = RunAttack<OndraShot1Bullet>([&](const OndraShot1Bullet& s) {
        made.emplace_back(s.GetVelocity().Length(), s.GetWait());
    });
    EXPECT_EQ(frames, 60 + 1);  // the 60th frame finishes; idle comes in the next
    // Four fans of four shots each. The loop below relies on the shots being noted in the order of
    // their fans.
    ASSERT_EQ(made.size(), 16u);
    for (size_t i = 0; i < made.size(); ++i) {
        // Whole-number division groups the shots by fan: shots 0 to 3 have left = 4, shots 12 to
        // 15 have left = 1. The speeds are thus 6, 5.5, 5 and 4.5, and the waits 12, 9, 6 and 3.
        const int32_t left = 4 - static_cast<int32_t>(i / 4);
        EXPECT_NEAR(made[i].first, left * 0.5f + 4.0f, 1e-4f) << i;
        EXPECT_EQ(made[i].second, left * 3) << i;
    }
    EXPECT_NEAR(made.front().first, 6.0f, 1e-4f);
    EXPECT_EQ(made.front().second, 12);
}

TEST_F(OndraTest, RingsHaveThirtySevenShotsEach) {
    StartRow(4);
    int flat = 0;
    const int made = [&] {
        int n = 0;
        EXPECT_GE(RunAttack<OndraShot2Bullet>([&](const OndraShot2Bullet& s) {
            ++n;
            // A shot counts as flat only if its height speed is exactly 0 and its speed is 6, so
            // comparing flat with made below covers every shot of both rings.
            flat += s.GetVelocity().y == 0.0f && std::abs(s.GetVelocity().Length() - 6.0f) < 1e-3f ? 1 : 0;
        }), 0);
        return n;
    }();
    EXPECT_EQ(made, 2 * 37);
    EXPECT_EQ(flat, made);
    EXPECT_LE(foe->shotsLeft(), 0);
}

TEST_F(OndraTest, CurvingShotFollowsItsPathWaitsThenFliesStraight) {
    auto* shot = Make<OndraShot1Bullet>(foe);
    ASSERT_NE(shot, nullptr);
    const kovolib::Vec3 o(-150.0f, 80.0f, 0.0f);
    shot->SetPosition(o);
    shot->SetVelocity({6.0f, 0.0f, 0.0f});
    // The path ends 60 to the side at the height it started from, with its middle point 100 above,
    // so the end is easy to check.
    shot->SetPath(o, o + kovolib::Vec3(30.0f, 100.0f, 0.0f), o + kovolib::Vec3(60.0f, 0.0f, 0.0f));
    shot->SetWait(12);
    Frames(20);
    EXPECT_NEAR(shot->GetPosition().x, o.x + 60.0f, 1e-3f);
    EXPECT_NEAR(shot->GetPosition().y, o.y, 1e-3f);
    // The path takes 20 frames and the wait 12, so frame 31 is the last one at rest and the next,
    // the 32nd, turns the shot to straight flight.
    Frames(11);
    EXPECT_FALSE(shot->IsFlyingStraight());
    EXPECT_GT(shot->GetScale().x, 2.0f);  // stretched while it waits
    Frame();
    EXPECT_TRUE(shot->IsFlyingStraight());
    EXPECT_EQ(shot->GetScale().x, 1.0f);
    const float x = shot->GetPosition().x;
    Frame();
    EXPECT_NEAR(shot->GetPosition().x, x + 6.0f, 1e-3f);
    EXPECT_EQ(shot->GetAge(), 1);  // its life starts again on the straight
}

// ---- Lappi ----

TEST_F(LappiTest, JumpsFiresTwoVolleysInTheAirAndLands) {
    struct Case {
        uint32_t row;
        bool wholeParty;
        int shots;
    };
    for (const Case& c : {Case{0, false, 10}, Case{3, true, 20}}) {
        StartRow(c.row);
        EXPECT_EQ(foe->IsWholePartyAttack(), c.wholeParty);
        EXPECT_FLOAT_EQ(foe->GetDamageMultiplier(), 0.25f);
        float top = 0.0f;
        int made = 0;
        const int frames = RunAttack<LappiShot1Bullet>([&](const LappiShot1Bullet& s) {
            ++made;
            // This runs in the frame in which the shot is first seen, so the foe's height is the
            // one it has as it fires.
            EXPECT_GE(foe->GetPosition().y, 150.0f);  // fired in the air
            EXPECT_EQ(s.GetBouncesLeft(), LappiShot1Bullet::kBounces);
            top = std::max(top, foe->GetPosition().y);
        });
        EXPECT_GE(frames, 0) << c.row;
        EXPECT_EQ(made, c.shots) << c.row;
        EXPECT_GE(top, 150.0f);
        EXPECT_EQ(foe->GetPosition().y, 0.0f);
        EXPECT_EQ(foe->GetMotion(), 0);
        ClearObjects();
        foe = MakeFoe<Lappi>(FoeRecord(palvo::chara::LAPPI));
        for (int32_t slot = 0; slot < 4; ++slot) party[slot] = MakeStandIn(true, slot);
    }
}

TEST_F(LappiTest, CarrotsBounceFiveTimesTurningBackTowardTheirPoint) {
    struct Case {
        const char* what;
        kovolib::Vec3 at, velocity, target;
        int bounces;  // bounces seen before it went
    };
    // The first carrot is slow and far from its point, so it has time for its five bounces. The
    // second starts 20 short of 500 and moves 10 a frame, so it is gone before it comes down.
    const Case cases[] = {
        {"bounces out its five", {-100.0f, 30.0f, 0.0f}, {0.5f, 0.0f, 0.0f}, {300.0f, 0.0f, 0.0f}, 5},
        {"flies off past 500 first", {480.0f, 30.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, {900.0f, 0.0f, 0.0f}, 0},
    };
    for (const Case& c : cases) {
        auto* shot = Make<LappiShot1Bullet>(foe);
        ASSERT_NE(shot, nullptr);
        shot->SetPosition(c.at);
        shot->SetVelocity(c.velocity);
        shot->SetTarget(c.target);
        int bounces = 0;
        int32_t left = shot->GetBouncesLeft();
        const int frames = FramesUntil([&] {
            // This test must come first: once the carrot is gone, its pointer may not be read for
            // the bounces left.
            if (Alive<LappiShot1Bullet>() == 0) return true;
            if (shot->GetBouncesLeft() != left) {
                ++bounces;
                left = shot->GetBouncesLeft();
            }
            return false;
        }, 2000);
        EXPECT_GE(frames, 0) << c.what;
        // The last bounce kills at once, before its count can be seen.
        EXPECT_EQ(bounces + (c.bounces ? 1 : 0), c.bounces) << c.what;
    }
    // A carrot flying away from its point is turned back, depth and all, at its first bounce.
    auto* back = Make<LappiShot1Bullet>(foe);
    ASSERT_NE(back, nullptr);
    // A start only 1 above the ground brings the first bounce within the 20 frames allowed below.
    // Without a bounce x would still be -2 and the checks would fail.
    back->SetPosition({0.0f, 1.0f, 0.0f});
    back->SetVelocity({-2.0f, 0.0f, 1.0f});
    back->SetTarget({100.0f, 0.0f, 0.0f});
    FramesUntil([&] { return back->GetBouncesLeft() < LappiShot1Bullet::kBounces; }, 20);
    // Exact values, because the turn only changes the signs of x and z: (-2, 1) becomes (2, -1)
    // with no speed lost.
    EXPECT_EQ(back->GetVelocity().x, 2.0f);
    EXPECT_EQ(back->GetVelocity().z, -1.0f);
    EXPECT_GT(back->GetVelocity().y, 0.0f);
}

// ---- Tubba ----

TEST_F(TubbaTest, MayTargetSlotThreeAndStartsNoRowOnATargetOnlyCall) {
    SeedForDraws({{4, 3}, {5, 0}});
    EXPECT_EQ(foe->ChooseTarget(false), 3);  // slot 0 holds a member: still slot 3
    EXPECT_EQ(foe->GetTarget(), party[3]);
    EXPECT_EQ(foe->shotsLeft(), 1);
    // The first call left a shot count of 1. The foe is set up anew so that this count cannot be
    // taken for the work of the second call.
    foe->InitCharacter();
    // A slot with no attacks per turn counts as empty, so the drawn slot 2 must be passed over for
    // slot 3.
    party[2]->GetStatusRecord().attacksPerTurn = 0;
    SeedForDraws({{4, 2}, {5, 3}});
    EXPECT_EQ(foe->ChooseTarget(true), 3);  // past the empty slot
    EXPECT_EQ(foe->shotsLeft(), 0);         // no row started
}

TEST_F(TubbaTest, BucketsFallFromAboveTheTargetOrEveryoneOnce) {
    party[1]->GetStatusRecord().attacksPerTurn = 0;  // an empty slot gets no bucket
    struct Case {
        uint32_t row;
        int buckets;
    };
    // Row 0 drops one bucket on the drawn target. Row 3 drops one on each member, which is 4 - 1 =
    // 3 with slot 1 empty.
    for (const Case& c : {Case{0, 1}, Case{3, 3}}) {
        StartRow(c.row);
        int made = 0;
        const int frames = RunAttack<TubbaShot1Bullet>([&](const TubbaShot1Bullet& s) {
            ++made;
            // The limit is below the drop height because a bucket may already have fallen a little
            // when it is first noted.
            EXPECT_GT(s.GetPosition().y, 250.0f);
        });
        EXPECT_GE(frames, 0);
        EXPECT_EQ(made, c.buckets) << c.row;  // the second fire event comes after the cut
        EXPECT_EQ(foe->shotsLeft(), 0);
        // The foe can be idle while buckets still fall. They must be gone before the next case,
        // where RunAttack starts with an empty set and would count them as new, and before the
        // timed fall below, which waits for no bucket to be left.
        EXPECT_GE(FramesUntil([] { return Alive<TubbaShot1Bullet>() == 0; }, 200), 0);
    }
    // From 300 it reaches the ground in 43 frames and goes there.
    auto* bucket = Make<TubbaShot1Bullet>(foe);
    ASSERT_NE(bucket, nullptr);
    bucket->SetPosition({200.0f, Tubba::kDropHeight, 0.0f});
    EXPECT_EQ(FramesUntil([] { return Alive<TubbaShot1Bullet>() == 0; }, 200), 43);
}

}  // namespace
}  // namespace charatest
