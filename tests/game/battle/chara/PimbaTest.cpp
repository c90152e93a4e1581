// Pimba in the sandbox: the dash that releases one tiger and comes home from the right, the tiger's curve and its
// hold, the bouncing shot's five bounces and its steering, the jumping volleys, her familiar's aim and her card
// that ends without a hit.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "game/battle/BattleBoard.h"
#include "game/battle/chara/Kelva.h"
#include "game/battle/chara/Pimba.h"
#include "game/battle/chara/PimbaOptionUnit.h"
#include "game/battle/chara/PimbaShot1Bullet.h"
#include "game/battle/chara/PimbaShot2Bullet.h"
#include "tests/game/battle/chara/CharaTestSupport.h"

namespace charatest {
namespace {

using palvo::battle::BattleUnit;
using palvo::battle::Pimba;
using palvo::battle::PimbaOptionUnit;
using palvo::battle::PimbaShot1Bullet;
using palvo::battle::PimbaShot2Bullet;

class PimbaTest : public CharaTest {
protected:
    Pimba* MakePimba(int32_t order = 0, float power = 0.0f, int32_t slot = 1) {
        return MakeMember<Pimba>(MemberRecord(palvo::chara::PIMBA, palvo::kShooter, order, power), slot);
    }
};

TEST_F(PimbaTest, DashReleasesOneTigerAndComesBackFromTheRight) {
    Pimba* pimba = MakePimba(0);  // A first; slot 1's home is x 150
    ASSERT_NE(pimba, nullptr);
    EXPECT_NE(dynamic_cast<PimbaOptionUnit*>(pimba->GetOptionUnit()), nullptr);
    EXPECT_EQ(kovolib::ObjectFactory<PimbaShot2Bullet>::Instance().capacity(), 2u);
    BattleUnit* target = MakeStandIn(false, 0);
    ASSERT_TRUE(pimba->StartAttack(true, target, 0));
    int tigers = 0;
    float releasedAt = 0.0f, leftmost = 1000.0f;
    bool wasWrapped = false;
    const int frames = FramesUntil([&] {
        const int now = Alive<PimbaShot2Bullet>();
        // This has to come before the max below: tigers is the highest count seen so far, so the x
        // is taken on the frame a tiger first appears. After the max, now could not be greater and
        // releasedAt would stay 0.
        if (now > tigers) releasedAt = pimba->GetPosition().x;
        tigers = std::max(tigers, now);
        leftmost = std::fmin(leftmost, pimba->GetPosition().x);
        wasWrapped = wasWrapped || pimba->IsWrapped();
        return pimba->IsInState(&BattleUnit::StateAttackFinished);
    }, 400);
    ASSERT_GE(frames, 0);
    EXPECT_EQ(tigers, 1);
    EXPECT_EQ(kovolib::ObjectFactory<PimbaShot2Bullet>::Instance().capacity(), 2u);
    EXPECT_NEAR(releasedAt, -140.0f, 10.0f);
    EXPECT_TRUE(wasWrapped);
    EXPECT_LE(leftmost, -500.0f + 8.0f);
    // Compared exactly, so the return has to end on the home point itself, at rest and in the idle
    // motion; a stop a fraction short would fail.
    EXPECT_EQ(pimba->GetPosition(), palvo::battle::PartyHome(1));
    EXPECT_EQ(pimba->GetVelocity(), kovolib::Vec3());
    EXPECT_EQ(pimba->GetMotion(), palvo::battle::kMotionIdle);
}

TEST_F(PimbaTest, TigerThatMissesEndsOnTheGroundBelowItsTarget) {
    MakePimba();
    auto* tiger = Make<PimbaShot2Bullet>();
    ASSERT_NE(tiger, nullptr);
    const kovolib::Vec3 end(-80.0f, 0.0f, -0.5f);
    tiger->SetCurve({100.0f, 40.0f, -0.5f}, {10.0f, 240.0f, -0.5f}, {-80.0f, 40.0f, 0.0f}, end);
    kovolib::Vec3 last;
    const int frames = FramesUntil([&] {
        // Liveness is tested before the tiger is read, so last keeps the position from its final
        // living frame and a bullet already gone is not looked at.
        if (Alive<PimbaShot2Bullet>() == 0) return true;
        last = tiger->GetPosition();
        return false;
    }, 100);
    EXPECT_EQ(frames, 61);  // 60 frames of curve, gone on the next
    EXPECT_NEAR(last.x, end.x, 1e-3f);
    EXPECT_NEAR(last.y, end.y, 1e-3f);
    EXPECT_FALSE(tiger->IsHolding());
}

TEST_F(PimbaTest, TigerHoldsTheEnemyItStruckUntilTheSpellCardChoice) {
    Pimba* pimba = MakePimba();
    ASSERT_NE(pimba, nullptr);
    auto* kelva = MakeFoe<palvo::battle::Kelva>(FoeRecord(palvo::chara::KELVA, 1000));
    ASSERT_NE(kelva, nullptr);
    auto* tiger = Make<PimbaShot2Bullet>();
    ASSERT_NE(tiger, nullptr);
    tiger->SetTargetUnit(kelva);
    tiger->OnHit(pimba);  // not an enemy: nothing
    EXPECT_FALSE(tiger->IsHolding());
    tiger->OnHit(kelva);
    EXPECT_TRUE(tiger->IsHolding());
    // The hit marks its collision as killed while the tiger itself lives on to hold the enemy; it
    // is still counted alive a frame later.
    EXPECT_NE(tiger->GetCollisionState() & kovolib::kCollisionKilled, 0u);
    kelva->SetPosition({-80.0f, 50.0f, 0.0f});  // launched: it hangs
    kelva->SetVelocity({3.0f, 6.0f, 0.0f});
    Frame();
    // One frame of the hold replaces the launch velocity (3, 6) with a rise of 0.01, so the enemy
    // all but stands still in the air.
    EXPECT_EQ(kelva->GetVelocity(), kovolib::Vec3(0.0f, 0.01f, 0.0f));
    EXPECT_EQ(Alive<PimbaShot2Bullet>(), 1);
    board.SetState(palvo::battle::BattleBoard::State::SpellSelect);
    Frame();
    EXPECT_EQ(Alive<PimbaShot2Bullet>(), 0);
}

TEST_F(PimbaTest, BouncingShotIsGoneAtItsFifthBounceAndSteersOnlyWithItsFlag) {
    MakePimba();
    for (const bool steer : {true, false}) {
        auto* shot = Make<PimbaShot1Bullet>();
        ASSERT_NE(shot, nullptr);
        shot->SetPosition({0.0f, 10.0f, 0.0f});
        shot->SetVelocity({2.0f, 0.0f, 1.0f});  // flying away from its target point's x
        shot->SetTarget({-100.0f, 0.0f, 0.0f});
        shot->SetSteer(steer);
        std::vector<float> xs;  // velocity x after each bounce
        int bounces = shot->GetBouncesLeft();
        const int frames = FramesUntil([&] {
            if (Alive<PimbaShot1Bullet>() == 0) return true;
            // Compared with the last count seen, so a bounce is recorded once, on the frame it
            // happens. The fifth bounce ends the shot and the liveness check returns first, which
            // leaves four entries.
            if (shot->GetBouncesLeft() < bounces) {
                bounces = shot->GetBouncesLeft();
                xs.push_back(shot->GetVelocity().x);
            }
            return false;
        }, 400);
        ASSERT_GE(frames, 0) << steer;
        EXPECT_EQ(xs.size(), 4u) << steer;  // the fifth contact ends it
        ASSERT_FALSE(xs.empty());
        EXPECT_FLOAT_EQ(xs[0], steer ? -2.0f : 2.0f) << steer;
        for (float x : xs) EXPECT_EQ(x < 0.0f, steer) << steer;  // toward the target from then on
        ClearObjects();
        MakePimba();
    }
}

TEST_F(PimbaTest, JumpingStepsRainTenOrThrowAFanOfFive) {
    struct Case {
        int32_t order;  // 2: B first, 4: C first
        int shots;
        bool steer;
    };
    for (const Case& c : {Case{2, 10, false}, Case{4, 5, true}}) {
        Pimba* pimba = MakePimba(c.order);
        ASSERT_NE(pimba, nullptr);
        BattleUnit* target = MakeStandIn(false, 0);
        ASSERT_TRUE(pimba->StartAttack(true, target, 0));
        int shots = 0;
        // Starts as the opposite of the expected flag, so the check at the end passes only if a
        // live shot's flag was really read.
        bool steer = !c.steer;
        float top = 0.0f;
        std::map<uint64_t, float> turns;  // each shot's draw rotation, by creation
        const int frames = FramesUntil([&] {
            top = std::fmax(top, pimba->GetPosition().y);
            const auto live = AliveList<PimbaShot1Bullet>();
            // emplace leaves an existing entry alone, so a shot keeps the rotation first seen, and
            // the map walks the shots in order of serial, which the fan's check by j relies on.
            for (const PimbaShot1Bullet* s : live) turns.emplace(s->GetEntrySerial(), s->GetRotation());
            // shots is the most alive at once while turns holds the different shots seen. Both
            // must equal the case's number, so the whole volley is in the air together and nothing
            // more is thrown.
            if (static_cast<int>(live.size()) > shots) {
                shots = static_cast<int>(live.size());
                steer = live.front()->GetSteer();
            }
            return pimba->IsInState(&BattleUnit::StateAttackFinished);
        }, 300);
        EXPECT_GE(frames, 0) << c.order;
        EXPECT_EQ(shots, c.shots) << c.order;
        // The rain goes up and back at 110 degrees give or take 10; the fan spreads 5 degrees a shot from 10
        // below the aim.
        ASSERT_EQ(static_cast<int>(turns.size()), c.shots);
        const float first = turns.begin()->second;
        int j = 0;
        for (const auto& [serial, turn] : turns) {
            if (c.order == 2) {
                EXPECT_GE(turn, 100.0f - 1e-3f) << j;
                EXPECT_LE(turn, 120.0f + 1e-3f) << j;
            } else {
                EXPECT_NEAR(turn - first, 5.0f * static_cast<float>(j), 1e-3f) << j;
            }
            ++j;
        }
        EXPECT_EQ(steer, c.steer) << c.order;
        EXPECT_FLOAT_EQ(top, 200.0f);
        EXPECT_FLOAT_EQ(pimba->GetPosition().y, 0.0f);
        ClearObjects();
    }
}

TEST_F(PimbaTest, FamiliarThrowsAboveTheTargetsCentreAtEight) {
    Pimba* pimba = MakePimba(0, 1.0f);
    ASSERT_NE(pimba, nullptr);
    BattleUnit* target = MakeStandIn(false, 0);
    auto* familiar = static_cast<PimbaOptionUnit*>(pimba->GetOptionUnit());
    ASSERT_NE(familiar, nullptr);
    for (int i = 0; i < 20; ++i) {
        familiar->Attack(1.0f, target);
        ASSERT_GE(FramesUntil([&] { return Alive<PimbaShot1Bullet>() > 0; }, 40), 0);
        PimbaShot1Bullet* shot = AliveList<PimbaShot1Bullet>().front();
        // Fired this frame, flown a step or not yet: undo the step (gravity takes 0.4 a frame) to read the aim.
        ASSERT_LE(shot->GetAge(), 1);
        kovolib::Vec3 v = shot->GetVelocity();
        // v still holds the velocity after gravity here, which is what the step moved by, so it is
        // subtracted before the 0.4 is put back. Launched at v.y 5, a shot flies its first step at
        // 4.6: taking off 4.6 finds the start, and adding 0.4 gives 5 again.
        const kovolib::Vec3 from = shot->GetAge() == 1 ? shot->GetPosition() - v : shot->GetPosition();
        if (shot->GetAge() == 1) v.y += 0.4f;
        EXPECT_NEAR(v.Length(), 8.0f, 1e-3f);
        kovolib::Vec3 centre;
        target->GetCenter(centre);
        // The aim is followed as a straight line, without gravity, to the centre's x. With v
        // (-6.4, 4.8), length 8, and the centre 64 to the left, t is 10 and the line has risen 48;
        // from the centre's own height that passes 48 above it, inside 30 to 59.
        const float t = (centre.x - from.x) / v.x;
        const float above = from.y + v.y * t - centre.y;
        EXPECT_GE(above, 30.0f - 1e-2f);
        EXPECT_LE(above, 59.0f + 1e-2f);
        EXPECT_EQ(shot->GetScale(), kovolib::Vec3(0.75f, 0.75f, 0.75f));
        ClearObjects();
        pimba = MakePimba(0, 1.0f);
        target = MakeStandIn(false, 0);
        familiar = static_cast<PimbaOptionUnit*>(pimba->GetOptionUnit());
        ASSERT_NE(familiar, nullptr);
    }
}

TEST_F(PimbaTest, SpellCardStandsOneHundredTwentyFramesWithoutAHit) {
    Pimba* pimba = MakePimba();
    ASSERT_NE(pimba, nullptr);
    battletest::TestUnit* target = MakeStandIn(false, 0);
    pimba->SetTarget(target);
    pimba->SetState(&BattleUnit::StateSpellAttack);
    const int frames = FramesUntil([&] { return pimba->IsInState(&BattleUnit::StateIdle); }, 300);
    EXPECT_EQ(frames, 120);
    EXPECT_TRUE(target->calls.empty());
    EXPECT_FALSE(pimba->GetSpellFlag());
}

}  // namespace
}  // namespace charatest
