// Quilla in the sandbox: the slash that marks only a landed blow, her knife that flies on after a hit, the
// waiting knife, the vanishing throw's timeline, the counts of her throws, and her spell card's hits against
// effect lifetimes.
#include <algorithm>
#include <cmath>

#include "game/battle/chara/Quilla.h"
#include "game/battle/chara/QuillaOptionUnit.h"
#include "game/battle/chara/QuillaShot1Bullet.h"
#include "game/battle/chara/QuillaShot3Bullet.h"
#include "tests/game/battle/chara/CharaTestSupport.h"

namespace charatest {
namespace {

using palvo::battle::BattleUnit;
using palvo::battle::Quilla;
using palvo::battle::QuillaShot1Bullet;
using palvo::battle::QuillaShot3Bullet;

// Checks Quilla's steps, her knives and her spell card by stepping frames and reading state inside
// FramesUntil predicates. The type and order given to MakeQuilla choose the step that runs first;
// knives are also thrown by hand, and the card is entered by setting its state. The fixture's
// lives counts the effects made, read as a difference around an attack, and sets how long an
// effect lasts, which decides how many of the card's hits land. A landed blow is acted out by
// calling PlayHitFeedback.
class QuillaTest : public CharaTest {
protected:
    Quilla* MakeQuilla(int32_t type, int32_t order = 0) {
        return MakeMember<Quilla>(MemberRecord(palvo::chara::QUILLA, type, order));
    }
};

TEST_F(QuillaTest, ASlashMarksOnlyABlowThatLanded) {
    for (const bool lands : {false, true}) {
        Quilla* quilla = MakeQuilla(palvo::kAttacker);  // A first
        ASSERT_NE(quilla, nullptr);
        EXPECT_NE(dynamic_cast<palvo::battle::QuillaOptionUnit*>(quilla->GetOptionUnit()), nullptr);
        BattleUnit* target = MakeStandIn(false, 0);
        quilla->SetPosition(target->GetPosition() + kovolib::Vec3(20.0f, 0.0f, 0.0f));  // in reach: no run-in
        const int before = lives.Made("eff_slash_n_damege_00");
        ASSERT_TRUE(quilla->StartAttack(true, target, 0));
        bool struck = false;
        ASSERT_GE(FramesUntil([&] {
            // Motion 4 on a frame of kind 3 is the moment of the blow. That frame can last several
            // ticks, so struck makes sure the feedback is given once; a second call would act out
            // a blow that did not happen.
            if (lands && !struck && quilla->GetMotion() == 4 && quilla->GetCurrentFrame().kind == 3) {
                quilla->PlayHitFeedback(false);  // what the base does when the blow lands
                struck = true;
            }
            return quilla->IsInState(&BattleUnit::StateAttackFinished);
        }, 200), 0);
        EXPECT_EQ(lives.Made("eff_slash_n_damege_00") - before, lands ? 1 : 0) << lands;
        ClearObjects();
    }
}

// The third step (attack order 4 puts it first): the flurry's effect once at tick 1, a slash at each sub-1 event
// after a landed hit (two striking frames: two slashes when both land), and the step ends facing the other way.
TEST_F(QuillaTest, TheFlurryPlaysItsEffectOnceAndSlashesOnlyAfterLandedHits) {
    for (const bool lands : {false, true}) {
        SCOPED_TRACE(lands);
        Quilla* quilla = MakeQuilla(palvo::kAttacker, 4);
        ASSERT_NE(quilla, nullptr);
        BattleUnit* target = MakeStandIn(false, 0);
        quilla->SetPosition(target->GetPosition() + kovolib::Vec3(20.0f, 0.0f, 0.0f));  // in reach: no run-in
        const int flurries = lives.Made("eff_quilla_a02_00");
        const int slashes = lives.Made("eff_slash_n_damege_00");
        ASSERT_TRUE(quilla->StartAttack(true, target, 0));
        // Read after StartAttack, so a turn made by the start itself is not taken for the turn
        // that ends the step.
        const bool facing = quilla->IsFacingLeft();
        int landed = 0, lastFrame = -1;
        ASSERT_GE(FramesUntil([&] {
            // The frame index tells one striking frame from the next: a frame that stays up for
            // several ticks counts once, and the initial -1 matches no index, so the first one
            // counts too.
            if (lands && quilla->GetMotion() == 6 && quilla->GetCurrentFrame().kind == 3 &&
                quilla->GetFrameIndex() != lastFrame) {
                lastFrame = quilla->GetFrameIndex();
                quilla->PlayHitFeedback(false);  // a blow of the flurry lands on each striking frame
                ++landed;
            }
            return quilla->IsInState(&BattleUnit::StateAttackFinished);
        }, 300), 0);
        EXPECT_EQ(lives.Made("eff_quilla_a02_00") - flurries, 1);
        EXPECT_EQ(lives.Made("eff_slash_n_damege_00") - slashes, lands ? 2 : 0);
        EXPECT_NE(quilla->IsFacingLeft(), facing);
        ClearObjects();
    }
}

TEST_F(QuillaTest, KnifeThatHitsFliesOnOutOfTheHitTests) {
    Quilla* quilla = MakeQuilla(palvo::kShooter);
    ASSERT_NE(quilla, nullptr);
    auto* knife = Make<QuillaShot1Bullet>();
    ASSERT_NE(knife, nullptr);
    knife->SetPosition({0.0f, 50.0f, 0.0f});
    // Only the direction of this velocity matters: its length is 1, yet the knife moves 12 a
    // frame.
    knife->SetVelocity({-1.0f, 0.0f, 0.0f});
    Frame();
    EXPECT_FLOAT_EQ(knife->GetPosition().x, -12.0f);
    knife->OnHit(MakeStandIn(false, 0));
    EXPECT_NE(knife->GetCollisionState() & kovolib::kCollisionKilled, 0u);
    Frames(3);
    EXPECT_EQ(Alive<QuillaShot1Bullet>(), 1) << "still flying";
    EXPECT_FLOAT_EQ(knife->GetPosition().x, -48.0f);
    // Gone at the square's edge: x -500 is reached on the 42nd step.
    EXPECT_EQ(FramesUntil([&] { return Alive<QuillaShot1Bullet>() == 0; }, 100), 38);
}

TEST_F(QuillaTest, WaitingKnifeHangsUntilItsTargetIsDown) {
    enum Ending { kLands, kGone, kTimesOut };
    for (const Ending ending : {kLands, kGone, kTimesOut}) {
        MakeQuilla(palvo::kShooter);
        battletest::TestUnit* target = MakeStandIn(false, 0);
        // A height of 120 keeps the knife waiting and 30, set below, counts as down, so the bound
        // lies somewhere between the two.
        target->SetPosition({-200.0f, 120.0f, 0.0f});  // launched
        auto* knife = Make<QuillaShot3Bullet>();
        ASSERT_NE(knife, nullptr);
        knife->SetPosition({0.0f, 50.0f, 0.0f});
        knife->SetVelocity({-3.0f, 0.0f, 0.0f});
        knife->SetTargetUnit(target);
        Frames(5);
        ASSERT_TRUE(knife->IsWaiting()) << ending;
        // Thrown at 8 slowing by a tenth a frame: 8 + 7.2 + 6.48 + 5.832 + 5.2488 (the fifth frame starts the wait).
        EXPECT_NEAR(knife->GetPosition().x, -32.7608f, 1e-3f);
        const kovolib::Vec3 hung = knife->GetPosition();
        Frames(30);
        EXPECT_EQ(knife->GetPosition(), hung) << ending;
        if (ending == kLands) {
            target->SetPosition({-200.0f, 30.0f, 0.0f});
            Frame();
        } else if (ending == kGone) {
            target->Kill();
            Frames(2);
        } else {
            // The 30 frames hung above already belong to the wait, so the dash comes after the
            // limit less 30.
            EXPECT_EQ(FramesUntil([&] { return knife->IsDashing(); }, QuillaShot3Bullet::kWaitLimit),
                      QuillaShot3Bullet::kWaitLimit - 30);
        }
        ASSERT_TRUE(knife->IsDashing()) << ending;
        const float x = knife->GetPosition().x;
        Frame();
        EXPECT_FLOAT_EQ(knife->GetPosition().x, x - 20.0f) << ending;
        ClearObjects();
    }
}

TEST_F(QuillaTest, VanishingThrowReappearsBesideTheTargetAndReturnsHome) {
    Quilla* quilla = MakeQuilla(palvo::kShooter, 2);  // B first
    ASSERT_NE(quilla, nullptr);
    BattleUnit* target = MakeStandIn(false, 0);
    ASSERT_TRUE(quilla->StartAttack(true, target, 0));
    int gone = -1, jumped = -1, backHome = -1, knives = 0;
    kovolib::Vec3 besideTarget;
    const int frames = FramesUntil([&] {
        const int t = quilla->GetFrameCounter();
        if (gone < 0 && quilla->GetMotion() == 16 && quilla->GetDrawScale().x == 0.0f) gone = t;
        if (jumped < 0 && quilla->GetMotion() == 8 && t > 1) {
            jumped = t;
            kovolib::Vec3 c;
            target->GetCenter(c);
            besideTarget = c + kovolib::Vec3(150.0f, 100.0f, 0.0f);
            // jumped is set on the first frame that matches, so this is checked once, on the frame
            // she reappears 150 to the right of the target's centre and 100 above it.
            EXPECT_EQ(quilla->GetPosition(), besideTarget);
        }
        if (backHome < 0 && quilla->GetMotion() == 17) backHome = t;
        knives = std::max(knives, Alive<QuillaShot1Bullet>());
        return quilla->IsInState(&BattleUnit::StateAttackFinished);
    }, 400);
    ASSERT_GE(frames, 0);
    EXPECT_EQ(gone, 5);     // 0.8 narrows by 0.2 on frames 2 to 5
    EXPECT_EQ(jumped, 14);  // out of sight while the count climbs 20 a frame to 200
    // The three marks start at -1, so this also fails if the motion of the return, 17, was not
    // seen.
    EXPECT_GT(backHome, jumped);
    EXPECT_EQ(knives, 5);
    EXPECT_EQ(quilla->GetPosition(), palvo::battle::PartyHome(0));
    EXPECT_EQ(quilla->GetDrawScale(), kovolib::Vec3(1.0f, 1.0f, 1.0f));
}

TEST_F(QuillaTest, ShotStepsThrowTheirKnives) {
    struct Case {
        int32_t order;
        int knives, waiting;
    };
    for (const Case& c : {Case{0, 3, 0}, Case{4, 0, 3}}) {
        Quilla* quilla = MakeQuilla(palvo::kShooter, c.order);
        ASSERT_NE(quilla, nullptr);
        ASSERT_TRUE(quilla->StartAttack(true, MakeStandIn(false, 0), 0));
        int knives = 0, waiting = 0;
        ASSERT_GE(FramesUntil([&] {
            // Both kinds are counted in both cases, so a step that throws the wrong knife shows up
            // as a count where 0 is expected.
            knives = std::max(knives, Alive<QuillaShot1Bullet>());
            waiting = std::max(waiting, Alive<QuillaShot3Bullet>());
            return quilla->IsInState(&BattleUnit::StateAttackFinished);
        }, 300), 0);
        EXPECT_EQ(knives, c.knives) << c.order;
        EXPECT_EQ(waiting, c.waiting) << c.order;
        ClearObjects();
    }
}

TEST_F(QuillaTest, SpellStrikesFifteenTimesAndLaunchesWhileTheHitEffectLasts) {
    struct Case {
        int hitLife;  // updates; -2: the hit effect cannot be made
        std::vector<int32_t> hitFrames;
    };
    std::vector<int32_t> quick;
    // Twelve quick hits, 3 frames apart: 30, 33, 36 and so on to 63. With those at 77, 191 and 370
    // that makes fifteen.
    for (int32_t t = 30; t <= 63; t += 3) quick.push_back(t);
    std::vector<int32_t> all = quick;
    all.insert(all.end(), {77, 191, 370});
    std::vector<int32_t> shortened = quick;
    shortened.push_back(77);
    // With a life of 380 updates the hit effect outlasts the hit at frame 370. With 100 it is gone
    // before 191, so the last two hits are lost and 13 remain. If it cannot be made, no hit lands.
    const Case cases[] = {{380, all}, {100, shortened}, {-2, {}}};
    for (const Case& c : cases) {
        lives.SetLife("eff_quilla_spell_00", 30);
        lives.SetLife("eff_quilla_spell_hit_00", c.hitLife);
        Quilla* quilla = MakeQuilla(palvo::kShooter);
        ASSERT_NE(quilla, nullptr);
        battletest::TestUnit* target = MakeStandIn(false, 0, 5000);
        quilla->SetTarget(target);
        quilla->SetState(&BattleUnit::StateSpellAttack);
        std::vector<int32_t> hits;
        size_t seen = 0;
        bool airborne = false;
        float launchMultiplier = 0.0f;
        const int frames = FramesUntil([&] {
            // Set anew on each call, so effects are refused while the card is in SpellWait and can
            // be made again once it moves on; other phases get theirs as usual.
            lives.refuse = c.hitLife == -2 && quilla->spellPhaseIs(&Quilla::SpellWait);
            airborne = airborne || target->IsInState(&BattleUnit::StateAirborne);
            // seen carries over between frames, so a logged call is handled once, on the frame it
            // arrives; calls other than TakeDamage are passed over but still counted as seen.
            for (; seen < target->calls.size(); ++seen) {
                if (target->calls[seen] != "TakeDamage") continue;
                hits.push_back(quilla->GetFrameCounter());
                // Overwritten at each hit, so it ends with the value of the last one, at frame 370
                // in the long round.
                launchMultiplier = quilla->GetDamageMultiplier();
            }
            return quilla->IsInState(&BattleUnit::StateIdle);
        }, 800);
        // The predicate can stop with the refusal still on, so it is lifted here before anything
        // else is made.
        lives.refuse = false;
        ASSERT_GE(frames, 0) << c.hitLife;
        EXPECT_EQ(hits, c.hitFrames) << c.hitLife;
        // spellHits stays at the number of quick hits although 13 or 15 hits landed, so the later
        // ones are not part of that count.
        EXPECT_EQ(quilla->spellHits(), c.hitFrames.empty() ? 0 : Quilla::kQuickHits);
        if (c.hitLife == 380) {
            EXPECT_TRUE(airborne);
            EXPECT_FLOAT_EQ(launchMultiplier, 1.2f);
        }
        // The phase has to be back at its start and the knockback cleared, so that the next card
        // or blow takes nothing over from this one.
        EXPECT_TRUE(quilla->spellPhaseIs(&Quilla::SpellBegin));
        EXPECT_EQ(quilla->GetKnockback(), kovolib::Vec3());
        EXPECT_EQ(quilla->GetPosition(), palvo::battle::PartyHome(0));
        ClearObjects();
    }
}

}  // namespace
}  // namespace charatest
