// Vessa in the sandbox: the card her weapon picks and what it costs, the fan of six, the 44 scatter shots, the
// laser's window, and both cards' hits against effect lifetimes.
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "game/battle/chara/Vessa.h"
#include "game/battle/chara/VessaOptionUnit.h"
#include "game/battle/chara/VessaShot1Bullet.h"
#include "game/battle/chara/VessaShot2Laser.h"
#include "tests/game/battle/chara/CharaTestSupport.h"

namespace charatest {
namespace {

using palvo::battle::BattleUnit;
using palvo::battle::Vessa;
using palvo::battle::VessaShot1Bullet;
using palvo::battle::VessaShot2Laser;

class VessaTest : public CharaTest {
protected:
    // Vessa with the weapon of spell card n (none for a negative n).
    Vessa* MakeVessa(int32_t type, int32_t order = 0, float power = 0.0f, int32_t card = 0) {
        palvo::StatusRecord r = MemberRecord(palvo::chara::VESSA, type, order, power);
        r.weapon = card >= 0 ? kWeaponWithCard + card : -1;
        return MakeMember<Vessa>(r);
    }
    // Runs her first step against a stand-in until it has finished; false when it never does.
    bool RunStep(Vessa* vessa, BattleUnit* target, const std::function<void()>& each = [] {}) {
        if (!vessa->StartAttack(true, target, 0)) return false;
        return FramesUntil([&] {
            each();
            return vessa->IsInState(&BattleUnit::StateAttackFinished);
        }, 600) >= 0;
    }
};

TEST_F(VessaTest, WeaponPicksTheCardAndItsCost) {
    struct Case {
        int32_t card;  // the weapon's spell-card index; -1 no weapon
        void (Vessa::*first)();
        int32_t started;  // what StartSpell answers
        float powerLeft;
    };
    const Case cases[] = {
        {0, &Vessa::Spell1Begin, 1, 7.5f},
        {1, &Vessa::Spell2Begin, 2, 0.0f},
        {2, &Vessa::Spell1Begin, 1, 7.5f},
        {-1, nullptr, 0, 10.0f},
    };
    for (const Case& c : cases) {
        Vessa* vessa = MakeVessa(palvo::kShooter, 0, 10.0f, c.card);
        ASSERT_NE(vessa, nullptr);
        EXPECT_NE(dynamic_cast<palvo::battle::VessaOptionUnit*>(vessa->GetOptionUnit()), nullptr);
        if (c.first) {
            EXPECT_TRUE(vessa->spellPhaseIs(c.first)) << c.card;
        } else {
            EXPECT_FALSE(vessa->spellPhaseIs(&Vessa::Spell1Begin) || vessa->spellPhaseIs(&Vessa::Spell2Begin));
        }
        ASSERT_TRUE(vessa->StartAttack(true, MakeStandIn(false, 0), 0));
        EXPECT_EQ(vessa->StartSpell(), c.started) << c.card;
        EXPECT_FLOAT_EQ(vessa->GetStatusRecord().powerGauge, c.powerLeft) << c.card;
        ClearObjects();
    }
}

// The charge (attack order 4 puts the third step first): a step of 4 away from the enemy, then the rush from 6
// toward it, 1.2 times faster on each rushing frame up to 10; the step ends facing the other way.
TEST_F(VessaTest, TheChargeStepsBackThenRushesFasterUpToTen) {
    Vessa* vessa = MakeVessa(palvo::kAttacker, 4);
    ASSERT_NE(vessa, nullptr);
    BattleUnit* target = MakeStandIn(false, 0);
    vessa->SetPosition(target->GetPosition() + kovolib::Vec3(20.0f, 0.0f, 0.0f));  // in reach: no run-in
    const bool facing = vessa->IsFacingLeft();
    std::vector<float> back, rush;
    ASSERT_TRUE(RunStep(vessa, target, [&] {
        const float vx = vessa->GetVelocity().x;
        std::vector<float>& speeds = vessa->GetMotion() == 6 ? back : rush;
        if (vessa->GetMotion() != 6 && vessa->GetMotion() != 14) return;
        if (speeds.empty() || std::fabs(speeds.back() - vx) > 1e-4f) speeds.push_back(vx);
    }));
    ASSERT_FALSE(back.empty());
    ASSERT_FALSE(rush.empty());
    // The step back goes away from the enemies (+x, toward the party's side, when she faces left); the rush the
    // other way.
    const float away = facing ? 1.0f : -1.0f;
    EXPECT_FLOAT_EQ(back.back(), 4.0f * away) << "the step back (the run before it leaves its own speed)";
    if (std::fabs(rush.front()) < 6.5f) {
        EXPECT_FLOAT_EQ(rush.front(), -6.0f * away);
        rush.erase(rush.begin());
    }
    ASSERT_GE(rush.size(), 3u);
    EXPECT_NEAR(rush[0], -7.2f * away, 1e-4f);
    EXPECT_NEAR(rush[1], -8.64f * away, 1e-4f);
    EXPECT_NEAR(rush[2], -10.0f * away, 1e-4f) << "held to 10";
    EXPECT_EQ(rush.size(), 3u) << "no faster than 10";
    EXPECT_NE(vessa->IsFacingLeft(), facing);
}

// The rising strike (attack order 2 puts it first) loops its hop while the hop count is 30 or less: the fall
// comes only once the count has passed 30, and no later than the pass that took it there.
TEST_F(VessaTest, TheHopLoopsUntilItsCountPassesThirty) {
    Vessa* vessa = MakeVessa(palvo::kAttacker, 2);
    ASSERT_NE(vessa, nullptr);
    BattleUnit* target = MakeStandIn(false, 0);
    vessa->SetPosition(target->GetPosition() + kovolib::Vec3(20.0f, 0.0f, 0.0f));  // in reach: no run-in
    int32_t atFall = -1, passedThirtyAt = -1, frame = 0;
    int32_t lastMotion = -1;
    ASSERT_TRUE(RunStep(vessa, target, [&] {
        ++frame;
        if (passedThirtyAt < 0 && vessa->hopCount() > 30) passedThirtyAt = frame;
        if (lastMotion == 5 && vessa->GetMotion() == 13 && atFall < 0) atFall = vessa->hopCount();
        lastMotion = vessa->GetMotion();
    }));
    ASSERT_GT(passedThirtyAt, 0);
    EXPECT_GE(atFall, 31);
    // The hop's looping frames are 8 a pass (4 of kind 3, 4 of kind 5): the count passes 30 in the last pass.
    EXPECT_LE(atFall, 30 + 8);
}

TEST_F(VessaTest, FanLeavesSixShotsFiveDegreesApart) {
    Vessa* vessa = MakeVessa(palvo::kShooter, 0);  // A first
    ASSERT_NE(vessa, nullptr);
    const int flashes = lives.Made("eff_vessa_pre_shot");  // the preloaded one
    std::set<VessaShot1Bullet*> seen;
    std::vector<float> angles;
    ASSERT_TRUE(RunStep(vessa, MakeStandIn(false, 0), [&] {
        for (VessaShot1Bullet* shot : AliveList<VessaShot1Bullet>())
            if (seen.insert(shot).second) angles.push_back(std::atan2(shot->GetVelocity().y, shot->GetVelocity().x));
    }));
    ASSERT_EQ(angles.size(), 6u);
    EXPECT_EQ(vessa->counter(), 6);
    for (size_t i = 1; i < angles.size(); ++i) EXPECT_NEAR(angles[i] - angles[i - 1], 5.0f * 0.017453292f, 1e-4f);
    EXPECT_EQ(lives.Made("eff_vessa_pre_shot") - flashes, 1);
    EXPECT_EQ(vessa->GetMotion(), palvo::battle::kMotionIdle);
}

TEST_F(VessaTest, ScatterFiresElevenVolleysOfFourSpreadOnlyUpAndDown) {
    Vessa* vessa = MakeVessa(palvo::kShooter, 4);  // C first
    ASSERT_NE(vessa, nullptr);
    BattleUnit* target = MakeStandIn(false, 0);
    const int made = lives.Made("eff_vessa_shot");  // the preloaded one
    std::set<VessaShot1Bullet*> seen;
    float widest = 0.0f;
    ASSERT_TRUE(RunStep(vessa, target, [&] {
        for (VessaShot1Bullet* shot : AliveList<VessaShot1Bullet>()) {
            if (!seen.insert(shot).second) continue;
            // Where the shot's line crosses the target's x: only its height differs from the centre's.
            kovolib::Vec3 c;
            target->GetCenter(c);
            const kovolib::Vec3 p = shot->GetPosition(), v = shot->GetVelocity();
            const float t = (c.x - p.x) / v.x;
            EXPECT_NEAR(p.z + v.z * t, c.z, 1e-2f);
            widest = std::fmax(widest, std::fabs(p.y + v.y * t - c.y));
        }
    }));
    EXPECT_EQ(vessa->counter(), Vessa::kScatterVolleys);
    EXPECT_EQ(lives.Made("eff_vessa_shot") - made, 44);
    EXPECT_LE(widest, 200.5f);
    EXPECT_GT(widest, 20.0f);
}

TEST_F(VessaTest, LaserComesAfterFrameTwentyAndBurnsNinetyFrames) {
    for (const bool poolFull : {false, true}) {
        Vessa* vessa = MakeVessa(palvo::kShooter, 2);  // B first
        ASSERT_NE(vessa, nullptr);
        if (poolFull) {
            ASSERT_NE(Make<VessaShot2Laser>(), nullptr);  // the one laser of the pool is taken
        }
        const int effectsBefore = lives.Made("eff_vessa_laser");
        int lit = -1, done = -1;
        ASSERT_TRUE(RunStep(vessa, MakeStandIn(false, 0), [&] {
            if (lit < 0 && vessa->counter() > 0) lit = vessa->GetFrameCounter();
            if (done < 0 && vessa->laserDone()) done = vessa->GetFrameCounter();
        })) << poolFull;
        // The fire event comes round at frames 9, 19 and 29: the first two are let pass.
        EXPECT_EQ(lit, 29) << poolFull;
        EXPECT_EQ(done - lit, 89) << poolFull;  // lit on frames 29..118
        EXPECT_EQ(lives.Made("eff_vessa_laser") - effectsBefore, 1);
        if (!poolFull) {
            EXPECT_GE(FramesUntil([] { return Alive<VessaShot2Laser>() == 0; }, 30), 0) << "closed and gone";
        }
        ClearObjects();
    }
}

TEST_F(VessaTest, CardOneStrikesSixTimesThenLaunchesWhileItsEffectLasts) {
    struct Case {
        int effectLife;  // updates; -2: the effect cannot be made
        std::vector<int32_t> hitFrames;
    };
    const Case cases[] = {
        {430, {210, 240, 270, 300, 330, 360, 415}},
        {250, {210, 240}},
        {-2, {}},
    };
    for (const Case& c : cases) {
        lives.SetLife("eff_vessa_spell_00", c.effectLife);
        Vessa* vessa = MakeVessa(palvo::kShooter, 0, 10.0f, 0);
        ASSERT_NE(vessa, nullptr);
        battletest::TestUnit* target = MakeStandIn(false, 0, 5000);
        const kovolib::Vec3 stood = vessa->GetPosition() + kovolib::Vec3(-30.0f, 0.0f, 0.0f);
        vessa->SetPosition(stood);
        vessa->SetTarget(target);
        vessa->SetState(&BattleUnit::StateSpellAttack);
        std::vector<int32_t> hits;
        size_t calls = 0;
        float lastMultiplier = 0.0f;
        const int frames = FramesUntil([&] {
            lives.refuse = c.effectLife == -2 && vessa->spellPhaseIs(&Vessa::Spell1Aim);
            for (; calls < target->calls.size(); ++calls) {
                if (target->calls[calls] != "TakeDamage") continue;
                hits.push_back(vessa->GetFrameCounter());
                lastMultiplier = vessa->GetDamageMultiplier();
            }
            return vessa->IsInState(&BattleUnit::StateIdle);
        }, 700);
        lives.refuse = false;
        ASSERT_GE(frames, 0) << c.effectLife;
        EXPECT_EQ(hits, c.hitFrames) << c.effectLife;
        if (hits.size() == 7) {
            EXPECT_FLOAT_EQ(lastMultiplier, 2.0f);
        }
        EXPECT_EQ(target->GetPosition(), kovolib::Vec3(-140.0f, 0.0f, 0.0f));
        EXPECT_EQ(vessa->GetPosition(), stood);
        EXPECT_EQ(vessa->GetKnockback(), kovolib::Vec3());
        EXPECT_TRUE(vessa->spellPhaseIs(&Vessa::Spell1Begin));
        ClearObjects();
    }
}

TEST_F(VessaTest, CardTwoLaunchesEveryEnemySixteenTimes) {
    lives.SetLife("eff_vessa_msp_00", 40);
    lives.SetLife("eff_vessa_msp_hit_00", 100);
    Vessa* vessa = MakeVessa(palvo::kShooter, 0, 10.0f, 1);
    ASSERT_NE(vessa, nullptr);
    battletest::TestUnit* first = MakeStandIn(false, 0, 5000);
    battletest::TestUnit* second = MakeStandIn(false, 2, 5000);
    vessa->SetTarget(first);
    vessa->SetState(&BattleUnit::StateSpellAttack);
    std::vector<int32_t> hitFrames;
    size_t calls = 0;
    ASSERT_GE(FramesUntil([&] {
        for (; calls < first->calls.size(); ++calls)
            if (first->calls[calls] == "TakeDamage") hitFrames.push_back(vessa->GetFrameCounter());
        return vessa->IsInState(&BattleUnit::StateIdle);
    }, 500), 0);
    EXPECT_EQ(vessa->counter(), Vessa::kCard2Hits);
    ASSERT_EQ(hitFrames.size(), 16u);
    EXPECT_EQ(hitFrames.front(), 60);
    EXPECT_EQ(hitFrames.back(), 90);
    EXPECT_EQ(std::count(second->calls.begin(), second->calls.end(), "TakeDamage"), 16);
    EXPECT_EQ(vessa->GetPosition(), palvo::battle::PartyHome(0));
    EXPECT_TRUE(vessa->spellPhaseIs(&Vessa::Spell2Begin));
}

}  // namespace
}  // namespace charatest
