// Orlen in the sandbox: her class data and familiar, the rows of her attack table, what each set-up step writes
// and leaves, her steps, her walk home, her talismans and their trail, and her spell card's hits against effect
// lifetimes.
#include <cmath>

#include "game/battle/chara/Orlen.h"
#include "game/battle/chara/OrlenOptionUnit.h"
#include "game/battle/chara/OrlenShot1Bullet.h"
#include "game/battle/chara/OrlenShot2Bullet.h"
#include "game/battle/chara/OrlenShot3Bullet.h"
#include "tests/game/battle/chara/CharaTestSupport.h"

namespace charatest {
namespace {

using palvo::battle::BattleUnit;
using palvo::battle::Orlen;
using palvo::battle::OrlenOptionUnit;
using palvo::battle::OrlenShot1Bullet;
using palvo::battle::OrlenShot2Bullet;
using palvo::battle::OrlenShot3Bullet;
using palvo::battle::Player;

class OrlenTest : public CharaTest {
protected:
    Orlen* MakeOrlen(int32_t type, int32_t order = 0, float power = 0.0f) {
        return MakeMember<Orlen>(MemberRecord(palvo::chara::ORLEN, type, order, power));
    }
};

TEST_F(OrlenTest, ReadsItsMotionFileAndMakesItsFamiliarAndPools) {
    Orlen* orlen = MakeOrlen(palvo::kShooter);
    ASSERT_NE(orlen, nullptr);
    orlen->SetMotion(palvo::battle::kMotionDash);
    EXPECT_EQ(orlen->GetMotionRecord().frameCount, 3);
    EXPECT_FLOAT_EQ(orlen->GetMotionRecord().halfWidth, 32.0f);
    EXPECT_EQ(orlen->GetMotionFrame(2).kind, 6);
    EXPECT_NE(dynamic_cast<OrlenOptionUnit*>(orlen->GetOptionUnit()), nullptr);
    EXPECT_EQ(kovolib::ObjectFactory<OrlenShot1Bullet>::Instance().capacity(), 50u);
    EXPECT_EQ(kovolib::ObjectFactory<OrlenShot3Bullet>::Instance().capacity(), 50u);
    EXPECT_TRUE(orlen->spellPhaseIs(&Orlen::SpellBegin));
    Frames(3);  // update and draw run headless
    EXPECT_TRUE(orlen->IsInState(&BattleUnit::StateIdle));
}

TEST_F(OrlenTest, RowsFollowAttackTypeAndOrder) {
    using Entry = void (Player::*)();
    struct Case {
        int32_t type, order;
        Entry first, second, third;
        int32_t firstMotion;
    };
    const Case cases[] = {
        {palvo::kAttacker, 0, &Player::AttackBeginA, &Player::AttackBeginB, &Player::AttackBeginC, 4},
        {palvo::kAttacker, 3, &Player::AttackBeginB, &Player::AttackBeginC, &Player::AttackBeginA, 5},
        {palvo::kShooter, 4, &Player::ShotBeginC, &Player::ShotBeginA, &Player::ShotBeginB, 9},
        {palvo::kShooter, 5, &Player::ShotBeginC, &Player::ShotBeginB, &Player::ShotBeginA, 9},
        {palvo::kMulti, 0, nullptr, nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        Orlen* orlen = MakeOrlen(c.type, c.order);
        ASSERT_NE(orlen, nullptr);
        const Entry want[3] = {c.first, c.second, c.third};
        for (int32_t i = 0; i < 3; ++i) {
            const auto& step = orlen->GetAttackStep(i);
            if (want[i]) {
                EXPECT_TRUE(step.begin.Is(want[i])) << c.type << "/" << c.order << " row " << i;
            } else {
                EXPECT_FALSE(step.begin.IsSet()) << "type 2 has empty rows";
            }
        }
        EXPECT_EQ(orlen->GetAttackStep(0).motion, c.firstMotion);
        orlen->Kill();
        Frames(2);
    }
}

TEST_F(OrlenTest, SetUpStepsWriteTheirNumbersAndLeaveTheRest) {
    Orlen* orlen = MakeOrlen(palvo::kAttacker);
    ASSERT_NE(orlen, nullptr);
    struct Case {
        void (Orlen::*step)();
        float multiplier;
        int32_t gauge, pause, launch;
        kovolib::Vec3 knockback;
        float reach;
        int32_t sound;
    };
    // In this order each shot step follows the dash (pause 3, knockback (-3, 0, 0), reach 80, sound 8) and keeps
    // what it does not write.
    const Case cases[] = {
        {&Orlen::AttackBeginA, 0.6f, 7, 10, 0, {-1, 0, 0}, 20, 6},
        {&Orlen::AttackBeginB, 0.7f, 5, 10, 1, {-1, 6, 0}, 20, 5},
        {&Orlen::AttackBeginC, 0.6f, 4, 3, 0, {-3, 0, 0}, 80, 8},
        {&Orlen::ShotBeginA, 0.4f, 3, 3, 0, {-3, 0, 0}, 80, 8},
        {&Orlen::ShotBeginB, 0.55f, 4, 3, 0, {-3, 0, 0}, 80, 8},
        {&Orlen::AttackBeginB, 0.7f, 5, 10, 1, {-1, 6, 0}, 20, 5},
        {&Orlen::ShotBeginC, 0.15f, 1, 10, 0, {-1, 6, 0}, 20, 5},
    };
    for (const Case& c : cases) {
        (orlen->*c.step)();
        EXPECT_FLOAT_EQ(orlen->GetDamageMultiplier(), c.multiplier);
        EXPECT_EQ(orlen->GetGaugeGain(), c.gauge);
        EXPECT_EQ(orlen->GetHitPauseFrames(), c.pause);
        EXPECT_EQ(orlen->GetLaunchFlag(), c.launch);
        EXPECT_EQ(orlen->GetKnockback(), c.knockback);
        EXPECT_FLOAT_EQ(orlen->GetReach(), c.reach);
        EXPECT_EQ(orlen->GetHitSound(), c.sound);
    }
}

TEST_F(OrlenTest, WalksHomeInAStraightLineNeverSlowerThanSix) {
    struct Case {
        kovolib::Vec3 from;
        float step;  // length of the planned step
    };
    const kovolib::Vec3 home = palvo::battle::PartyHome(0);
    const Case cases[] = {
        {{home.x - 60.0f, 0.0f, home.z}, 6.0f},            // a fortieth would be 1.5
        {{home.x - 400.0f, 0.0f, home.z + 300.0f}, 12.5f},  // 500 / 40
        {{home.x - 100.0f, 30.0f, home.z}, 6.0f},           // y is left as it is
    };
    for (const Case& c : cases) {
        Orlen* orlen = MakeOrlen(palvo::kAttacker);
        ASSERT_NE(orlen, nullptr);
        orlen->SetPosition(c.from);
        orlen->FinishAction();  // away from home: the walk back with the back motion
        ASSERT_TRUE(orlen->IsInState(&BattleUnit::StateBeginReturn));
        ASSERT_GE(FramesUntil([&] { return orlen->IsInState(&BattleUnit::StateReturnMove); }, 60), 0);
        EXPECT_NEAR(orlen->returnStep().Length(), c.step, 1e-3f);
        const int walk = FramesUntil([&] { return !orlen->IsInState(&BattleUnit::StateReturnMove); }, 100);
        EXPECT_LE(walk, 41);
        if (c.from.y == 0.0f) {
            ASSERT_GE(walk, 0);
            EXPECT_GE(FramesUntil([&] { return orlen->IsInState(&BattleUnit::StateIdle); }, 60), 0);
            EXPECT_EQ(orlen->GetPosition(), home);
            EXPECT_TRUE(orlen->IsFacingLeft());
        } else {
            EXPECT_FLOAT_EQ(orlen->GetPosition().y, c.from.y);
        }
        orlen->Kill();
        Frames(2);
    }
}

TEST_F(OrlenTest, AWalkWithNoWayToGoLandsAtOnce) {
    Orlen* orlen = MakeOrlen(palvo::kAttacker);
    ASSERT_NE(orlen, nullptr);
    const kovolib::Vec3 home = palvo::battle::PartyHome(0);
    orlen->SetPosition({home.x, 40.0f, home.z});  // over its home: no step in x or z
    orlen->FinishAction();
    ASSERT_GE(FramesUntil([&] { return orlen->IsInState(&BattleUnit::StateReturnMove); }, 60), 0);
    EXPECT_EQ(orlen->returnStep().Length(), 0.0f);
    Frame();
    EXPECT_TRUE(orlen->IsInState(&BattleUnit::StateReturnLand));
    EXPECT_GE(FramesUntil([&] { return orlen->IsInState(&BattleUnit::StateIdle); }, 60), 0);
    EXPECT_EQ(orlen->GetPosition(), home);
}

TEST_F(OrlenTest, ShooterStepsFireTheirTalismans) {
    struct Case {
        int32_t order;  // the first row: A, B or C
        int shot1, shot2, shot3;
    };
    const Case cases[] = {{0, 2, 0, 0}, {2, 0, 5, 0}, {4, 0, 0, 5}};
    for (const Case& c : cases) {
        Orlen* orlen = MakeOrlen(palvo::kShooter, c.order);
        ASSERT_NE(orlen, nullptr);
        BattleUnit* target = MakeStandIn(false, 0);
        ASSERT_TRUE(orlen->StartAttack(true, target, 0));
        float top = 0.0f;
        int shot1 = 0, shot2 = 0, shot3 = 0;
        const int frames = FramesUntil([&] {
            top = std::fmax(top, orlen->GetPosition().y);
            shot1 = std::max(shot1, Alive<OrlenShot1Bullet>());
            shot2 = std::max(shot2, Alive<OrlenShot2Bullet>());
            shot3 = std::max(shot3, Alive<OrlenShot3Bullet>());
            return orlen->IsInState(&BattleUnit::StateAttackFinished);
        }, 300);
        EXPECT_GE(frames, 0) << c.order;
        EXPECT_EQ(shot1, c.shot1) << c.order;
        EXPECT_EQ(shot2, c.shot2) << c.order;
        EXPECT_EQ(shot3, c.shot3) << c.order;
        if (c.shot2) {
            // The jump rises 8 a frame and stops at the first frame at or above 200; the fall lands on 0.
            EXPECT_FLOAT_EQ(top, 200.0f);
            EXPECT_FLOAT_EQ(orlen->GetPosition().y, 0.0f);
        }
        EXPECT_EQ(orlen->GetMotion(), palvo::battle::kMotionIdle);
        ClearObjects();
    }
}

TEST_F(OrlenTest, DashStartedTooCloseBacksOffFirst) {
    Orlen* orlen = MakeOrlen(palvo::kAttacker, 4);  // C first
    ASSERT_NE(orlen, nullptr);
    BattleUnit* target = MakeStandIn(false, 0);
    // Within the dash's reach of 80 but outside the reach 0 the start tests, so the member runs in first.
    orlen->SetPosition(target->GetPosition() + kovolib::Vec3(60.0f, 0.0f, 0.0f));
    ASSERT_TRUE(orlen->StartAttack(true, target, 0));
    ASSERT_GE(FramesUntil([&] { return orlen->IsInState(&BattleUnit::StateAttacking); }, 100), 0);
    Frame();
    EXPECT_EQ(orlen->GetMotion(), palvo::battle::kMotionBack);
    const float x0 = orlen->GetPosition().x;
    Frame();
    EXPECT_GT(orlen->GetPosition().x, x0);  // backing away from the enemy side
    ASSERT_GE(FramesUntil([&] { return orlen->GetMotion() == 6; }, 60), 0);
    EXPECT_NEAR(orlen->GetVelocity().Length(), 8.0f * 1.2f, 1e-3f);
    EXPECT_LT(orlen->GetVelocity().x, 0.0f);
    EXPECT_GE(FramesUntil([&] { return orlen->IsInState(&BattleUnit::StateAttackFinished); }, 200), 0);
    EXPECT_FALSE(orlen->trailVisible());
}

TEST_F(OrlenTest, HomingTalismanSpinsSpeedsUpAndTurnsEveryTenFrames) {
    MakeOrlen(palvo::kShooter);
    auto* shot = Make<OrlenShot1Bullet>();
    ASSERT_NE(shot, nullptr);
    shot->SetPosition({0.0f, 0.0f, 0.0f});
    shot->SetTarget({-200.0f, 100.0f, 0.0f});  // the familiar's shot: at rest until its tenth frame
    for (int age = 1; age <= 9; ++age) {
        Frame();
        EXPECT_EQ(shot->GetPosition(), kovolib::Vec3()) << age;
    }
    EXPECT_NEAR(shot->GetSpeed(), 3.0f * std::pow(1.05f, 9.0f), 1e-4f);
    Frame();
    const kovolib::Vec3 v = shot->GetVelocity();
    EXPECT_LT(v.x, 0.0f);  // pulled toward the enemy side
    EXPECT_GT(v.y, 0.0f);  // and up toward the target's height
    EXPECT_NEAR(v.Length(), shot->GetSpeed(), 1e-4f);
    Frames(40);
    EXPECT_FLOAT_EQ(shot->GetSpeed(), 10.0f);
    // At speed 10 the spin is 80 degrees a frame (back to 0 past 360).
    const float r0 = shot->GetRotation();
    Frame();
    const float r1 = shot->GetRotation();
    EXPECT_TRUE(r1 == 0.0f || std::fabs(r1 - r0 - 80.0f) < 1e-3f) << r0 << " " << r1;
    // It leaves the square +-500 without a hit.
    EXPECT_GE(FramesUntil([&] { return Alive<OrlenShot1Bullet>() == 0; }, 200), 0);
}

TEST_F(OrlenTest, StraightTalismanEndsOnTheGroundOrByTheCommonRule) {
    MakeOrlen(palvo::kShooter);
    struct Case {
        kovolib::Vec3 direction;
        int maxFrames;
    };
    // Down: the first frame at y <= 0. Level and up: never on the ground, gone by the field's edge or its age.
    const Case cases[] = {{{0.0f, -1.0f, 0.0f}, 2}, {{0.0f, 0.0f, 1.0f}, 130}, {{0.0f, 1.0f, 0.0f}, 130}};
    for (const Case& c : cases) {
        auto* shot = Make<OrlenShot2Bullet>();
        ASSERT_NE(shot, nullptr);
        shot->SetPosition({0.0f, 5.0f, 0.0f});
        shot->SetVelocity(c.direction);
        const int frames = FramesUntil([&] { return Alive<OrlenShot2Bullet>() == 0; }, 200);
        EXPECT_GE(frames, 1);
        EXPECT_LE(frames, c.maxFrames);
    }
}

TEST_F(OrlenTest, TrailLagsTheShotByTwoFourAndSixFrames) {
    MakeOrlen(palvo::kShooter);
    auto* shot = Make<OrlenShot3Bullet>();
    ASSERT_NE(shot, nullptr);
    shot->SetPosition({0.0f, 0.0f, 0.0f});
    shot->SetVelocity({-1.0f, 0.0f, 0.0f});
    std::vector<kovolib::Vec3> at;  // the shot's place at each age, as drawn
    for (int age = 1; age <= 12; ++age) {
        Frame();
        at.push_back(shot->GetPosition());
        if (age == 1) {
            for (int i = 0; i < 3; ++i) EXPECT_EQ(shot->GetTrailPosition(i), at[0]);  // all start at the shot
        }
    }
    // Drawn at age 12, then shifted: entry i holds the place of age 12 - 2i.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shot->GetTrailPosition(i), at[11 - 2 * i]) << i;
    // What the draw puts on screen: the copies grow and fade, in the trail colour, a little behind the shot.
    EXPECT_EQ(OrlenShot3Bullet::TrailColor(0), 0xB2804040u);
    EXPECT_EQ(OrlenShot3Bullet::TrailColor(2), 0x4C804040u);
    const kovolib::Matrix w = shot->TrailWorld(2);
    EXPECT_NEAR(std::hypot(w.m[0][0], w.m[0][1]), 1.6f, 1e-5f);
    EXPECT_FLOAT_EQ(w.m[3][2], shot->GetPosition().z + 3.0f);
}

TEST_F(OrlenTest, SpellHitsLandTwoFramesApartWhileTheHitEffectLasts) {
    struct Case {
        int hitLife;  // updates the hit effect lives; -2: it cannot be made
        std::vector<int32_t> hitFrames;
    };
    const Case cases[] = {
        {60, {20, 22, 24, 26, 28, 30}},
        {25, {20, 22, 24}},
        {-2, {}},
    };
    for (const Case& c : cases) {
        lives.SetLife("eff_orlen_spell_00", 30);
        lives.SetLife("eff_orlen_spell_hit_00", c.hitLife);
        Orlen* orlen = MakeOrlen(palvo::kShooter);
        ASSERT_NE(orlen, nullptr);
        battletest::TestUnit* target = MakeStandIn(false, 0, 1000);
        orlen->SetTarget(target);
        orlen->SetState(&BattleUnit::StateSpellAttack);
        std::vector<int32_t> hits;
        size_t seen = 0;
        const int frames = FramesUntil([&] {
            if (orlen->spellPhaseIs(&Orlen::SpellHits)) {
                lives.refuse = false;
            } else if (c.hitLife == -2 && orlen->spellPhaseIs(&Orlen::SpellWaitEffect)) {
                lives.refuse = true;  // the hit effect is the next one made
            }
            for (; seen < target->calls.size(); ++seen)
                if (target->calls[seen] == "TakeDamage") hits.push_back(orlen->GetFrameCounter());
            return orlen->IsInState(&BattleUnit::StateIdle);
        }, 600);
        lives.refuse = false;
        ASSERT_GE(frames, 0) << c.hitLife;
        EXPECT_EQ(hits, c.hitFrames) << c.hitLife;
        EXPECT_TRUE(orlen->spellPhaseIs(&Orlen::SpellBegin));
        EXPECT_FALSE(orlen->GetSpellFlag());
        EXPECT_EQ(orlen->GetKnockback(), kovolib::Vec3());
        EXPECT_EQ(orlen->GetPosition(), palvo::battle::PartyHome(0));
        ClearObjects();
    }
}

}  // namespace
}  // namespace charatest
