// The party member's attacks and movement: the attack table by type and order, what StartAttack refuses, the
// reach test against a target's body, the run to an out-of-reach target, the step back, the dash and the walk
// home, the dodge with its clamp and the slow button, the flight home, and the hit tests of shots.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/ObjectManager.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleState.h"
#include "game/data/PartyData.h"
#include "tests/game/battle/party/PlayerTestSupport.h"

namespace palvo::battle {
namespace {

using battletest::TestEnemyUnit;
using kovolib::Vec3;
using playertest::MemberRecord;
using playertest::TestCharacter;
using playertest::TestEnemyShot;

using Entry = void (Player::*)();
// Indexed by type and then by letter, so the Attacker's row must come first and the Shooter's
// second, matching the values of kAttacker and kShooter.
const Entry kBegins[2][3] = {{&Player::AttackBeginA, &Player::AttackBeginB, &Player::AttackBeginC},
                             {&Player::ShotBeginA, &Player::ShotBeginB, &Player::ShotBeginC}};
// Same layout as kBegins, so one pair of indices picks the begin and the update of the same step.
const Entry kUpdates[2][3] = {{&Player::AttackUpdateA, &Player::AttackUpdateB, &Player::AttackUpdateC},
                              {&Player::ShotUpdateA, &Player::ShotUpdateB, &Player::ShotUpdateC}};

class PlayerAttackTest : public playertest::PlayerFixture {};

TEST_F(PlayerAttackTest, TheAttackOrderPutsTheStepsOfTheTypeIntoTheOrderOfUse) {
    struct Case {
        int32_t order;
        int32_t letters[3];  // 0 A, 1 B, 2 C
    };
    // Each row lists the letters in the order of use. Order 3 is B, C, A, so an Attacker's three
    // uses show motions 5, 6 and 4.
    const Case cases[] = {{0, {0, 1, 2}}, {1, {0, 2, 1}}, {2, {1, 0, 2}},
                          {3, {1, 2, 0}}, {4, {2, 0, 1}}, {5, {2, 1, 0}}};
    // One member serves all twelve combinations, so SetData has to replace the whole table each
    // time and leave nothing from the order before.
    TestCharacter* member = MakeMember(MemberRecord(1, kAttacker));
    for (int32_t type : {kAttacker, kShooter}) {
        // The motions of a type follow each other by letter: 4 to 6 for the Attacker, 7 to 9 for
        // the Shooter. A Shooter's B is 7 + 1 = 8.
        const int32_t firstMotion = type == kAttacker ? 4 : 7;
        for (const Case& c : cases) {
            member->SetData(MemberRecord(1, type, c.order), CharacterData());
            for (int32_t i = 0; i < 3; ++i) {
                const AttackStepOf<Player>& step = member->GetAttackStep(i);
                const int32_t letter = c.letters[i];
                EXPECT_EQ(step.motion, firstMotion + letter) << "type " << type << " order " << c.order << " use " << i;
                EXPECT_TRUE(step.begin.Is(kBegins[type][letter]));
                EXPECT_TRUE(step.update.Is(kUpdates[type][letter]));
            }
        }
    }
    // The member still holds a full Shooter table from the last pass, so the empty steps show that
    // SetData clears old entries as well.
    member->SetData(MemberRecord(1, kMulti, 3), CharacterData());
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(member->GetAttackStep(i).begin.IsSet()) << "a Multi member has three empty steps";
        EXPECT_EQ(member->GetAttackStep(i).motion, 0);
    }
}

TEST_F(PlayerAttackTest, AnOrderOutsideTheSixLeavesTheStepsEmpty) {
    // The two values next to the valid range of 0 to 5, one on each side.
    for (int32_t order : {-1, 6}) {
        TestCharacter* member = MakeMember(MemberRecord(1, kAttacker, order));
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_FALSE(member->GetAttackStep(i).begin.IsSet()) << order;
            EXPECT_FALSE(member->GetAttackStep(i).update.IsSet()) << order;
        }
        member->Kill();
    }
}

TEST_F(PlayerAttackTest, StartAttackRefusesWithoutAttacksLeftOrOutsideIdleAndAttackFinished) {
    TestEnemyUnit* enemy = MakeEnemy({-80.0f, 0.0f, 0.0f});
    struct Case {
        const char* name;
        // Brings the fresh, idle member into the state under test. A plain function pointer is
        // enough because the lambdas capture nothing.
        void (*prepare)(TestCharacter&);
        bool first;
        int32_t slot;
        bool started;
    };
    // A first attack starts from Idle, a combo step only from AttackFinished. The flag alone
    // therefore decides the first two cases, which share the same state.
    const Case cases[] = {
        {"idle, first attack", [](TestCharacter&) {}, true, 0, true},
        {"idle, combo only", [](TestCharacter&) {}, false, 0, false},
        {"attack finished, combo", [](TestCharacter& m) { m.SetState(&BattleUnit::StateAttackFinished); }, false, 0,
         true},
        {"bracing", [](TestCharacter& m) { m.BeginDefend(); }, true, 0, false},
        {"attacking", [](TestCharacter& m) { m.SetState(&BattleUnit::StateAttacking); }, true, 0, false},
        {"no attacks left", [](TestCharacter& m) { m.UseUpAttacks(); }, true, 0, false},
        // Without a battle the front slot counts as empty, so a back-row Attacker may attack.
        {"back row, no front member", [](TestCharacter&) {}, true, 3, true},
    };
    for (const Case& c : cases) {
        // A Shooter needs no run to its target, so an accepted attack leads straight to
        // StateAttacking and the check below works for every accepted case.
        TestCharacter* member = MakeMember(MemberRecord(1, kShooter));
        c.prepare(*member);
        // Read after prepare, because using up the attacks changes the count. The state is kept
        // too, since one case is already attacking when it is refused.
        const int32_t used = member->GetAttacksUsed();
        const bool wasAttacking = member->IsInState(&BattleUnit::StateAttacking);
        EXPECT_EQ(member->StartAttack(c.first, enemy, c.slot), c.started) << c.name;
        if (c.started) {
            EXPECT_EQ(member->GetAttacksUsed(), used + 1) << c.name;
            EXPECT_TRUE(member->IsInState(&BattleUnit::StateAttacking)) << c.name;
        } else {
            EXPECT_EQ(member->GetAttacksUsed(), used) << c.name << ": a refusal changes nothing";
            EXPECT_EQ(member->IsInState(&BattleUnit::StateAttacking), wasAttacking) << c.name;
            // The log holds the set-ups that ran, so an empty one shows that the refusal came
            // before the step was begun.
            EXPECT_TRUE(member->log.empty()) << c.name;
        }
        member->Kill();
        Frame();
    }
}

TEST_F(PlayerAttackTest, AShooterChainsItsStepsWhereItStandsAndHoldsItsCard) {
    TestCharacter::withFamiliar = true;
    // Order 2 is B, A, C. The POWER of 2 lets the familiar take part, which it does from 1 on.
    StatusRecord record = MemberRecord(1, kShooter, 2);
    record.powerGauge = 2.0f;
    TestCharacter* member = MakeMember(record);
    TestEnemyUnit* enemy = MakeEnemy({-80.0f, 0.0f, 0.0f});
    // Turned away from the enemy, which stands to the left, so that the turn made by StartAttack
    // can be seen.
    member->SetFacingLeft(false);

    ASSERT_TRUE(member->StartAttack(true, enemy, 0));
    EXPECT_TRUE(member->IsFacingLeft()) << "turned toward the target";
    EXPECT_EQ(member->log, (std::vector<std::string>{"ShotBeginB"})) << "order 2 starts with B, begun at once";
    EXPECT_TRUE(member->attackSubStateIs(&Player::ShotUpdateB));
    EXPECT_EQ(member->GetMotion(), 8);
    EXPECT_TRUE(member->GetSpellFlag()) << "the weapon holds a spell card";
    EXPECT_TRUE(member->familiar()->IsInState(&OptionUnitBase::Fire));
    EXPECT_EQ(member->familiar()->GetTarget(), enemy);

    // Lets the first step run to its end. Only then is the member in AttackFinished, the state
    // from which the combo call below is accepted.
    Frames(playertest::kStepFrames);
    EXPECT_TRUE(member->IsInState(&BattleUnit::StateAttackFinished));
    EXPECT_EQ(member->GetPosition(), Vec3(80.0f, 0.0f, 0.0f)) << "a Shooter never moves";
    ASSERT_TRUE(member->StartAttack(false, enemy, 0));
    // The second use in order 2 is A, so the motion is 7 + 0, although the step index has gone up.
    EXPECT_EQ(member->currentStep(), 1);
    EXPECT_EQ(member->GetMotion(), 7) << "then A";
}

TEST_F(PlayerAttackTest, AnAttackerOutOfReachDashesBeginsItsStepAndApproachesUntilInReach) {
    TestCharacter::withFamiliar = true;
    StatusRecord record = MemberRecord(1, kAttacker);
    // The lowest POWER with which the familiar still fires.
    record.powerGauge = 1.0f;
    TestCharacter* member = MakeMember(record);
    TestEnemyUnit* enemy = MakeEnemy({-80.0f, 0.0f, 0.0f});
    // Member and enemy are 160 apart, too far for the step, so the attack is accepted but begins
    // with the run.
    ASSERT_TRUE(member->StartAttack(true, enemy, 0));
    EXPECT_TRUE(member->IsInState(&BattleUnit::StateRunIn));
    EXPECT_EQ(member->GetMotion(), kMotionDash);
    EXPECT_TRUE(member->log.empty()) << "the set-up waits for the end of the dash's wind-up";

    // The wind-up (the dash's first frame, kind 2) lasts 6 frames; then the set-up writes the reach.
    member->stepReach = 20.0f;
    // AttackBeginA copies stepReach when it runs, so the value may be set after StartAttack as
    // long as the wind-up has not ended.
    EXPECT_EQ(FramesUntil(member, &BattleUnit::StateApproach), 6);
    EXPECT_EQ(member->log, (std::vector<std::string>{"AttackBeginA"}));
    EXPECT_EQ(member->GetReach(), 20.0f);

    const int approach = FramesUntil(member, &BattleUnit::StateStrikeReady);
    ASSERT_GT(approach, 0);
    // The member comes from the right, so the difference is positive and shrinks by 8 a frame.
    const float dx = member->GetPosition().x - enemy->GetPosition().x;
    EXPECT_LE(dx, 36.0f) << "in reach: 20 + the target's 16 of body in front";
    EXPECT_GT(dx, 36.0f - 8.0f) << "it stops at the first frame in reach";
    // (160 - 36) / 8 is 15.5, so the 16th frame is the first in reach. The member has then run 128
    // and stands 32 away, between the two limits checked above.
    EXPECT_EQ(approach, static_cast<int>(std::ceil((160.0f - 36.0f) / 8.0f)));
    EXPECT_TRUE(member->IsFacingLeft());

    // The dash's last frame plays out (6 frames), then the step runs with its motion; the familiar fires.
    EXPECT_EQ(FramesUntil(member, &BattleUnit::StateAttacking), 6);
    // The set-up of step A ran before the approach, but its motion only shows now: until here the
    // dash was still playing.
    EXPECT_EQ(member->GetMotion(), 4);
    EXPECT_EQ(member->GetMoveSpeed(), 8.0f);
    EXPECT_TRUE(member->familiar()->IsInState(&OptionUnitBase::Fire));
}

TEST_F(PlayerAttackTest, ReachIsTheTargetsWidestBodyExtentOnTheSideItFacesPlusTheStepsReach) {
    struct Case {
        float x1, x2;       // the target's body rectangle
        bool targetFacesLeft;
        float reach;
        float dx;           // between the two centres
        bool inReach;
    };
    // The cases come in pairs: exactly at the limit counts as in reach, half a unit more does not.
    // The body is measured from the middle of the image at 32, and the step's reach is added to
    // the part in front, as in 16 + 20 = 36.
    const Case cases[] = {
        {16, 48, false, 0, 16.0f, true},   {16, 48, false, 0, 16.5f, false},  // facing right: 32 - 16
        {16, 48, true, 0, 16.0f, true},    {16, 48, true, 0, 16.5f, false},   // facing left: 48 - 32
        {0, 40, true, 0, 8.0f, true},      {0, 40, true, 0, 8.5f, false},     // the narrow side, facing left
        {0, 40, false, 0, 32.0f, true},    {0, 40, false, 0, 32.5f, false},   // the wide side, facing right
        {20, 30, true, 0, 16.0f, true},    {20, 30, true, 0, 16.5f, false},   // nothing in front: half of 32
        {16, 48, false, 20, 36.0f, true},  {16, 48, false, 20, 36.5f, false},
    };
    for (const Case& c : cases) {
        // The enemy gets only a raw pointer, so the motions have to live until it is gone. They
        // are freed at the end of the pass, after the two frames that remove it.
        const auto motions = playertest::MotionsWithBody(c.x1, c.x2);
        TestCharacter* member = MakeMember(MemberRecord(1, kAttacker), {-80.0f + c.dx, 0.0f, 0.0f});
        TestEnemyUnit* enemy = MakeEnemy({-80.0f, 0.0f, 0.0f}, motions.get());
        enemy->SetFacingLeft(c.targetFacesLeft);
        member->SetTarget(enemy);
        member->stepReach = c.reach;
        // Called by hand because IsTargetInReach uses the reach that the step's set-up has written
        // and not stepReach itself.
        member->AttackBeginA();  // writes the reach
        EXPECT_EQ(member->IsTargetInReach(), c.inReach)
            << "body " << c.x1 << ".." << c.x2 << (c.targetFacesLeft ? " left" : " right") << " dx " << c.dx;
        member->Kill();
        enemy->Kill();
        Frames(2);
    }
    // With no target there is no body to measure, and the answer has to be no.
    TestCharacter* alone = MakeMember(MemberRecord(1, kAttacker));
    EXPECT_FALSE(alone->IsTargetInReach()) << "no target";
}

TEST_F(PlayerAttackTest, AfterAMeleeStepTheMemberStepsBackFifteenFramesThenWaitsForTheCombo) {
    // Puts the member's id into slot 1, whose step back of (3, 0, 1) a frame is the one expected
    // below.
    PartyData::Instance().SetPartySlot(1, 1);
    TestCharacter* member = MakeMember(MemberRecord(1, kAttacker), PartyHome(1));
    TestEnemyUnit* enemy = MakeEnemy({100.0f, 0.0f, 80.0f});  // close by: the step starts at once
    member->stepReach = 100.0f;
    member->SetTarget(enemy);
    // StartAttack tests the reach before the step's own set-up would write it. Writing it
    // beforehand keeps the member from dashing first, so the attack begins on the spot.
    member->AttackBeginA();
    ASSERT_TRUE(member->StartAttack(true, enemy, 1));
    ASSERT_TRUE(member->IsInState(&BattleUnit::StateAttacking));
    ASSERT_EQ(FramesUntil(member, &BattleUnit::StateAttackFinished), playertest::kStepFrames);
    ASSERT_EQ(member->GetMotion(), kMotionBack);

    // The back motion's wind-up (4 frames) does not move; its middle frame moves by slot 1's (3, 0, 1), away
    // from the target, while the count of middle frames is below 15; with no neighbour standing close it then
    // skips to the closing frames.
    const Vec3 start = member->GetPosition();
    // The three parts of the motion at full length. The middle one is cut short here, so the
    // motion is certainly over by then.
    Frames(4 + 30 + 4);
    // The count has to stay below 15, which makes 14 moves and not 15: 3 * 14 = 42 in x and 14 in
    // z.
    EXPECT_EQ(member->GetPosition(), start + Vec3(3.0f * 14, 0.0f, 14.0f));
    EXPECT_EQ(member->GetMotion(), kMotionIdle) << "the closing frames have run";
    EXPECT_TRUE(member->IsFacingLeft()) << "facing the enemies again";
    EXPECT_TRUE(member->IsInState(&BattleUnit::StateAttackFinished)) << "ready for the next step";
    // A velocity left over from the step back would let the member drift while it waits for the
    // combo.
    EXPECT_EQ(member->GetVelocity(), Vec3());

    // Ends the combo from AttackFinished. The way home starts with the back motion again.
    member->FinishAction();
    EXPECT_TRUE(member->IsInState(&BattleUnit::StateBeginReturn));
    EXPECT_EQ(member->GetMotion(), kMotionBack);
    EXPECT_GT(FramesUntil(member, &BattleUnit::StateIdle), 0);
    // Compared exactly: the return has to end on the home position itself and not merely near it.
    EXPECT_EQ(member->GetPosition(), PartyHome(1));
}

TEST_F(PlayerAttackTest, TheDashHomePlansItsFramesByDistanceAndLandsAtHome) {
    struct Case {
        float distance;
        int32_t frames;
        // What the distance is divided by to get one step. 100 / 20 gives 5 a frame and 200 / 30
        // gives 6.67. The planned frames beyond 150 follow the whole part of distance / 150: 200
        // gives 1 and so 30 frames, 400 gives 2 and so 15.
        float divisor;
    };
    // Beyond 150 the plan shrinks (30 / (distance / 150)) while the step stays a thirtieth of the way.
    const Case cases[] = {{100.0f, 20, 20.0f}, {200.0f, 30, 30.0f}, {400.0f, 15, 30.0f}};
    for (const Case& c : cases) {
        TestCharacter* member = MakeMember(MemberRecord(1, kAttacker));
        // Placed to the left of home, so the member has to turn right for the way back and left
        // again once it has arrived.
        member->SetPosition(Vec3(80.0f - c.distance, 0.0f, 0.0f));
        member->FinishAction();
        EXPECT_FALSE(member->IsFacingLeft());
        // The back motion's first two frames (4 + 30) pass before the dash.
        ASSERT_EQ(FramesUntil(member, &BattleUnit::StateReturnMove), 34) << c.distance;
        EXPECT_EQ(member->returnFrames(), c.frames) << c.distance;
        EXPECT_EQ(member->returnStep(), kovolib::Vec2(c.distance / c.divisor, 0.0f)) << c.distance;
        ASSERT_GT(FramesUntil(member, &BattleUnit::StateIdle), 0) << c.distance;
        // For 400 the 15 planned steps of 13.33 cover only 200, so this check matters most there:
        // the member must still end exactly at home.
        EXPECT_EQ(member->GetPosition(), Vec3(80.0f, 0.0f, 0.0f));
        EXPECT_TRUE(member->IsFacingLeft());
        member->Kill();
        Frame();
    }
}

TEST_F(PlayerAttackTest, TheWalkHomeLandsEvenWhenAFullStepWouldJumpOverHome) {
    TestCharacter* member = MakeMember(MemberRecord(1, kAttacker));
    member->SetPosition(Vec3(92.0f, 0.0f, 0.0f));  // 12 away: full steps of 8 would swing 4 past and back
    member->SetState(&BattleUnit::StateWalkHome);
    // The first step of 8 leaves 4, and the second lands on home instead of passing it. The limit
    // of 10 frames makes endless swinging fail the test.
    EXPECT_EQ(FramesUntil(member, &BattleUnit::StateIdle, 10), 2);
    EXPECT_EQ(member->GetPosition(), Vec3(80.0f, 0.0f, 0.0f));
}

TEST_F(PlayerAttackTest, TheDodgeIsClampedToTheFieldAndHalvedByTheSlowButton) {
    playertest::SlowButton slow;
    TestCharacter* member = MakeMember(MemberRecord(1, kAttacker), {80.0f, 0.0f, 80.0f});
    // Set beforehand so that the test can see the first frame of the dodge remove it.
    member->AddCollisionState(kCollisionPaused);
    member->PrepareDodge();
    EXPECT_TRUE(member->IsInState(&BattleUnit::StateDodge));
    EXPECT_EQ(member->GetMotion(), kMotionFloat);
    EXPECT_EQ(member->GetPosition().z, 0.0f) << "the dodge happens in the plane z = 0";

    // The controller sets the stick's direction every frame; the member moves 8 along it.
    const auto steer = [&](const Vec3& v, int frames) {
        // The velocity is given anew before each frame because the member clears it after moving.
        // Set only once, it would move the member a single step.
        for (int i = 0; i < frames; ++i) {
            member->SetVelocity(v);
            Frame();
        }
    };
    steer({1.0f, 0.0f, 0.0f}, 1);
    EXPECT_EQ(member->GetPosition().x, 88.0f);
    EXPECT_EQ(member->GetCollisionState() & kCollisionPaused, 0u) << "hittable from frame 0 on";
    // 40 steps of 8 would reach 88 + 320 = 408, so the right edge at 360 has to stop the member.
    steer({1.0f, 0.0f, 0.0f}, 40);
    EXPECT_EQ(member->GetPosition().x, 360.0f);
    // From 360 the 800 to the left would end at -440. The left edge is at -360.
    steer({-1.0f, 0.0f, 0.0f}, 100);
    EXPECT_EQ(member->GetPosition().x, -360.0f);
    // The height has limits of its own and they are not symmetric: 240 up stops at 200, and the
    // 560 down that follow stop at -300 instead of -360.
    steer({0.0f, 1.0f, 0.0f}, 30);
    EXPECT_EQ(member->GetPosition().y, 200.0f);
    steer({0.0f, -1.0f, 0.0f}, 70);
    EXPECT_EQ(member->GetPosition().y, -300.0f);
    EXPECT_FALSE(member->IsSlow());

    slow.Hold(true);
    // With the button held a step is 4 instead of 8, from -300 to -296. After the release the full
    // 8 apply again at once, giving -288.
    steer({0.0f, 1.0f, 0.0f}, 1);
    EXPECT_EQ(member->GetPosition().y, -296.0f);
    EXPECT_TRUE(member->IsSlow());
    slow.Hold(false);
    steer({0.0f, 1.0f, 0.0f}, 1);
    EXPECT_EQ(member->GetPosition().y, -288.0f);
    EXPECT_FALSE(member->IsSlow());
    EXPECT_EQ(member->GetVelocity(), Vec3()) << "the stick's velocity is used up each frame";
}

TEST_F(PlayerAttackTest, AfterTheDodgeTheMemberFliesHomeAtMostFiveAFrame) {
    TestCharacter* member = MakeMember(MemberRecord(1, kAttacker));
    member->PrepareDodge();
    member->SetPosition(Vec3(80.0f, 150.0f, 0.0f));
    // Shows below that the flight ends with the member hittable again.
    member->AddCollisionState(kCollisionPaused);
    member->EndDodge();
    EXPECT_TRUE(member->IsInState(&BattleUnit::StateFlyHome));
    EXPECT_EQ(member->GetVelocity(), Vec3(0.0f, -5.0f, 0.0f)) << "150 / 30 is 5: at most 5";
    const int frames = FramesUntil(member, &BattleUnit::StateIdle);
    // 150 at 5 a frame takes 30 frames. One less is allowed, as the last stretch may be closed by
    // the landing itself.
    EXPECT_GE(frames, 29);
    EXPECT_LE(frames, 30);
    EXPECT_EQ(member->GetPosition(), Vec3(80.0f, 0.0f, 0.0f));
    EXPECT_EQ(member->GetCollisionState() & kCollisionPaused, 0u);

    TestCharacter* near = MakeMember(MemberRecord(2, kAttacker), {150.0f, 0.0f, 80.0f});
    near->SetPosition(Vec3(150.0f, 60.0f, 80.0f));
    near->EndDodge();
    // 60 / 30 is 2, below the limit of 5, so the speed depends on the distance. This member ends a
    // dodge it never prepared, and the flight is planned all the same.
    EXPECT_EQ(near->GetVelocity(), Vec3(0.0f, -2.0f, 0.0f)) << "a thirtieth of the way";

    TestCharacter* home = MakeMember(MemberRecord(3, kAttacker), {150.0f, 0.0f, -80.0f});
    home->PrepareDodge();
    // PrepareDodge has moved the member into the plane z = 0, so it is put back to make the
    // distance home exactly zero.
    home->SetPosition(Vec3(150.0f, 0.0f, -80.0f));
    // With a distance of zero there is no direction to scale. Dividing by that length would give
    // NaN, which would then spread into the position.
    home->EndDodge();
    EXPECT_EQ(home->GetVelocity(), Vec3()) << "no way home, no direction: zero, never NaN";
    EXPECT_EQ(FramesUntil(home, &BattleUnit::StateIdle), 1);
}

TEST_F(PlayerAttackTest, AShotGrazesADodgingMemberOnceAndHitsOnlyWithinItsCore) {
    TestCharacter* member = MakeMember(MemberRecord(1, kAttacker), {0.0f, 0.0f, 0.0f});
    member->PrepareDodge();
    TestEnemyUnit* enemy = MakeEnemy({-80.0f, 0.0f, 0.0f});
    // The member's centre is (0, 48): grazing within 20 + 5, hit within 5 + 5.
    TestEnemyShot* passing = Make<TestEnemyShot>(enemy);
    // 15 above the centre lies between the two limits: inside the 25 for a graze and outside the
    // 10 for a hit.
    passing->SetPosition(Vec3(0.0f, 48.0f + 15.0f, 0.0f));
    TestEnemyShot* far = Make<TestEnemyShot>(enemy);
    // 26 to the side is one unit beyond the grazing distance, so this shot must add nothing to the
    // count.
    far->SetPosition(Vec3(26.0f, 48.0f, 0.0f));
    Frames(5);
    BattleState& state = BattleState::Instance();
    EXPECT_EQ(state.GetGrazeCount(), 1) << "five frames close, one graze";
    EXPECT_EQ(state.GetScore(), 10);
    EXPECT_TRUE(member->IsInState(&BattleUnit::StateDodge)) << "a graze is no hit";
    EXPECT_EQ(member->GetStatusRecord().hp, 100);

    TestEnemyShot* second = Make<TestEnemyShot>(enemy);
    // Also 15 away, on the other side. The first shot is still close by, so a count of 2 shows
    // that the graze is remembered per shot.
    second->SetPosition(Vec3(-15.0f, 48.0f, 0.0f));
    Frame();
    EXPECT_EQ(state.GetGrazeCount(), 2) << "each shot grazes once";

    TestEnemyShot* hitting = Make<TestEnemyShot>(enemy);
    // 9 below the centre is inside both limits. The same frame therefore counts the third graze
    // and lands the hit.
    hitting->SetPosition(Vec3(0.0f, 48.0f - 9.0f, 0.0f));
    Frame();
    EXPECT_EQ(state.GetGrazeCount(), 3);
    EXPECT_TRUE(member->IsInState(&BattleUnit::StateDefeat)) << "any shot that hits a dodging member costs a life";
}

TEST_F(PlayerAttackTest, ABracingMemberIsHitByShotsAtItsDepthOrByAShotThatTestsItself) {
    TestCharacter* member = MakeMember(MemberRecord(1, kAttacker));
    member->BeginDefend();
    // Both hit centres are placed on the same point, so at first only the depth between shot and
    // member decides. The limit of 30 still counts as a hit, 31 does not.
    member->SetHitCentre(kovolib::Vec2(400.0f, 300.0f));
    TestEnemyShot* shot = Make<TestEnemyShot>();
    shot->PlaceHitCentre(kovolib::Vec2(400.0f, 300.0f));
    shot->SetPosition(Vec3(0.0f, 0.0f, 30.0f));
    EXPECT_TRUE(member->HitTest(shot)) << "30 apart in depth still hits";
    shot->SetPosition(Vec3(0.0f, 0.0f, 31.0f));
    EXPECT_FALSE(member->HitTest(shot));
    // The depth is still 31, where the shot missed a moment ago, so the shot's own answer replaces
    // the depth test.
    shot->UseOwnHitTest(true);
    EXPECT_TRUE(member->HitTest(shot)) << "the shot decides for itself";
    shot->UseOwnHitTest(false);
    // Same centre and no depth between them, yet it misses: false is the shot's own answer and
    // does not bring the depth test back.
    shot->SetPosition(Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(member->HitTest(shot));

    member->SetState(&BattleUnit::StateDefeat);
    // The shot claims a hit again, so the two refusals below can only come from the member's
    // state, which outweighs the shot's answer.
    shot->UseOwnHitTest(true);
    EXPECT_FALSE(member->HitTest(shot)) << "a falling member is not hit";
    member->SetState(&BattleUnit::StateIdle);
    EXPECT_FALSE(member->HitTest(shot)) << "an idle member is not hit by shots";
}

}  // namespace
}  // namespace palvo::battle
