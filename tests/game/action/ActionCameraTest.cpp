// The field camera: the dead zone across and in height, the area's limits, the glide through a zone, the shake
// and the move to a point.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Random.h"
#include "game/action/ActionCamera.h"
#include "game/data/MapData.h"
#include "game/data/PlayerState.h"
#include "tests/game/action/FieldLogicSupport.h"

using namespace palvo;
using palvo::action::ActionCamera;

namespace {

class FieldCamera : public fieldtest::FieldLogic {
protected:
    void SetUp() override {
        FieldLogic::SetUp();
        PlayerState::Instance().SetArea(1);
        CameraLimitRecord limit;
        limit.area = 1;
        // Only x gets a real range: y and z are 0 on both sides, yet the tests expect the eye at
        // height 230 and depth -800.
        limit.lower.Set(-1000.0f, 0.0f, 0.0f);
        limit.upper.Set(1000.0f, 0.0f, 0.0f);
        MapData::Instance().AddCameraLimit(limit);
        camera_ = Make<ActionCamera>();
        unit_ = Make<fieldtest::TestPlayer>();
        camera_->SetLinkedUnit(unit_);
        // Comes after the record is added and the area set to 1, which is the area the record
        // names.
        camera_->LoadAreaLimits();
    }
    // The unit placed, one camera frame.
    void Follow(float x, float y) {
        // Placed before the update, so that this same frame reacts to the new position.
        unit_->SetPosition(x, y, 0.0f);
        camera_->Update();
    }

    ActionCamera* camera_ = nullptr;
    fieldtest::TestPlayer* unit_ = nullptr;
};

TEST_F(FieldCamera, StartsAtItsStandardEyeFollowing) {
    EXPECT_EQ(camera_->GetEye(), kovolib::Vec3(0, 230, -800));
    EXPECT_TRUE(camera_->IsFollowing());
}

TEST_F(FieldCamera, TheDeadZoneKeepsThePlayerWithinTwentyFiveUnitsAcross) {
    // The rows are one walk, each starting from the eye the last one left. At 26 the eye is pulled
    // to 26 - 25 = 1; -24 is then exactly 25 away and moves nothing; -30 pulls it to -5.
    struct Case {
        float x;
        float eyeX;
    } road[] = {{24, 0}, {26, 1}, {-24, 1}, {-30, -5}, {500, 475}};
    for (const Case& c : road) {
        Follow(c.x, 100);
        EXPECT_FLOAT_EQ(camera_->GetEye().x, c.eyeX) << c.x;
    }
    EXPECT_FLOAT_EQ(camera_->GetEye().z, -800.0f);
}

TEST_F(FieldCamera, TheEyeHeightMovesOnlyWhenThePlayerLeavesTheBandBelowIt) {
    // The player may be 0 to 160 below the eye. From 230, y 71 is still inside (the edge is 70);
    // 240 lifts the eye to 240; 80 is the new edge, and 79 lowers it to 79 + 160 = 239.
    struct Case {
        float y;
        float eyeY;
    } road[] = {{100, 230}, {71, 230}, {230, 230}, {240, 240}, {80, 240}, {79, 239}};
    for (const Case& c : road) {
        Follow(0, c.y);
        EXPECT_FLOAT_EQ(camera_->GetEye().y, c.eyeY) << c.y;
    }
}

TEST_F(FieldCamera, TheEyeStopsAtTheAreaLimit) {
    // Without the limit the eye would end at 1500 - 25 = 1475. Height 150 stays inside the band,
    // so only x is at work.
    for (float x = 0; x <= 1500; x += 5) Follow(x, 150);
    EXPECT_FLOAT_EQ(camera_->GetEye().x, 1000.0f);
    for (float x = 1500; x >= -1500; x -= 5) Follow(x, 150);
    EXPECT_FLOAT_EQ(camera_->GetEye().x, -1000.0f);
}

TEST_F(FieldCamera, AZoneMoveGlidesIntoTheSceneUntilTheNextInit) {
    camera_->StartZoneMove(2.0f);
    // 30 frames at 2 units each: -800 + 60 = -740.
    for (int i = 0; i < 30; ++i) camera_->Update();
    EXPECT_FLOAT_EQ(camera_->GetEye().z, -740.0f);
    camera_->Init();
    EXPECT_FLOAT_EQ(camera_->GetEye().z, -800.0f);
    EXPECT_TRUE(camera_->IsFollowing());
}

TEST_F(FieldCamera, AShakeRunsWholeSixFrameCyclesAndEndsAtTheEye) {
    kovolib::SeedAllRandom(7);
    Follow(0, 100);
    const kovolib::Vec3 eye = camera_->GetEye();
    camera_->StartShake(20);
    // 20 is cut down to three whole cycles of six.
    EXPECT_EQ(camera_->shakeFrames(), 18);
    int moved = 0;
    for (int i = 0; i < 18; ++i) {
        camera_->Update();
        // The shake shows in the position, while the eye keeps the resting point to return to.
        if (camera_->GetPosition() != eye) ++moved;
    }
    EXPECT_GT(moved, 0);
    EXPECT_TRUE(camera_->IsShaking());
    camera_->Update();  // the frame that ends it
    EXPECT_TRUE(camera_->IsFollowing());
    EXPECT_EQ(camera_->GetPosition(), eye);
    EXPECT_EQ(camera_->GetEye(), eye);
    // Under six frames there is nothing to shake.
    camera_->StartShake(5);
    EXPECT_EQ(camera_->shakeFrames(), 0);
    camera_->Update();
    EXPECT_TRUE(camera_->IsFollowing());
    EXPECT_EQ(camera_->GetPosition(), eye);
}

TEST_F(FieldCamera, MoveToTravelsInItsFramesAndToItsOwnEyeWithoutNaN) {
    camera_->MoveTo({100, 330, -800}, 10, false);
    for (int i = 0; i < 10; ++i) camera_->Update();
    EXPECT_NEAR(camera_->GetEye().x, 100.0f, 1e-3);
    EXPECT_NEAR(camera_->GetEye().y, 330.0f, 1e-3);
    camera_->Update();
    EXPECT_TRUE(camera_->IsMoving());  // no follow asked: it stays put
    // END: to where it already is in one frame, then following again.
    const kovolib::Vec3 eye = camera_->GetEye();
    // The distance is zero here, so a direction got by dividing by the length would be NaN.
    camera_->MoveTo(eye, 1, true);
    camera_->Update();
    EXPECT_FALSE(std::isnan(camera_->GetEye().x));
    EXPECT_EQ(camera_->GetEye(), eye);
    camera_->Update();
    EXPECT_TRUE(camera_->IsFollowing());
    // A frame count of 0 or less from a script still arrives, in one frame.
    camera_->MoveTo({eye.x + 50, eye.y, eye.z}, 0, false);
    camera_->Update();
    EXPECT_NEAR(camera_->GetEye().x, eye.x + 50, 1e-3);
}

}  // namespace
