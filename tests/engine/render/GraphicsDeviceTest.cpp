// The graphics device wrapper: set-up, its fixed matrices, and drawing through them, offscreen.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "engine/app/GameWindow.h"
#include "engine/base/SystemLog.h"
#include "engine/render/GraphicsDevice.h"
#include "tests/stage/Stage.h"

using namespace kovolib;

namespace {

// Opens the window but leaves the device to each test, which calls Initialize itself. The two
// references point into stage_, so stage_ must stay declared before them.
class GraphicsDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(stage_.OpenWindow("title", &error)) << error;
        // The log is dropped after the window has opened, so that the text of the device set-up
        // starts at position 0, where the first test looks for it.
        SystemLog::Release();
    }
    void TearDown() override { stage_.Close(); }
    stage::Stage stage_;
    GameWindowEx& window_ = stage_.window();
    GraphicsDevice& device_ = stage_.device();
};

void ExpectNear(const Vec3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    EXPECT_NEAR(v.z, z, 1e-4f);
}

TEST_F(GraphicsDeviceTest, SetUpGivesTheBackBufferViewportAndScreenMatrix) {
    // Size index 1 stands for 800 x 600.
    ASSERT_TRUE(device_.Initialize(window_.GetHandle(), 1));
    EXPECT_EQ(device_.GetPresentParameters().backBufferWidth, 800);
    EXPECT_EQ(device_.GetPresentParameters().backBufferHeight, 600);
    EXPECT_EQ(device_.GetDevice()->BackBuffer()->width(), 800);
    const platform::Viewport v = device_.GetDevice()->GetViewport();
    EXPECT_EQ(v.width, 800);
    EXPECT_EQ(v.height, 600);
    EXPECT_EQ(v.maxZ, 1.0f);
    // Takes -1..1 coordinates to pixels for row vectors: x becomes 400x + 400 and y becomes -300y
    // + 300, so (1, 1) lands on the top-right corner (800, 0). Depth passes through unchanged.
    const Matrix& s = *device_.GetScreenMatrix();
    EXPECT_EQ(s.m[0][0], 400.0f);
    EXPECT_EQ(s.m[1][1], -300.0f);
    EXPECT_EQ(s.m[2][2], 1.0f);
    EXPECT_EQ(s.m[3][0], 400.0f);
    EXPECT_EQ(s.m[3][1], 300.0f);
    EXPECT_EQ(s.m[3][2], 0.0f);
    EXPECT_EQ(device_.GetClearColor(), 0xFF0000FFu);
    EXPECT_FALSE(device_.IsMultisampleAvailable());
    EXPECT_FALSE(device_.IsDeviceLost());
    EXPECT_TRUE(device_.CheckDevice());
    const std::string log = SystemLog::Instance().Text();
    // A result of 0 means the log begins with these lines; the closing line below may stand
    // anywhere.
    EXPECT_EQ(log.find("\n=== Direct3D Initialize ===\nDirect3DCreate9 ok\nGetAdapterDisplayMode ok\n"), 0u);
    EXPECT_NE(log.find("--- Initialize ok ---\n\n"), std::string::npos);
}

TEST_F(GraphicsDeviceTest, MatricesAgainstHandComputedValues) {
    ASSERT_TRUE(device_.Initialize(window_.GetHandle(), 1));
    // The 2D camera: the origin lands on pixel (400, 300); x grows to the right and y upwards.
    auto toPixel = [&](const Vec3& p) {
        // Two steps: the 2D camera gives -1..1 coordinates, then the screen matrix gives pixels.
        // For y = 100 that is 100 / 300 = 1/3, then -300 / 3 + 300 = 200.
        return Vec3TransformCoord(Vec3TransformCoord(p, *device_.GetViewProjection2D()), *device_.GetScreenMatrix());
    };
    // The depth is linear here: the origin lies 500 in front of the camera, and the range 1..800
    // makes that (500 - 1) / (800 - 1).
    ExpectNear(toPixel(Vec3(0, 0, 0)), 400.0f, 300.0f, 499.0f / 799.0f);
    ExpectNear(toPixel(Vec3(100, 100, 0)), 500.0f, 200.0f, 499.0f / 799.0f);
    ExpectNear(toPixel(Vec3(-400, -300, 0)), 0.0f, 600.0f, 499.0f / 799.0f);
    // The camera 500 units in front of the origin, the perspective of 45 degrees at an aspect of 4:3, depth
    // 1..800 to 0..1.
    const float yScale = 1.0f / std::tan(45.0f * 0.017453292f / 2.0f);  // 2.4142137
    // The perspective depth is divided by the distance of 500, which gives about 0.99925 where the
    // linear 2D depth gives about 0.6245.
    ExpectNear(Vec3TransformCoord(Vec3(0, 0, 0), *device_.GetViewProjection()), 0.0f, 0.0f,
               (500.0f * 800.0f / 799.0f - 800.0f / 799.0f) / 500.0f);
    ExpectNear(Vec3TransformCoord(Vec3(100, 50, 0), *device_.GetViewProjection()),
               100.0f * yScale / (4.0f / 3.0f) / 500.0f, 50.0f * yScale / 500.0f,
               (500.0f * 800.0f / 799.0f - 800.0f / 799.0f) / 500.0f);
    // The result stays in -1..1 rather than pixels, and without perspective: 100 / 400 = 0.25. The
    // point is 299 + 500 = 799 from the camera, so its depth is (799 - 1) / 799.
    ExpectNear(Vec3TransformCoord(Vec3(100, 0, 299), *device_.GetScreenViewProjection()), 0.25f, 0.0f, 798.0f / 799.0f);
    EXPECT_EQ(*device_.GetView2DMatrix(), *device_.GetView3DMatrix());
    EXPECT_EQ(*device_.GetProjection2DMatrix(), *device_.GetOrthoMatrix());
    // BeginFrame recomputes the products from what the cameras set.
    device_.SetViewMatrix(Matrix::Identity());
    device_.BeginFrame();
    EXPECT_EQ(*device_.GetViewProjection(), *device_.GetProjectionMatrix());
    EXPECT_NE(*device_.GetViewProjection2D(), *device_.GetOrthoMatrix());  // the 2D product never changes
}

TEST_F(GraphicsDeviceTest, AQuadDrawnThroughThe2DCameraLandsWhereTheMatricesSay) {
    ASSERT_TRUE(device_.Initialize(window_.GetHandle(), 1));
    platform::RenderDevice* d = device_.GetDevice();
    device_.BeginFrame();  // clears to the set-up colour, blue
    uint32_t pixel = 0;
    ASSERT_TRUE(d->ReadPixels(d->BackBuffer(), 10, 10, 1, 1, &pixel));
    EXPECT_EQ(pixel, 0xFF0000FFu);
    device_.Reset();  // the standing state: blending on, depth off, stage 0 from the texture
    // Must follow Reset, which makes stage 0 take the texture. No texture is set here; the second
    // argument gives the red of the vertices.
    d->SetTextureStageState(0, platform::TSS::ColorOp, platform::TOP::SelectArg2);
    // The whole 2D view-projection goes in as the world transform, so the corners below are given
    // in 2D units. The square 0..100 should cover columns 400..499 and rows 200..299, since y
    // grows upwards.
    d->SetTransform(platform::RenderDevice::TransformType::World, &device_.GetViewProjection2D()->m[0][0]);
    struct V {
        float x, y, z;
        uint32_t c;
        float u, v;
    } quad[4] = {{0, 100, 0, 0xFFFF0000, 0, 0}, {100, 100, 0, 0xFFFF0000, 1, 0},
                 {0, 0, 0, 0xFFFF0000, 0, 1},   {100, 0, 0, 0xFFFF0000, 1, 1}};
    d->SetFVF(platform::kFvfXyzDiffuseTex1);
    ASSERT_TRUE(d->DrawPrimitiveUP(platform::PrimitiveType::TriangleStrip, 2, quad, sizeof(V)));
    // The first three points lie inside, two of them one pixel in from opposite corners. The last
    // three lie below, left of and above the square and must keep the blue of BeginFrame.
    for (auto [x, y, expected] : {std::tuple{450, 250, 0xFFFF0000u}, {401, 201, 0xFFFF0000u}, {499, 299, 0xFFFF0000u},
                                  {450, 350, 0xFF0000FFu}, {350, 250, 0xFF0000FFu}, {450, 150, 0xFF0000FFu}}) {
        ASSERT_TRUE(d->ReadPixels(d->BackBuffer(), x, y, 1, 1, &pixel));
        EXPECT_EQ(pixel, expected) << x << "," << y;
    }
    device_.Present();
}

TEST_F(GraphicsDeviceTest, BadSizeIndexFailsCleanlyAndReleaseIsSafeTwice) {
    for (int index : {5, -1}) {
        GraphicsDevice bad;
        EXPECT_FALSE(bad.Initialize(window_.GetHandle(), index));
        EXPECT_EQ(bad.GetDevice(), nullptr);
        // With no device after the failed set-up, a frame, a present and two releases must all
        // pass without effect.
        bad.BeginFrame();
        bad.Present();
        bad.Release();
        bad.Release();
    }
    EXPECT_NE(SystemLog::Instance().Text().find("###Error::GraphicsDevice::Initialize size index 5"),
              std::string::npos);
    GraphicsDevice none;
    // The size index is valid here, so it is the null window that makes the set-up fail.
    EXPECT_FALSE(none.Initialize(nullptr, 1));
    ASSERT_TRUE(device_.Initialize(window_.GetHandle(), 1));
    // Set up again: the new device is the one that draws.
    ASSERT_TRUE(device_.Initialize(window_.GetHandle(), 1));
    device_.BeginFrame();
    uint32_t pixel = 0;
    EXPECT_TRUE(device_.GetDevice()->ReadPixels(device_.GetDevice()->BackBuffer(), 0, 0, 1, 1, &pixel));
    EXPECT_EQ(pixel, 0xFF0000FFu);
    // The double release is repeated on a device that was really set up; the objects above never
    // had one.
    device_.Release();
    device_.Release();
    EXPECT_EQ(device_.GetDevice(), nullptr);
}

TEST_F(GraphicsDeviceTest, DrawingGoesOnAcrossFullScreenSwitches) {
    ASSERT_TRUE(device_.Initialize(window_.GetHandle(), 1));
    window_.GetHandle()->Show();
    // Fetched once and used in both rounds: the switches and Reset must keep the same device
    // object.
    platform::RenderDevice* d = device_.GetDevice();
    for (bool full : {true, false}) {
        window_.SetFullScreen(full);
        device_.Reset();
        EXPECT_EQ(d->GetRenderState(platform::RS::AlphaBlendEnable), 1u);
        // Each round clears to its own colour, green in full screen and red in the window, and
        // neither is the set-up blue. A pixel left from an earlier frame would not match.
        device_.SetClearColor(full ? 0xFF00FF00 : 0xFFFF0000);
        device_.BeginFrame();
        uint32_t pixel = 0;
        ASSERT_TRUE(d->ReadPixels(d->BackBuffer(), 400, 300, 1, 1, &pixel));
        EXPECT_EQ(pixel, device_.GetClearColor());
        device_.Present();
        EXPECT_EQ(d->TakeGlError(), 0u);
    }
}

}  // namespace
