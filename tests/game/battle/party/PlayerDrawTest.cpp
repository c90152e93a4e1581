// The party member's drawing as it changes the member (headless: no pixels are read): the after-image trail
// shows while the member dashes and lingers until it has caught up; the body fade hides the member and its
// familiar and shows them again; a slow dodge draws without the body marker when its effect is missing.
#include <gtest/gtest.h>

#include "game/battle/BattleKeys.h"
#include "game/object/GameObjectKeys.h"
#include "tests/game/battle/party/PlayerTestSupport.h"

namespace palvo::battle {
namespace {

using kovolib::Vec3;
using playertest::MemberRecord;
using playertest::TestCharacter;

class PlayerDrawTest : public playertest::PlayerFixture {
protected:
    // One frame of the scene: update, collisions, then the member's shadow and figure.
    void DrawnFrame(TestCharacter* member) {
        Frame();
        member->PreDraw();
        member->Draw();
    }
};

TEST_F(PlayerDrawTest, TheTrailShowsWhileTheMemberDashesHomeAndLingersUntilItHasCaughtUp) {
    TestCharacter* member = MakeMember(MemberRecord(1, kAttacker));
    member->Draw();
    EXPECT_FALSE(member->trailVisible()) << "standing at home";

    member->SetPosition(Vec3(-120.0f, 0.0f, 0.0f));
    member->FinishAction();
    bool shownOnTheWay = false;
    for (int frame = 0; frame < 200 && !member->IsInState(&BattleUnit::StateIdle); ++frame) {
        DrawnFrame(member);
        if (member->IsInState(&BattleUnit::StateReturnMove)) shownOnTheWay |= member->trailVisible();
    }
    ASSERT_TRUE(member->IsInState(&BattleUnit::StateIdle));
    EXPECT_TRUE(shownOnTheWay);
    EXPECT_TRUE(member->trailVisible()) << "the trail still lags behind the landing";
    int caughtUp = 0;
    while (member->trailVisible() && caughtUp < 20) {
        DrawnFrame(member);
        ++caughtUp;
    }
    EXPECT_GE(caughtUp, 1);
    EXPECT_LE(caughtUp, 8) << "four places moved every second frame";
    DrawnFrame(member);
    EXPECT_FALSE(member->trailVisible());
}

TEST_F(PlayerDrawTest, FadingOutHidesTheMemberAndItsFamiliarAndFadingInShowsThemAgain) {
    TestCharacter::withFamiliar = true;
    StatusRecord record = MemberRecord(1, kShooter);
    record.powerGauge = 2.0f;
    TestCharacter* member = MakeMember(record);
    playertest::TestFamiliar* familiar = member->familiar();
    ASSERT_NE(familiar, nullptr);

    member->Hide();
    int frames = 0;
    while (!(member->GetFlags() & kGroupHide) && frames < 40) {
        DrawnFrame(member);
        ++frames;
    }
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 31);
    EXPECT_TRUE(familiar->hidden());
    EXPECT_GE(member->GetShadowFade(), 0.0f) << "the shadow fades to 0 and stays there";
    Frames(6);
    EXPECT_EQ(familiar->shownFactor(), 0.0f);

    member->Reveal();
    frames = 0;
    while (member->GetBodyFade() != kFadeSteady && frames < 40) {
        DrawnFrame(member);
        ++frames;
    }
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 31);
    EXPECT_EQ(member->GetShadowFade(), kFadeSteady);
    EXPECT_FALSE(familiar->hidden());
    Frames(6);
    EXPECT_EQ(familiar->shownFactor(), 1.0f) << "POWER 2: the familiar is back";
}

TEST_F(PlayerDrawTest, ASlowDodgeDrawsWithOrWithoutTheBodyMarker) {
    playertest::SlowButton slow;
    slow.Hold(true);
    for (bool marker : {true, false}) {
        TestCharacter* member = MakeMember(MemberRecord(1, kAttacker));
        if (!marker) member->DropHitPointEffect();
        EXPECT_EQ(member->hitPointEffect() != nullptr, marker);
        member->PrepareDodge();
        for (int frame = 0; frame < 3; ++frame) {
            member->SetVelocity(Vec3(1.0f, 0.0f, 0.0f));
            DrawnFrame(member);
        }
        EXPECT_TRUE(member->IsSlow()) << marker;
        EXPECT_EQ(member->GetPosition().x, 80.0f + 3 * 4.0f) << marker;
        EXPECT_TRUE(member->trailVisible()) << "a slow member leaves a trail";
        member->Kill();
        Frames(2);
    }
}

}  // namespace
}  // namespace palvo::battle
