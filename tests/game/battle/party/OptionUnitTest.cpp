// The familiar beside a member: its burst per POWER with the first shot 15 updates after the attack, showing and
// vanishing with POWER unless its owner hid it, its image cycle and refused set-up values, following with a bob,
// and its end with the owner.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/SystemLog.h"
#include "engine/scene/ObjectConstants.h"
#include "tests/game/battle/party/PlayerTestSupport.h"

namespace palvo::battle {
namespace {

using battletest::TestEnemyUnit;
using kovolib::Vec3;
using playertest::MemberRecord;
using playertest::TestCharacter;
using playertest::TestFamiliar;

// Each test here needs a member that comes with a familiar, so the static flag is set before a
// member is made.
class OptionUnitTest : public playertest::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        TestCharacter::withFamiliar = true;
    }
    // A member with the POWER and its familiar, placed at home.
    TestFamiliar* MakeFamiliar(float power) {
        // The POWER goes into the record before the member exists, so the familiar starts in the
        // state that fits it: Absent with 0.5. The result is null when no member could be made.
        StatusRecord record = MemberRecord(1, kShooter);
        record.powerGauge = power;
        owner = MakeMember(record);
        return owner ? owner->familiar() : nullptr;
    }
    // The member made last. MakeFamiliar overwrites it, so a test that makes several members kills
    // the old one first, while this still points to it.
    TestCharacter* owner = nullptr;
};

TEST_F(OptionUnitTest, ABurstHasOneShotPerTwoWholePowerPlusOneFifteenUpdatesApart) {
    struct Case {
        float power;
        int32_t shots;
    };
    // The whole part of power / 2, plus one: 1.9 gives 0 + 1 = 1, 3.9 gives 1 + 1 = 2, and 5.0
    // gives 2 + 1 = 3.
    const Case cases[] = {{1.0f, 1}, {1.9f, 1}, {2.0f, 2}, {3.9f, 2}, {4.0f, 3}, {5.0f, 3}};
    TestEnemyUnit* enemy = MakeEnemy({-80.0f, 0.0f, 0.0f});
    for (const Case& c : cases) {
        TestFamiliar* familiar = MakeFamiliar(c.power);
        ASSERT_NE(familiar, nullptr);
        familiar->Attack(c.power, enemy);
        EXPECT_EQ(familiar->shotsToFire(), c.shots) << c.power;
        // Both sides of the interval are checked, so a shot one update early fails here and one
        // update late fails after the next Frame.
        Frames(14);
        EXPECT_EQ(familiar->shots, 0) << c.power;
        Frame();
        EXPECT_EQ(familiar->shots, 1) << c.power << ": the first shot at the 15th update";
        // The later shots wait their own 15 updates, so a burst of three fires at updates 15, 30
        // and 45.
        for (int32_t n = 2; n <= c.shots; ++n) {
            Frames(14);
            EXPECT_EQ(familiar->shots, n - 1) << c.power;
            Frame();
            EXPECT_EQ(familiar->shots, n) << c.power;
        }
        EXPECT_TRUE(familiar->IsInState(&OptionUnitBase::Fire));
        // The last shot does not end the state at once. One more interval passes, and it must
        // bring Idle without an extra shot.
        Frames(15);
        EXPECT_TRUE(familiar->IsInState(&OptionUnitBase::Idle)) << c.power << ": the burst is out";
        EXPECT_EQ(familiar->shots, c.shots) << c.power;
        // The familiar goes with its owner, and two frames clear both away before the next case
        // makes a new pair.
        owner->Kill();
        Frames(2);
    }
}

TEST_F(OptionUnitTest, AnAttackBelowPowerOneOnlyRemembersPowerAndTarget) {
    TestFamiliar* familiar = MakeFamiliar(0.5f);
    EXPECT_TRUE(familiar->IsInState(&OptionUnitBase::Absent));
    TestEnemyUnit* enemy = MakeEnemy({-80.0f, 0.0f, 0.0f});
    familiar->Attack(0.9f, enemy);
    EXPECT_TRUE(familiar->IsInState(&OptionUnitBase::Absent));
    EXPECT_EQ(familiar->power(), 0.9f);
    EXPECT_EQ(familiar->GetTarget(), enemy);
    // Twice the interval of 15, so a burst started in spite of the low POWER would have fired by
    // now.
    Frames(30);
    EXPECT_EQ(familiar->shots, 0);
}

TEST_F(OptionUnitTest, TheFamiliarShowsFromPowerOneAndVanishesBelowUnlessItsOwnerHidIt) {
    TestFamiliar* familiar = MakeFamiliar(0.5f);
    EXPECT_EQ(familiar->shownFactor(), 0.0f);
    // A reference into the owner's live record: writing to it changes the POWER that the familiar
    // sees at the next update.
    float& power = owner->GetStatusRecord().powerGauge;

    power = 1.0f;
    Frame();
    EXPECT_TRUE(familiar->IsInState(&OptionUnitBase::Appear));
    Frames(4);
    EXPECT_TRUE(familiar->IsInState(&OptionUnitBase::Idle));
    EXPECT_EQ(familiar->shownFactor(), 1.0f);

    power = 0.9f;
    Frame();
    EXPECT_TRUE(familiar->IsInState(&OptionUnitBase::Vanish));
    // Starts at 1 because the frame that began the vanishing counts too. The limit of 10 ends the
    // loop if Absent is never reached.
    int frames = 1;
    while (!familiar->IsInState(&OptionUnitBase::Absent) && frames < 10) {
        Frame();
        ++frames;
    }
    EXPECT_LE(frames, 6);
    EXPECT_EQ(familiar->shownFactor(), 0.0f);

    // Hidden by the owner (faded out, fallen): POWER brings it back no more, Show does.
    familiar->Hide();
    power = 2.0f;
    // Appearing took five frames in all above, so ten are enough to show that the hidden mark
    // holds it back in spite of a POWER of 2.
    Frames(10);
    EXPECT_TRUE(familiar->IsInState(&OptionUnitBase::Absent));
    EXPECT_TRUE(familiar->hidden());
    familiar->Show();
    EXPECT_TRUE(familiar->IsInState(&OptionUnitBase::Appear));
    // Show puts the familiar at its offset at once, with no flight from where it was hidden.
    EXPECT_EQ(familiar->GetPosition(), owner->GetPosition() + Vec3(30.0f, 50.0f, -5.0f));
}

TEST_F(OptionUnitTest, ImagesCycleByTheCharactersTimingAndZeroTimingsAreRefused) {
    TestFamiliar* familiar = MakeFamiliar(2.0f);
    EXPECT_EQ(familiar->imageIndex(), 0u);
    Frames(2);
    EXPECT_EQ(familiar->imageIndex(), 1u);
    Frames(4);
    EXPECT_EQ(familiar->imageIndex(), 0u) << "three images, two frames each";
    owner->Kill();
    Frames(2);

    // The next familiar made takes these two values, so they must be set before MakeFamiliar. Both
    // zeros are replaced by 1 and each leaves its own line in the log.
    TestFamiliar::nextFramesPerImage = 0;
    TestFamiliar::nextImageCount = 0;
    TestFamiliar* refused = MakeFamiliar(2.0f);
    EXPECT_EQ(refused->framesPerImage(), 1u);
    EXPECT_EQ(refused->imageCount(), 1u);
    EXPECT_NE(Log().find("frames per image 0"), std::string::npos);
    EXPECT_NE(Log().find("image count 0"), std::string::npos);
    Frames(3);
    EXPECT_EQ(refused->imageIndex(), 0u);
}

TEST_F(OptionUnitTest, TheFamiliarFollowsAtItsOffsetWithABobOfNinetyFrames) {
    TestFamiliar* familiar = MakeFamiliar(2.0f);
    owner->SetPosition(Vec3(150.0f, 0.0f, 80.0f));
    // Long enough for the familiar to catch up with the moved owner: 150 + 30 = 180 in x and 80 -
    // 5 = 75 in z. The height is only checked within 12 of 50, because the bob moves it.
    Frames(300);
    const Vec3 a = familiar->GetPosition();
    EXPECT_NEAR(a.x, 180.0f, 0.01f);
    EXPECT_NEAR(a.z, 75.0f, 0.01f);
    EXPECT_NEAR(a.y, 50.0f, 12.0f);
    float low = a.y, high = a.y;
    // Ninety frames cover one whole bob, so low and high are its true extremes wherever in the
    // cycle the loop begins.
    for (int i = 0; i < 90; ++i) {
        Frame();
        low = std::fmin(low, familiar->GetPosition().y);
        high = std::fmax(high, familiar->GetPosition().y);
    }
    EXPECT_GT(high - low, 10.0f) << "it bobs";
    EXPECT_NEAR(familiar->GetPosition().y, a.y, 0.001f) << "and is back after 90 frames";
}

TEST_F(OptionUnitTest, TheFamiliarGoesWithItsOwner) {
    TestFamiliar* familiar = MakeFamiliar(2.0f);
    // The handle reports the death at once, while the raw pointer stays usable only until the
    // object is removed. After the two frames below only the handle may be asked.
    kovolib::ObjectHandle<TestFamiliar> handle(familiar);
    owner->Kill();
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_EQ(familiar->GetOwnerPlayer(), owner) << "dead, not yet gone";
    Frames(2);
    EXPECT_EQ(handle.Get(), nullptr);
}

}  // namespace
}  // namespace palvo::battle
