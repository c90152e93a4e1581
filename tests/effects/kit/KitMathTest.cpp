#include <gtest/gtest.h>

#include <cmath>

#include "effects/kit/KitMath.h"

namespace {

using kovolib::Vec3;

// The runtime's default camera is right-handed: it looks down its own -z axis, and clip z still runs
// from 0 at the near plane to 1 at the far plane.
TEST(KitMath, RightHandedCameraLooksDownMinusZWithClipDepthZeroToOne) {
    const Vec3 eye(0, 20, -20);
    const kovolib::Matrix view = effects::kit::MatrixLookAtRH(eye, {0, 0, 0}, {0, 1, 0});
    const Vec3 atEye = kovolib::Vec3TransformCoord(eye, view);
    EXPECT_NEAR(atEye.Length(), 0, 1e-4);
    const Vec3 target = kovolib::Vec3TransformCoord({0, 0, 0}, view);
    EXPECT_NEAR(target.x, 0, 1e-4);
    EXPECT_NEAR(target.y, 0, 1e-4);
    EXPECT_NEAR(target.z, -eye.Length(), 1e-3);
    const Vec3 right = kovolib::Vec3TransformCoord({1, 0, 0}, view);
    EXPECT_LT(right.x, 0) << "seen from (0, 20, -20) toward the origin, +x lies to the left in a right-handed view";

    const kovolib::Matrix proj =
        effects::kit::MatrixPerspectiveFovRH(40.0f * 3.14159265f / 180.0f, 4.0f / 3.0f, 0.1f, 1000);
    EXPECT_NEAR(kovolib::Vec3TransformCoord({0, 0, -0.1f}, proj).z, 0, 1e-5);
    EXPECT_NEAR(kovolib::Vec3TransformCoord({0, 0, -1000}, proj).z, 1, 1e-5);
    const Vec3 edge = kovolib::Vec3TransformCoord({0, std::tan(20.0f * 3.14159265f / 180.0f) * 10, -10}, proj);
    EXPECT_NEAR(edge.y, 1, 1e-5) << "the top of the field of view maps to the top of the screen";
}

}  // namespace
