// Ossia in the sandbox: the counted steps (36 stream shots aimed within 150 of the target's centre, 8 floating
// and 8 bouncing shots), the floating shot's float and homing turns, the bouncing shot's bounces, her familiar's
// blink and her card that ends without a hit.
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/battle/chara/Ossia.h"
#include "game/battle/chara/OssiaOptionUnit.h"
#include "game/battle/chara/OssiaShot1Bullet.h"
#include "game/battle/chara/OssiaShot2Bullet.h"
#include "game/battle/chara/OssiaShot3Bullet.h"
#include "tests/game/battle/chara/CharaTestSupport.h"

namespace charatest {
namespace {

using palvo::battle::BattleUnit;
using palvo::battle::Ossia;
using palvo::battle::OssiaOptionUnit;
using palvo::battle::OssiaShot1Bullet;
using palvo::battle::OssiaShot2Bullet;
using palvo::battle::OssiaShot3Bullet;

class OssiaTest : public CharaTest {
protected:
    Ossia* MakeOssia(int32_t order = 0, float power = 0.0f) {
        return MakeMember<Ossia>(MemberRecord(palvo::chara::OSSIA, palvo::kShooter, order, power));
    }
};

TEST_F(OssiaTest, StepsFireTheirCountsOfEachShot) {
    struct Case {
        int32_t order;  // 0: A first, 2: B first, 4: C first
        int stream, floating, bouncing;
    };
    for (const Case& c : {Case{0, 36, 0, 0}, Case{2, 0, 8, 0}, Case{4, 0, 0, 8}}) {
        Ossia* ossia = MakeOssia(c.order);
        ASSERT_NE(ossia, nullptr);
        BattleUnit* target = MakeStandIn(false, 0);
        ASSERT_TRUE(ossia->StartAttack(true, target, 0));
        kovolib::Vec3 centre;
        target->GetCenter(centre);
        int stream = 0, floating = 0, bouncing = 0;
        const auto countNew = [](auto list, int& n) {
            for (auto* shot : list) n += shot->GetAge() == 1 ? 1 : 0;  // made and flown in this frame
        };
        const int frames = FramesUntil([&] {
            for (OssiaShot1Bullet* shot : AliveList<OssiaShot1Bullet>()) {
                if (shot->GetAge() != 1) continue;
                // Aimed at the target's centre moved up or down by at most 150.
                const kovolib::Vec3 v = shot->GetVelocity();
                const kovolib::Vec3 p = shot->GetPosition();
                const float y = p.y + v.y * (centre.x - p.x) / v.x;
                EXPECT_LE(std::fabs(y - centre.y), 150.0f + 1e-2f);
            }
            countNew(AliveList<OssiaShot1Bullet>(), stream);
            countNew(AliveList<OssiaShot2Bullet>(), floating);
            countNew(AliveList<OssiaShot3Bullet>(), bouncing);
            return ossia->IsInState(&BattleUnit::StateAttackFinished);
        }, 600);
        ASSERT_GE(frames, 0) << c.order;
        EXPECT_EQ(stream, c.stream) << c.order;
        EXPECT_EQ(floating, c.floating) << c.order;
        EXPECT_EQ(bouncing, c.bouncing) << c.order;
        ClearObjects();
    }
}

TEST_F(OssiaTest, FloatingShotFloatsThenTurnsItsHeadingTwentyDegreesEveryThirdFrame) {
    MakeOssia();
    battletest::TestUnit* target = MakeStandIn(false, 0);
    kovolib::Vec3 centre;
    target->GetCenter(centre);
    auto* shot = Make<OssiaShot2Bullet>();
    ASSERT_NE(shot, nullptr);
    const kovolib::Vec3 start = centre + kovolib::Vec3(300.0f, -150.0f, 0.0f);
    shot->SetPosition(start);
    shot->SetVelocity({0.0f, 2.0f, 0.0f});
    shot->SetSpeed(2.5f);
    shot->SetTargetUnit(target);
    Frames(44);
    EXPECT_FALSE(shot->IsHoming());
    EXPECT_NEAR(shot->GetPosition().y, start.y + 88.0f, 1e-3f);
    Frame();
    ASSERT_TRUE(shot->IsHoming());
    EXPECT_EQ(shot->GetAge(), 0);
    EXPECT_NEAR(shot->GetHeading(), 90.0f, 1e-3f);
    EXPECT_NEAR(shot->GetVelocity().Length(), 2.5f, 1e-4f);
    // The target lies up and to the left of the shot, which flies straight up: a turn to the left each time.
    std::vector<float> headings;
    for (int age = 1; age <= 7; ++age) {
        Frame();
        headings.push_back(shot->GetHeading());
    }
    EXPECT_EQ(headings, (std::vector<float>{110, 110, 110, 130, 130, 130, 150}));
    EXPECT_LE(shot->GetVelocity().Length(), 8.0f);
}

TEST_F(OssiaTest, FloatingShotThatPassedItsTargetFliesOnStraightAndEndsByAge) {
    MakeOssia();
    battletest::TestUnit* target = MakeStandIn(false, 0);
    kovolib::Vec3 centre;
    target->GetCenter(centre);
    auto* shot = Make<OssiaShot2Bullet>();
    ASSERT_NE(shot, nullptr);
    // Homing from 200 to the right of the target, it flies through it (no attack is running, so nothing is hit)
    // and, with the target behind it and its first 20 homing frames over, holds its line.
    shot->SetPosition(centre + kovolib::Vec3(200.0f, 0.5f, 0.0f));
    shot->SetVelocity({-0.01f, 0.0f, 0.0f});
    shot->SetSpeed(8.0f);
    shot->SetTargetUnit(target);
    Frames(45 + 32);
    ASSERT_TRUE(shot->IsHoming());
    ASSERT_LT(shot->GetPosition().x, centre.x);
    const kovolib::Vec3 v = shot->GetVelocity().Normalized();
    const float heading = shot->GetHeading();
    Frames(9);
    const kovolib::Vec3 w = shot->GetVelocity().Normalized();
    EXPECT_NEAR(v.x, w.x, 1e-4f);
    EXPECT_NEAR(v.y, w.y, 1e-4f);
    EXPECT_NE(shot->GetHeading(), heading);
    EXPECT_FLOAT_EQ(shot->GetVelocity().Length(), 8.0f);
    // Gone by the square or, circling, by its homing age.
    const int left = FramesUntil([&] { return Alive<OssiaShot2Bullet>() == 0; }, 200);
    EXPECT_GE(left, 0);
    EXPECT_LT(left + 32 + 9, OssiaShot2Bullet::kHomingFrames);
}

TEST_F(OssiaTest, FloatingShotCirclingForEverEndsAfterOneHundredTwentyFramesOfHoming) {
    MakeOssia();
    battletest::TestUnit* target = MakeStandIn(false, 0);
    auto* shot = Make<OssiaShot2Bullet>();
    ASSERT_NE(shot, nullptr);
    shot->SetPosition({0.0f, 100.0f, 0.0f});
    shot->SetVelocity({0.0f, 2.0f, 0.0f});
    shot->SetSpeed(2.0f);
    shot->SetTargetUnit(target);
    // The target always a little ahead and to the left of the shot: it circles inside the square for ever.
    kovolib::Vec3 offset;
    target->GetCenter(offset);
    offset -= target->GetPosition();
    int n = 0;
    for (; n < 400 && Alive<OssiaShot2Bullet>() > 0; ++n) {
        const kovolib::Vec3 ahead = shot->GetVelocity().Normalized();
        const kovolib::Vec3 left(-ahead.y, ahead.x, 0.0f);
        target->SetPosition(shot->GetPosition() + left * 60.0f + ahead * 20.0f - offset);
        Frame();
    }
    EXPECT_EQ(n, OssiaShot2Bullet::kFloatFrames + OssiaShot2Bullet::kHomingFrames);
}

TEST_F(OssiaTest, BouncingShotKeepsEightyToNinetyPercentAndNeverStopsOnItsOwn) {
    MakeOssia();
    auto* shot = Make<OssiaShot3Bullet>();
    ASSERT_NE(shot, nullptr);
    shot->SetPosition({0.0f, 0.0f, 0.0f});
    shot->SetVelocity({-0.5f, 6.0f, 0.0f});
    int bounces = 0;
    float previousVy = shot->GetVelocity().y;
    FramesUntil([&] {
        if (Alive<OssiaShot3Bullet>() == 0) return true;
        const float vy = shot->GetVelocity().y;
        if (previousVy < 0.0f && vy > 0.0f) {
            ++bounces;
            EXPECT_GE(vy, -0.8f * (previousVy - 0.4f) - 1e-3f);
            EXPECT_LE(vy, -0.9f * (previousVy - 0.4f) + 1e-3f);
            EXPECT_EQ(shot->GetPosition().y, 0.0f);
        }
        previousVy = vy;
        return false;
    }, 1100);
    EXPECT_GT(bounces, 5);  // no bounce limit: it leaves the square sideways
    EXPECT_EQ(Alive<OssiaShot3Bullet>(), 0);
}

TEST_F(OssiaTest, FamiliarBlinksTwentyFiveFiveFifteenFiveFive) {
    Ossia* ossia = MakeOssia(0, 1.0f);
    ASSERT_NE(ossia, nullptr);
    auto* familiar = static_cast<OssiaOptionUnit*>(ossia->GetOptionUnit());
    ASSERT_NE(familiar, nullptr);
    Frames(2);
    // Run to the start of a cycle, then measure how long each picture shows.
    ASSERT_GE(FramesUntil([&] { return familiar->GetImageIndex() == 0; }, 100), 0);
    ASSERT_GE(FramesUntil([&] { return familiar->GetImageIndex() == 1; }, 100), 0);
    std::vector<int> lengths;
    for (int i = 0; i < 5; ++i) {
        const uint32_t image = familiar->GetImageIndex();
        lengths.push_back(FramesUntil([&] { return familiar->GetImageIndex() != image; }, 100));
    }
    EXPECT_EQ(lengths, (std::vector<int>{5, 15, 5, 5, 25}));
}

TEST_F(OssiaTest, SpellCardStandsOneHundredTwentyFramesWithoutAHit) {
    Ossia* ossia = MakeOssia();
    ASSERT_NE(ossia, nullptr);
    battletest::TestUnit* target = MakeStandIn(false, 0);
    ossia->SetTarget(target);
    ossia->SetState(&BattleUnit::StateSpellAttack);
    EXPECT_EQ(FramesUntil([&] { return ossia->IsInState(&BattleUnit::StateIdle); }, 300), 120);
    EXPECT_TRUE(target->calls.empty());
    EXPECT_FALSE(ossia->GetSpellFlag());
}

}  // namespace
}  // namespace charatest
