// The battle camera: its overview after Init, the glide home, the spell view, the follow and focus modes with
// a unit that leaves, and the shake that always undoes itself.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Random.h"
#include "game/battle/BattleCamera.h"
#include "tests/game/battle/BattleTestSupport.h"

namespace palvo::battle {
namespace {

using kovolib::Vec3;
using battletest::TestEnemyUnit;

// Tests drive the camera by calling its Update themselves, so expected positions can be worked out
// frame by frame; other objects in the scene stand still unless a test runs Frame.
class BattleCameraTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // Both pools are reserved before anything is made from them. Two enemy units are enough
        // because the follow test, the one that needs most, makes a second after killing its
        // first.
        kovolib::ObjectManager::Instance().Reserve<BattleCamera>(1);
        kovolib::ObjectManager::Instance().Reserve<TestEnemyUnit>(2);
        camera = Make<BattleCamera>();
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to use a
        // null camera.
        ASSERT_NE(camera, nullptr);
    }
    // Runs the camera alone for n frames.
    void Run(int n) {
        for (int i = 0; i < n; ++i) camera->Update();
    }
    BattleCamera* camera = nullptr;
};

TEST_F(BattleCameraTest, AfterInitTheCameraIdlesAtTheOverview) {
    EXPECT_TRUE(camera->IsIdle());
    EXPECT_TRUE(camera->HasArrived());
    EXPECT_EQ(camera->GetEye(), Vec3(0.0f, 200.0f, -650.0f));
    EXPECT_EQ(camera->lookAt(), Vec3(0.0f, 50.0f, 0.0f));
    EXPECT_EQ(camera->GetView(), kovolib::MatrixLookAtLH(camera->GetEye(), Vec3(0, 50, 0), Vec3(0, 1, 0)));
    EXPECT_EQ(camera->GetProjection(), kovolib::MatrixPerspectiveFovLH(0.61086524f, 800.0f / 600.0f, 10.0f, 10000.0f));
    EXPECT_EQ(camera->GetOrtho(), kovolib::MatrixOrthoLH(800.0f, 600.0f, 1.0f, 1500.0f));
    // New clip planes replace only the near and far distances in the projection; the angle of
    // 0.61086524 radians (35 degrees) and the 4:3 aspect must survive the call.
    camera->SetClipPlanes(20.0f, 500.0f);
    EXPECT_EQ(camera->GetProjection(), kovolib::MatrixPerspectiveFovLH(0.61086524f, 800.0f / 600.0f, 20.0f, 500.0f));
}

TEST_F(BattleCameraTest, ResetViewFromAHundredAwayTakesNineteenStepsOfFiveThenSnapsHome) {
    camera->SetEye(Vec3(100.0f, 200.0f, -650.0f));
    camera->ResetView();
    for (int step = 1; step <= 19; ++step) {
        camera->Update();
        EXPECT_FALSE(camera->IsIdle()) << step;
        // The glide has a fixed step rather than a fraction of the distance left: x is 95 after
        // the first update and 5 after the nineteenth, where the camera still counts as moving.
        EXPECT_FLOAT_EQ(camera->GetEye().x, 100.0f - 5.0f * static_cast<float>(step)) << step;
    }
    camera->Update();
    EXPECT_TRUE(camera->IsIdle());
    EXPECT_EQ(camera->GetEye(), camera->homeEye());
    EXPECT_EQ(camera->lookAt(), Vec3(0.0f, 50.0f, 0.0f)) << "the overview's look";
    EXPECT_EQ(camera->GetVelocity(), Vec3());
}

TEST_F(BattleCameraTest, ReturnViewEndsLookingAHundredAndFiftyBelowTheEye) {
    camera->SetEye(Vec3(0.0f, 210.0f, -650.0f));
    camera->ReturnView();
    Run(2);
    EXPECT_TRUE(camera->IsIdle());
    // The first update brings the eye from 210 to 205 and the second to 200, where the look height
    // is 200 - 150 = 50.
    EXPECT_EQ(camera->lookAt(), Vec3(0.0f, 50.0f, 0.0f));
    camera->SetEye(Vec3(0.0f, 300.0f, -650.0f));
    camera->ReturnView();
    Run(1);
    // One step down from 300 leaves the eye at 295, so the look height is 97.5. At the home height
    // of 200 this formula also gives 50, so the look does not jump on arrival.
    EXPECT_EQ(camera->lookAt().y, camera->GetEye().y * 0.5f - 50.0f) << "the look height while moving";
}

TEST_F(BattleCameraTest, TheSpellViewGlidesToItsPointAndIdlesThere) {
    camera->EnemySpellView();
    int frames = 0;
    // The cap of 200 keeps a camera that never arrives from hanging the test; the exact count
    // expected below then fails instead.
    while (!camera->IsIdle() && frames < 200) {
        camera->Update();
        ++frames;
    }
    EXPECT_EQ(camera->GetEye(), Vec3(0.0f, 100.0f, -1000.0f));
    // 364 units away (350 in depth) at 5 a frame, arriving once within 6 on every axis.
    EXPECT_EQ(frames, 72);
    // Already there: the zero vector stays zero and the camera idles at once.
    camera->EnemySpellView();
    camera->Update();
    EXPECT_TRUE(camera->IsIdle());
    EXPECT_EQ(camera->GetEye(), Vec3(0.0f, 100.0f, -1000.0f));
}

TEST_F(BattleCameraTest, FollowArrivesOnceTheUnitIsWithinFiftyAndGoesOnWhereAGoneUnitWasLastSeen) {
    TestEnemyUnit* unit = Make<TestEnemyUnit>();
    unit->SetPosition(Vec3(300.0f, 0.0f, 0.0f));
    camera->Focus(unit, 30);
    // Follow takes no unit of its own and works on the one given to Focus, so Focus has to come
    // first.
    camera->Follow(10);
    EXPECT_FALSE(camera->HasArrived());
    int frames = 0;
    while (!camera->HasArrived() && frames < 500) {
        camera->Update();
        ++frames;
    }
    EXPECT_LE(std::abs(camera->GetEye().x - 300.0f), 50.0f);
    EXPECT_GT(frames, 1);
    // The unit leaves and another takes its pool object far away: the camera keeps the last position seen.
    unit->SetPosition(Vec3(-400.0f, 0.0f, 0.0f));
    // This update must run before the kill: it is the camera's only chance to see the unit at
    // -400.
    camera->Update();
    const float eyeX = camera->GetEye().x;
    unit->Kill();
    // Run would advance the camera alone; the scene needs a frame of its own to deal with the
    // killed unit before another is made.
    Frame();
    TestEnemyUnit* other = Make<TestEnemyUnit>();
    other->SetPosition(Vec3(900.0f, 0.0f, 0.0f));
    Run(200);
    // A camera that took the new unit for the old one would head for 900 and x would grow, so a
    // smaller x tells the two apart. The bound below allows the arrival distance of 50 past -400.
    EXPECT_LT(camera->GetEye().x, eyeX) << "still heading for -400";
    EXPECT_GT(camera->GetEye().x, -400.0f - 50.0f);
}

TEST_F(BattleCameraTest, ADivisorOfZeroIsTakenAsOne) {
    TestEnemyUnit* unit = Make<TestEnemyUnit>();
    unit->SetPosition(Vec3(300.0f, 0.0f, 0.0f));
    camera->Focus(unit, 0);
    EXPECT_EQ(camera->divisor(), 1);
    Run(5);
    // A float division by zero leaves an infinity or NaN in the eye, which would then spread
    // through every later frame.
    EXPECT_TRUE(std::isfinite(camera->GetEye().x));
    EXPECT_NE(Log().find("BattleCamera::Focus divisor 0"), std::string::npos);
}

TEST_F(BattleCameraTest, FollowPointTakesTheOverviewsDepthUnlessItsOwnIsGiven) {
    camera->FollowPoint(Vec3(100.0f, 20.0f, 5.0f), 10, false, 0.0f);
    camera->Update();
    // x moves a tenth of 100, y a tenth of (20 x 1.5 + 200 - 200), z none (the overview's depth).
    EXPECT_FLOAT_EQ(camera->GetEye().x, 10.0f);
    EXPECT_FLOAT_EQ(camera->GetEye().y, 203.0f);
    EXPECT_FLOAT_EQ(camera->GetEye().z, -650.0f);
    EXPECT_FLOAT_EQ(camera->lookAt().y, 103.0f);
    // The eye is still at depth -650, so a tenth of the 100 to the given -550 brings it to -640.
    camera->FollowPoint(Vec3(10.0f, 2.0f, 0.0f), 10, true, -550.0f);
    camera->Update();
    EXPECT_FLOAT_EQ(camera->GetEye().z, -640.0f);
}

TEST_F(BattleCameraTest, AShakeOfSixtyOneFramesShakesSixtyAndResumesTheModeItInterrupted) {
    camera->SetEye(Vec3(100.0f, 200.0f, -650.0f));
    camera->ResetView();
    // One step of the glide, to x = 95, leaves the camera in the middle of a mode for the shake to
    // interrupt.
    camera->Update();
    const Vec3 eye = camera->GetEye();
    camera->Shake(30.0f, 0.9f, 61);
    // The count is cut to a multiple of four, the length of one jolt and its undoing, so a shake
    // cannot stop with an offset left over: 61 becomes 60, and 5 becomes 4 in the next test.
    EXPECT_EQ(camera->shakeFrames(), 60);
    for (int frame = 1; frame <= 60; ++frame) {
        camera->Update();
        EXPECT_TRUE(camera->isShaking()) << frame;
        // GetEye leaves the jolt out and GetPosition includes it, so the glide can later resume
        // from an unshaken point.
        EXPECT_EQ(camera->GetEye(), eye) << "the resting eye never moves";
        // Every fourth frame the jolt is undone.
        if (frame % 4 == 0) {
            EXPECT_NEAR(camera->GetPosition().x, eye.x, 1e-3f) << frame;
            EXPECT_NEAR(camera->GetPosition().y, eye.y, 1e-3f) << frame;
        }
    }
    // Amplitude decays by 0.9 at each of the 15 new directions.
    EXPECT_NEAR(camera->shakeAmplitude(), 30.0f * std::pow(0.9f, 15.0f), 1e-3f);
    // The update after the last shaken frame only ends the shake and restores the mode; the glide
    // takes its next step, from 95 to 90, one update later.
    camera->Update();
    EXPECT_FALSE(camera->isShaking());
    EXPECT_EQ(camera->GetPosition(), eye);
    camera->Update();
    EXPECT_EQ(camera->GetEye().x, eye.x - 5.0f) << "the glide home goes on";
}

TEST_F(BattleCameraTest, AShakeWhileShakingTakesTheNewValuesAndKeepsTheSavedMode) {
    camera->Shake(10.0f, 0.5f, 8);
    Run(3);
    camera->Shake(20.0f, 0.8f, 5);
    EXPECT_TRUE(camera->isShaking());
    EXPECT_EQ(camera->shakeFrames(), 4);
    EXPECT_EQ(camera->shakeAmplitude(), 20.0f);
    // Four shaken frames and one to end the shake. Had the second call saved the current mode, the
    // shake would return to itself instead of to idling.
    Run(5);
    EXPECT_TRUE(camera->IsIdle()) << "back to the idle mode saved by the first shake";
    // A negative count shakes for no frame at all.
    camera->Shake(10.0f, 0.5f, -61);
    EXPECT_EQ(camera->shakeFrames(), 0);
    camera->Update();
    EXPECT_TRUE(camera->IsIdle());
}

}  // namespace
}  // namespace palvo::battle
