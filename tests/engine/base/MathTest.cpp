/*
 * Pins the numeric contracts of the vector, rectangle, circle, matrix and Bezier helpers with
 * small cases worked out by hand. Checks that go through a perspective, a rotation or an inverse
 * allow for rounding, while many simpler results must match exactly. The matrix cases use row
 * vectors, so a product applies its left factor first. The curve cases depend on how many Advance
 * calls come before a check, because the curve carries its position and last delta from step to
 * step.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/base/Bezier.h"
#include "engine/base/Constants.h"
#include "engine/base/Math.h"

using namespace kovolib;

TEST(Math, ZeroVectorsStayZeroAndAnglesCoverTheCircle) {
    Vec3 z;
    z.Normalize();
    EXPECT_EQ(z, Vec3());
    EXPECT_EQ(Vec3().Normalized(), Vec3());
    Vec2 z2;
    z2.Normalize();
    EXPECT_EQ(z2, Vec2());
    EXPECT_EQ(Vec2().Normalized(), Vec2());

    // Angles grow from +x through +y over a full turn, so (0, -1) gives 2π less a quarter turn,
    // 3π/2, and not a negative angle. The zero vector has no direction but must still give a
    // quarter turn rather than NaN.
    EXPECT_EQ(Vec2(1, 0).Angle(), 0.0f);
    EXPECT_EQ(Vec2(0, 1).Angle(), Acos(0.0f));
    EXPECT_EQ(Vec2(0, 0).Angle(), Acos(0.0f));
    EXPECT_EQ(Vec2(-1, 0).Angle(), Acos(-1.0f));
    EXPECT_EQ(Vec2(0, -1).Angle(), 6.2831855f - Acos(0.0f));

    // The half-size is inclusive: an x offset of exactly 1 is inside, 1.01 is outside.
    EXPECT_TRUE(Vec3(1, 2, 3).IsInCube(Vec3(0, 2, 3), 1.0f));
    EXPECT_FALSE(Vec3(1.01f, 2, 3).IsInCube(Vec3(0, 2, 3), 1.0f));
    // With the bounds crossed, low 10 above high 0, the second argument wins.
    EXPECT_EQ(Clamp(5, 10, 0), 10.0f);
    EXPECT_EQ(ClampInt(5, 10, 0), 10);
    EXPECT_EQ(PI2, 6.2831855f);
}

TEST(Math, RectOverlapTable) {
    const Rect b(0, 30, 20, 0);  // left, top, right, bottom
    struct Case {
        const char* what;
        Rect a;
        bool overlap;
        Vec2 push;  // starts at (99, 99): untouched axes keep it
    } cases[] = {
        {"shares the top edge", Rect(0, 50, 20, 30), false, {99, 99}},
        {"shares the left edge", Rect(-20, 30, 0, 0), false, {99, 99}},
        {"rests 3 deep on top", Rect(5, 47, 15, 27), true, {99, 3}},
        {"too deep on either side", Rect(5, 38, 15, 18), true, {99, 99}},
        {"reaches in from below", Rect(5, 4, 15, -16), true, {99, -4}},
        {"5 into the left edge", Rect(-15, 20, 5, 10), true, {-5, 99}},
        {"5 into the right edge", Rect(15, 20, 35, 10), true, {5, 99}},
    };
    // The push is the shift that moves a out of b on one axis. With a's bottom at 27 under b's top
    // at 30, y becomes 3; with a's right edge at 5 past b's left edge at 0, x becomes -5. The "too
    // deep" row is 12 in from the top and 38 from below, so no axis is written although the
    // overlap is still reported.
    for (const Case& c : cases) {
        Vec2 push(99, 99);
        EXPECT_EQ(RectOverlap(c.a, b, &push), c.overlap) << c.what;
        EXPECT_EQ(push, c.push) << c.what;
        // The push argument may be omitted, and the verdict must not depend on it.
        EXPECT_EQ(RectOverlap(c.a, b), c.overlap) << c.what;
    }
    // The x threshold follows b's width: 25 -> 10, 27.5 -> 11 capped to 10, 2 -> 0 (never pushes); a box
    // without end caps at 10 too.
    struct Width {
        float width;
        float depth;
        bool pushed;
    } widths[] = {{25, 9.5f, true},   {25, 10, false},   {27.5f, 9.5f, true},
                  {27.5f, 10.5f, false}, {2, 0.5f, false}, {std::numeric_limits<float>::infinity(), 9.5f, true}};
    for (const Width& w : widths) {
        // The moving box's right edge is w.depth and wide starts at x 0, so w.depth is exactly how
        // far it has come in from the left. For width 25 a depth of 9.5 pushes and 10 does not,
        // which makes the threshold exclusive.
        const Rect wide(0, 30, w.width, 0);
        Vec2 push(99, 99);
        ASSERT_TRUE(RectOverlap(Rect(w.depth - 30, 20, w.depth, 10), wide, &push));
        EXPECT_EQ(push.x != 99, w.pushed) << w.width << " " << w.depth;
    }
}

TEST(Math, CirclesTouchingOverlap) {
    // Distance 5 equals the radius sum 3 + 2 and still counts as overlap.
    EXPECT_TRUE(CircleOverlap(Vec2(0, 0), 3, Vec2(5, 0), 2));
    EXPECT_FALSE(CircleOverlap(Vec2(0, 0), 3, Vec2(5.01f, 0), 2));
}

TEST(Math, MatricesFollowTheLeftHandedRowVectorForms) {
    Matrix a = MatrixTranslation(1, 2, 3);
    const Matrix s = MatrixScaling(2, 2, 2);
    const Matrix expected = MatrixMultiply(a, s);
    MatrixMultiply(&a, a, s);  // into an operand
    EXPECT_EQ(a, expected);
    // Translation comes first: (1, 1, 1) moves to (2, 3, 4) and then doubles. The opposite order
    // would give (3, 4, 5).
    EXPECT_EQ(Vec3TransformCoord(Vec3(1, 1, 1), a), Vec3(4, 6, 8));

    // Looking down +z from the origin is the identity view.
    EXPECT_EQ(MatrixLookAtLH(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0)), Matrix::Identity());
    const Matrix view = MatrixLookAtLH(Vec3(0, 0, -10), Vec3(0, 0, 0), Vec3(0, 1, 0));
    EXPECT_EQ(Vec3TransformCoord(Vec3(0, 0, 0), view), Vec3(0, 0, 10));

    // Perspective maps the near plane to z 0 and the far plane to z 1.
    const Matrix proj = MatrixPerspectiveFovLH(PI / 4, 800.0f / 600.0f, 1.0f, 100.0f);
    EXPECT_NEAR(Vec3TransformCoord(Vec3(0, 0, 1), proj).z, 0.0f, 1e-6f);
    EXPECT_NEAR(Vec3TransformCoord(Vec3(0, 0, 100), proj).z, 1.0f, 1e-6f);

    // The 2D screen projection: the centre of an 800 x 600 screen is clip (0, 0), y up.
    const Matrix ortho = MatrixOrthoLH(800, 600, 0, 1);
    // A width of 800 puts x 400 at clip 1, and a height of 600 does the same for y 300. In the
    // off-centre form the origin is a corner, so the same point is the middle of the screen.
    EXPECT_EQ(Vec3TransformCoord(Vec3(400, 300, 0), ortho), Vec3(1, 1, 0));
    EXPECT_EQ(Vec3TransformCoord(Vec3(400, 300, 0), MatrixOrthoOffCenterLH(0, 800, 0, 600, 0, 1)), Vec3(0, 0, 0));

    const Matrix rz = MatrixRotationZ(PI / 2);
    const Vec3 r = Vec3TransformNormal(Vec3(1, 0, 0), rz);
    EXPECT_NEAR(r.x, 0.0f, 1e-6f);
    EXPECT_NEAR(r.y, 1.0f, 1e-6f);

    Matrix inv;
    const Matrix m = MatrixMultiply(MatrixRotationYawPitchRoll(0.3f, 0.2f, 0.1f), MatrixTranslation(5, -2, 7));
    ASSERT_TRUE(MatrixInverse(&inv, m));
    const Matrix id = MatrixMultiply(m, inv);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(id.m[i][j], i == j ? 1.0f : 0.0f, 1e-5f);
    // A matrix without an inverse is signalled by the return value, so callers have to test it.
    EXPECT_FALSE(MatrixInverse(&inv, Matrix()));
}

TEST(Bezier, StepsReachTheEndThenFinishWithoutMoving) {
    BezierCurve curve;
    const Vec3 start(10, 20, 0);
    curve.AddPoint(start);
    curve.AddPoint(start.Plus(Vec3(50, 100, 0)));
    curve.AddPoint(start.Plus(Vec3(100, 0, 0)));
    curve.SetDuration(20);
    curve.Advance(1);
    // One step of 20 puts t at 0.05, where x is 10 + 100 * 0.05 = 15, and the delta's x is 15 as
    // well.
    EXPECT_NEAR(curve.GetDirection().x, curve.GetPoint().x, 1e-6f);  // first delta is measured from (0, 0, 0)
    float highest = 0;
    for (int i = 2; i <= 20; ++i) {
        curve.Advance(1);
        highest = std::max(highest, curve.GetPoint().y);
        // At t = 0.5 the weights are 1/4, 1/2 and 1/4, so y is 5 + 60 + 5 = 70, which is start.y +
        // 50.
        if (i == 10) {
            EXPECT_FLOAT_EQ(curve.GetPoint().y, start.y + 50);  // symmetric arc: apex at t = 0.5
        }
    }
    // The twentieth step lands on the end point but does not finish the curve. That takes one more
    // Advance, which leaves both the point and the last delta as they were.
    EXPECT_FALSE(curve.IsFinished());
    EXPECT_EQ(curve.GetPoint(), start.Plus(Vec3(100, 0, 0)));
    EXPECT_FLOAT_EQ(highest, start.y + 50);
    const Vec3 delta = curve.GetDirection();
    curve.Advance(1);
    EXPECT_TRUE(curve.IsFinished());
    EXPECT_EQ(curve.GetPoint(), start.Plus(Vec3(100, 0, 0)));
    EXPECT_EQ(curve.GetDirection(), delta);
}

TEST(Bezier, DegenerateCurves) {
    BezierCurve single;
    single.AddPoint(Vec3(3, 4, 5));
    single.SetDuration(10);
    single.Advance(1);
    // The second step is what brings the direction to zero, since the first delta still runs from
    // the origin to the point.
    single.Advance(1);
    EXPECT_EQ(single.GetPoint(), Vec3(3, 4, 5));
    EXPECT_EQ(single.GetDirection(), Vec3());

    BezierCurve instant;
    instant.AddPoint(Vec3(1, 1, 1));
    instant.Advance(1);  // duration 0: finished at once
    EXPECT_TRUE(instant.IsFinished());

    BezierCurve empty;
    empty.SetDuration(5);
    empty.Advance(1);  // no control points: stays put
    EXPECT_EQ(empty.GetPoint(), Vec3());
    EXPECT_FALSE(empty.IsFinished());
}
