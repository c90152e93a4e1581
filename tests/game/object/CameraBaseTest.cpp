// The standard camera: its matrices, where they go (graphics device and effect manager), and the simple
// cameras that keep it.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/BMManager.h"
#include "effects/EffectPlayer.h"
#include "engine/render/GraphicsDevice.h"
#include "game/object/CameraBase.h"
#include "game/object/SimpleCameras.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "game/object/GameObjectKeys.h"

using kovolib::Matrix;
using kovolib::Vec3;

namespace {

::testing::AssertionResult Near(const Vec3& a, const Vec3& b) {
    // Each component is compared on its own with an absolute tolerance. A NaN makes its comparison
    // false, so it ends in the failure below.
    if (std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f && std::abs(a.z - b.z) < 1e-4f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

TEST(CameraBase, TheStandardCameraLooksAtTheFieldCentreAndMapsTheScreenInTwoD) {
    palvo::CameraBase camera;
    // A velocity other than zero is set first, so the zero found afterwards shows that Init clears
    // it and not just that it started that way.
    camera.SetVelocity(1.0f, 2.0f, 3.0f);
    camera.Init();
    EXPECT_EQ(camera.GetEye(), Vec3(0.0f, 230.0f, -800.0f));
    EXPECT_EQ(camera.GetVelocity(), Vec3());
    EXPECT_EQ(camera.GetFrameCount(), 0);
    // The 2D view-projection: (0, 0) is the lower-left corner of the screen, (800, 600) the upper-right one.
    EXPECT_TRUE(Near(kovolib::Vec3TransformCoord(Vec3(0, 0, 0), camera.GetScreenViewProjection()),
                     Vec3(-1.0f, -1.0f, 499.0f / 999.0f)));
    const Vec3 corner = kovolib::Vec3TransformCoord(Vec3(800, 600, 0), camera.GetScreenViewProjection());
    EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
    // The target projects to the middle of the picture, in front of the camera.
    const Matrix viewProjection = kovolib::MatrixMultiply(camera.GetView(), camera.GetProjection());
    // Vec3TransformCoord divides by w, so a visible point comes out with x and y between -1 and 1
    // and a depth between 0 and 1.
    const Vec3 target = kovolib::Vec3TransformCoord(Vec3(0, 50, 0), viewProjection);
    EXPECT_NEAR(target.x, 0.0f, 1e-5f);
    EXPECT_NEAR(target.y, 0.0f, 1e-5f);
    EXPECT_GT(target.z, 0.0f);
    EXPECT_LT(target.z, 1.0f);
    // 40 degrees high: a point on the upper edge of the view at the target's distance.
    const float distance = Vec3(0, 230, -800).Distance(Vec3(0, 50, 0));
    // Despite its name, this is the unit vector from the target back towards the eye, about (0,
    // 0.22, -0.976).
    const Vec3 up = (Vec3(0, 230, -800) - Vec3(0, 50, 0)).Normalized();
    // Crossing the x axis with that vector gives about (0, 0.976, 0.22): at right angles to the
    // line of sight and pointing up in the picture.
    const Vec3 edgeDirection = kovolib::Vec3Cross(Vec3(1, 0, 0), up).Normalized();
    // Half the view angle is 20 degrees, so the edge lies 820 * tan(20 degrees), about 298.5
    // units, from the target.
    const Vec3 edge = Vec3(0, 50, 0) + edgeDirection * (distance * std::tan(0.6981317f / 2.0f));
    EXPECT_NEAR(std::abs(kovolib::Vec3TransformCoord(edge, viewProjection).y), 1.0f, 1e-4f);
}

class CameraOnDevice : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        Start({});
        kovolib::EffectPlayer::Instance().Initialize(nullptr);
    }
    void TearDown() override {
        // The effect player goes before the device, the reverse of the order in SetUp.
        kovolib::EffectPlayer::Instance().Shutdown();
        RenderFixture::TearDown();
    }
};

TEST_F(CameraOnDevice, InitHandsTheMatricesToTheDeviceAndTheEffectManager) {
    palvo::CameraBase camera;
    camera.Init();
    // The matrices are compared exactly, without a tolerance, because the device must hold the
    // camera's own values.
    EXPECT_EQ(*device_.GetView3DMatrix(), camera.GetView());
    EXPECT_EQ(*device_.GetProjectionMatrix(), camera.GetProjection());
    EXPECT_EQ(*device_.GetOrthoMatrix(), camera.GetOrtho());
    EXPECT_EQ(*device_.GetViewProjection(), kovolib::MatrixMultiply(camera.GetView(), camera.GetProjection()));
    EXPECT_EQ(*device_.GetScreenViewProjection(), camera.GetScreenViewProjection());
    EXPECT_EQ(renderer().GetEyePosition()->y, 230.0f);
    // The direction is eye minus target, (0, 230, -800) - (0, 50, 0), and is not normalized.
    EXPECT_EQ(renderer().GetEyeDirection(), Vec3(0.0f, 180.0f, -800.0f));
    kovolib::BMManager* effects = kovolib::EffectPlayer::Instance().GetManager();
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->GetView(), camera.GetView());
}

TEST(SimpleCameras, KeepTheStandardCameraForTheirWholeLife) {
    // The reference camera is initialised once and never updated, so any drift in the others shows
    // up against it.
    palvo::CameraBase standard;
    standard.Init();
    palvo::title::TitleCamera title;
    palvo::skate::TitleCamera skate;
    palvo::ending::EndingCamera ending;
    // The casts give the list a single element type, without which the loop could not deduce one
    // from three different pointer types.
    for (palvo::CameraBase* camera : {static_cast<palvo::CameraBase*>(&title), static_cast<palvo::CameraBase*>(&skate),
                                      static_cast<palvo::CameraBase*>(&ending)}) {
        camera->Init();
        // A hundred rounds let even a tiny change per update add up before the exact comparisons.
        for (int i = 0; i < 100; ++i) {
            camera->Update();
            camera->PreDraw();
        }
        EXPECT_EQ(camera->GetKind(), palvo::kKindCamera);
        EXPECT_EQ(camera->GetUpdateKey(), palvo::kUpdateKeyCamera);
        EXPECT_EQ(camera->GetView(), standard.GetView());
        EXPECT_EQ(camera->GetProjection(), standard.GetProjection());
        EXPECT_EQ(camera->GetEye(), standard.GetEye());
    }
}

}  // namespace
