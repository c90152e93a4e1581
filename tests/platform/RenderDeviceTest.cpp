// The graphics device, drawn offscreen and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/RenderDevice.h"
#include "platform/Window.h"

using namespace platform;

namespace {

struct ScreenVertex {  // 324: x, y, z, rhw, colour, u, v
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};

struct WorldVertex {  // 322: x, y, z, colour, u, v
    float x, y, z;
    uint32_t colour;
    float u, v;
};

std::string Hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", v);
    return text;
}

int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

// Each channel within tolerance.
::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 2) {
    for (int shift : {24, 16, 8, 0})
        if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > tolerance)
            return ::testing::AssertionFailure() << Hex(actual) << " is not near " << Hex(expected);
    return ::testing::AssertionSuccess();
}

class RenderDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(AcquireVideo(&error)) << error;
        window_ = Window::Create("device test", 800, 600, true, &error);
        ASSERT_TRUE(window_) << error;
        device_ = RenderDevice::Create(window_.get(), 800, 600, RenderDevice::Renderer::Any, &error);
        ASSERT_TRUE(device_) << error;
    }
    void TearDown() override {
        if (device_) {
            EXPECT_EQ(device_->TakeGlError(), 0u);
        }
        device_.reset();
        window_.reset();
        ReleaseVideo();
    }

    // A screen rectangle in target pixels, with a colour and the whole texture.
    void DrawRect(float left, float top, float right, float bottom, uint32_t colour) {
        const ScreenVertex v[4] = {{left, top, 0.5f, 1.0f, colour, 0.0f, 0.0f},
                                   {right, top, 0.5f, 1.0f, colour, 1.0f, 0.0f},
                                   {left, bottom, 0.5f, 1.0f, colour, 0.0f, 1.0f},
                                   {right, bottom, 0.5f, 1.0f, colour, 1.0f, 1.0f}};
        device_->SetFVF(kFvfXyzRhwDiffuseTex1);
        ASSERT_TRUE(device_->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v, sizeof(ScreenVertex)));
    }

    uint32_t Pixel(Texture* t, int x, int y) {
        uint32_t p = 0;
        EXPECT_TRUE(device_->ReadPixels(t, x, y, 1, 1, &p));
        return p;
    }
    uint32_t BackPixel(int x, int y) { return Pixel(device_->BackBuffer(), x, y); }

    std::unique_ptr<Texture> SolidTexture(uint32_t argb, int size = 4) {
        auto t = device_->CreateTexture(size, size, TextureFormat::A8R8G8B8, false);
        std::vector<uint32_t> pixels(static_cast<size_t>(size * size), argb);
        EXPECT_TRUE(t->Update(0, 0, size, size, pixels.data(), size * 4));
        return t;
    }

    std::unique_ptr<Window> window_;
    std::unique_ptr<RenderDevice> device_;
};

TEST(VertexFormats, SizesOfTheLayouts) {
    EXPECT_EQ(VertexSize(kFvfXyzDiffuseTex1), 24u);
    EXPECT_EQ(kFvfXyzDiffuseTex1, 322u);
    EXPECT_EQ(VertexSize(kFvfXyzRhwDiffuseTex1), 28u);
    EXPECT_EQ(kFvfXyzRhwDiffuseTex1, 324u);
    EXPECT_EQ(VertexSize(kFvfXyzNormalDiffuseTex1), 36u);
    EXPECT_EQ(kFvfXyzNormalDiffuseTex1, 338u);
    EXPECT_EQ(VertexSize(kFvfXyzTex1), 20u);
    EXPECT_EQ(VertexSize(kFvfXyzNormalTex1), 32u);
    EXPECT_EQ(VertexSize(kFvfDiffuse), 0u);              // no position
    EXPECT_EQ(VertexSize(kFvfXyz | kFvfXyzRhw), 0u);     // two positions
    EXPECT_EQ(VertexSize(kFvfXyz | 0x200), 0u);          // a second texture pair is not supported
}

TEST(PresentPlacement, TheLargestPictureThatFitsCentredAndWhetherItCoversTheWindow) {
    const struct {
        int windowWidth, windowHeight;
        PresentPlacement expected;
    } cases[] = {
        {800, 600, {0, 0, 800, 600, true}},
        {1024, 768, {0, 0, 1024, 768, true}},     // scaled up in both directions alike
        {1000, 600, {100, 0, 800, 600, false}},   // bars left and right
        {800, 700, {0, 50, 800, 600, false}},     // bars above and below
        {801, 600, {0, 0, 800, 600, false}},      // one column of the window left to clear
        {400, 400, {0, 50, 400, 300, false}},
        {0, 600, {0, 0, 0, 0, false}},
    };
    for (const auto& c : cases) {
        const PresentPlacement at = PlacePresent(c.windowWidth, c.windowHeight, 800, 600);
        EXPECT_EQ((std::array<int, 4>{at.x, at.y, at.width, at.height}),
                  (std::array<int, 4>{c.expected.x, c.expected.y, c.expected.width, c.expected.height}))
            << c.windowWidth << " x " << c.windowHeight;
        EXPECT_EQ(at.coversWindow, c.expected.coversWindow) << c.windowWidth << " x " << c.windowHeight;
    }
}

TEST_F(RenderDeviceTest, ClearFillsTheViewportAndReadsBack) {
    EXPECT_EQ(device_->BackBuffer()->width(), 800);
    EXPECT_EQ(device_->BackBuffer()->height(), 600);
    device_->Clear(kClearTarget | kClearZBuffer, 0xFF0000FF, 1.0f, 0);
    EXPECT_EQ(BackPixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(BackPixel(799, 599), 0xFF0000FFu);
    // A smaller viewport limits the clear.
    device_->SetViewport(Viewport{100, 50, 10, 10, 0.0f, 1.0f});
    device_->Clear(kClearTarget, 0x80FF0000, 1.0f, 0);
    EXPECT_EQ(BackPixel(100, 50), 0x80FF0000u);
    EXPECT_EQ(BackPixel(109, 59), 0x80FF0000u);
    EXPECT_EQ(BackPixel(110, 59), 0xFF0000FFu);
    EXPECT_EQ(BackPixel(99, 50), 0xFF0000FFu);
    device_->Present();
}

TEST_F(RenderDeviceTest, ColourOperationsCombineTextureAndVertexColour) {
    const uint32_t tex = 0xC0806040, diffuse = 0x80A04020;
    auto texture = SolidTexture(tex);
    device_->SetTexture(0, texture.get());
    device_->SetRenderState(RS::ZEnable, 0);
    device_->SetRenderState(RS::CullMode, Cull::None);
    auto mix = [](uint32_t a, uint32_t b, auto f) {
        uint32_t out = 0;
        for (int shift : {24, 16, 8, 0}) {
            const double v = f(Channel(a, shift) / 255.0, Channel(b, shift) / 255.0);
            out |= static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)) << shift;
        }
        return out;
    };
    struct Case {
        uint32_t op;
        uint32_t expected;
    } cases[] = {
        {TOP::SelectArg1, tex},
        {TOP::SelectArg2, diffuse},
        {TOP::Modulate, mix(tex, diffuse, [](double a, double b) { return a * b; })},
        {TOP::Modulate2x, mix(tex, diffuse, [](double a, double b) { return a * b * 2; })},
        {TOP::Add, mix(tex, diffuse, [](double a, double b) { return a + b; })},
        {TOP::Subtract, mix(tex, diffuse, [](double a, double b) { return a - b; })},
        {TOP::AddSigned, mix(tex, diffuse, [](double a, double b) { return a + b - 0.5; })},
    };
    for (const Case& c : cases) {
        // Colour and alpha through the same operation, blending and alpha test off: the pixel is the result.
        device_->SetTextureStageState(0, TSS::ColorOp, c.op);
        device_->SetTextureStageState(0, TSS::ColorArg1, TA::Texture);
        device_->SetTextureStageState(0, TSS::ColorArg2, TA::Diffuse);
        device_->SetTextureStageState(0, TSS::AlphaOp, c.op);
        device_->SetTextureStageState(0, TSS::AlphaArg1, TA::Texture);
        device_->SetTextureStageState(0, TSS::AlphaArg2, TA::Diffuse);
        device_->Clear(kClearTarget, 0, 1.0f, 0);
        DrawRect(100, 100, 300, 300, diffuse);
        EXPECT_TRUE(Near(BackPixel(200, 200), c.expected)) << "operation " << c.op;
        EXPECT_EQ(BackPixel(50, 50), 0u);
    }
    // Stage 0 disabled: the vertex colour alone. No texture: the texture reads opaque white.
    device_->SetTextureStageState(0, TSS::ColorOp, TOP::Disable);
    DrawRect(100, 100, 300, 300, diffuse);
    EXPECT_TRUE(Near(BackPixel(200, 200), diffuse));
    device_->SetTextureStageState(0, TSS::ColorOp, TOP::Modulate);
    device_->SetTextureStageState(0, TSS::AlphaOp, TOP::Modulate);
    device_->SetTexture(0, nullptr);
    DrawRect(100, 100, 300, 300, diffuse);
    EXPECT_TRUE(Near(BackPixel(200, 200), diffuse));
    // The texture factor as an argument.
    device_->SetRenderState(RS::TextureFactor, 0xFF00FF00);
    device_->SetTextureStageState(0, TSS::ColorOp, TOP::SelectArg1);
    device_->SetTextureStageState(0, TSS::ColorArg1, TA::TFactor);
    device_->SetTextureStageState(0, TSS::AlphaOp, TOP::SelectArg1);
    device_->SetTextureStageState(0, TSS::AlphaArg1, TA::TFactor);
    DrawRect(100, 100, 300, 300, diffuse);
    EXPECT_TRUE(Near(BackPixel(200, 200), 0xFF00FF00));
}

TEST_F(RenderDeviceTest, BlendModesAndSeparateAlpha) {
    device_->ApplyStandingState();
    device_->SetRenderState(RS::AlphaTestEnable, 0);
    device_->SetTextureStageState(0, TSS::ColorOp, TOP::SelectArg2);
    device_->SetTextureStageState(0, TSS::AlphaOp, TOP::SelectArg2);
    const uint32_t dest = 0xFF204060, src = 0x80C08040;
    auto blend = [](uint32_t s, uint32_t d, auto srcFactor, auto destFactor) {
        uint32_t out = 0;
        const double sa = Channel(s, 24) / 255.0;
        for (int shift : {24, 16, 8, 0}) {
            const double sc = Channel(s, shift) / 255.0, dc = Channel(d, shift) / 255.0;
            const double v = sc * srcFactor(sc, sa) + dc * destFactor(sc, sa);
            out |= static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)) << shift;
        }
        return out;
    };
    auto one = [](double, double) { return 1.0; };
    auto zero = [](double, double) { return 0.0; };
    auto srcAlpha = [](double, double a) { return a; };
    auto invSrcAlpha = [](double, double a) { return 1.0 - a; };
    auto srcColour = [](double c, double) { return c; };
    auto invSrcColour = [](double c, double) { return 1.0 - c; };
    struct Case {
        uint32_t srcBlend, destBlend;
        uint32_t expected;
    } cases[] = {
        {Blend::SrcAlpha, Blend::InvSrcAlpha, blend(src, dest, srcAlpha, invSrcAlpha)},
        {Blend::One, Blend::One, blend(src, dest, one, one)},
        {Blend::SrcAlpha, Blend::One, blend(src, dest, srcAlpha, one)},
        {Blend::Zero, Blend::InvSrcColor, blend(src, dest, zero, invSrcColour)},
        {Blend::Zero, Blend::SrcColor, blend(src, dest, zero, srcColour)},
    };
    for (const Case& c : cases) {
        device_->SetRenderState(RS::AlphaBlendEnable, 1);
        device_->SetRenderState(RS::SrcBlend, c.srcBlend);
        device_->SetRenderState(RS::DestBlend, c.destBlend);
        device_->Clear(kClearTarget, dest, 1.0f, 0);
        DrawRect(0, 0, 800, 600, src);
        EXPECT_TRUE(Near(BackPixel(400, 300), c.expected)) << c.srcBlend << "/" << c.destBlend;
    }
    // Separate alpha factors (one, inverse source alpha) change only the alpha channel.
    device_->SetRenderState(RS::SrcBlend, Blend::SrcAlpha);
    device_->SetRenderState(RS::DestBlend, Blend::InvSrcAlpha);
    device_->SetRenderState(RS::SeparateAlphaBlendEnable, 1);
    device_->SetRenderState(RS::SrcBlendAlpha, Blend::One);
    device_->SetRenderState(RS::DestBlendAlpha, Blend::InvSrcAlpha);
    device_->Clear(kClearTarget, 0x40204060, 1.0f, 0);
    DrawRect(0, 0, 800, 600, src);
    const uint32_t colour = blend(src, 0x40204060, srcAlpha, invSrcAlpha) & 0x00FFFFFF;
    const uint32_t alpha = blend(src, 0x40204060, one, invSrcAlpha) & 0xFF000000;
    EXPECT_TRUE(Near(BackPixel(400, 300), colour | alpha));
    // Blending off: the source replaces the target.
    device_->SetRenderState(RS::AlphaBlendEnable, 0);
    DrawRect(0, 0, 800, 600, src);
    EXPECT_TRUE(Near(BackPixel(400, 300), src));
}

TEST_F(RenderDeviceTest, AlphaTestDropsPixelsInTheShader) {
    device_->ApplyStandingState();  // alpha test on, greater-or-equal 1
    device_->SetTextureStageState(0, TSS::ColorOp, TOP::SelectArg2);
    device_->SetTextureStageState(0, TSS::AlphaOp, TOP::SelectArg2);
    device_->SetRenderState(RS::AlphaBlendEnable, 0);
    device_->Clear(kClearTarget, 0xFF0000FF, 1.0f, 0);
    DrawRect(0, 0, 400, 600, 0x00FF0000);  // alpha 0: dropped
    DrawRect(400, 0, 800, 600, 0x01FF0000);  // alpha 1: kept
    EXPECT_EQ(BackPixel(200, 300), 0xFF0000FFu);
    EXPECT_EQ(BackPixel(600, 300), 0x01FF0000u);
    device_->SetRenderState(RS::AlphaFunc, Cmp::LessEqual);
    device_->SetRenderState(RS::AlphaRef, 0x80);
    DrawRect(0, 0, 400, 600, 0x81FFFFFF);  // above the reference: dropped
    DrawRect(400, 0, 800, 600, 0x80FFFFFF);
    EXPECT_EQ(BackPixel(200, 300), 0xFF0000FFu);
    EXPECT_EQ(BackPixel(600, 300), 0x80FFFFFFu);
}

// Each set of stage operations and alpha test draws through a program of its own: switching between sets must
// keep every set's texture factor and alpha reference as they are now, not as they were when the set last drew.
TEST_F(RenderDeviceTest, SwitchingOperationSetsKeepsTheFactorAndReferenceOfNow) {
    device_->SetRenderState(RS::ZEnable, 0);
    device_->SetRenderState(RS::CullMode, Cull::None);
    device_->SetRenderState(RS::AlphaBlendEnable, 0);
    enum Set { kFactor, kFactorTimesDiffuse, kDiffuseTested };
    auto use = [&](Set set) {
        const bool tested = set == kDiffuseTested;
        const uint32_t op = set == kFactor ? TOP::SelectArg1 : set == kFactorTimesDiffuse ? TOP::Modulate
                                                                                         : TOP::SelectArg2;
        for (TSS::Type t : {TSS::ColorOp, TSS::AlphaOp}) device_->SetTextureStageState(0, t, op);
        for (TSS::Type t : {TSS::ColorArg1, TSS::AlphaArg1}) device_->SetTextureStageState(0, t, TA::TFactor);
        for (TSS::Type t : {TSS::ColorArg2, TSS::AlphaArg2}) device_->SetTextureStageState(0, t, TA::Diffuse);
        device_->SetRenderState(RS::AlphaTestEnable, tested ? 1 : 0);
        device_->SetRenderState(RS::AlphaFunc, Cmp::GreaterEqual);
    };
    struct Step {
        Set set;
        uint32_t factor, reference, diffuse, expected;
    } steps[] = {
        {kFactor, 0xFF00FF00, 0x80, 0xFFFFFFFF, 0xFF00FF00},
        {kFactorTimesDiffuse, 0x80FF0000, 0x80, 0xFF808080, 0x80800000},
        {kFactor, 0x80FF0000, 0x80, 0xFFFFFFFF, 0x80FF0000},
        {kDiffuseTested, 0x80FF0000, 0x80, 0x7F0000FF, 0xFF112233},  // below the reference: dropped
        {kFactorTimesDiffuse, 0xFF0000FF, 0x80, 0xFFFFFFFF, 0xFF0000FF},
        {kDiffuseTested, 0xFF0000FF, 0x70, 0x7F0000FF, 0x7F0000FF},
        {kFactor, 0x4020A0C0, 0x70, 0xFFFFFFFF, 0x4020A0C0},
    };
    for (const Step& s : steps) {
        use(s.set);
        device_->SetRenderState(RS::TextureFactor, s.factor);
        device_->SetRenderState(RS::AlphaRef, s.reference);
        device_->Clear(kClearTarget, 0xFF112233, 1.0f, 0);
        DrawRect(100, 100, 300, 300, s.diffuse);
        EXPECT_TRUE(Near(BackPixel(200, 200), s.expected)) << "step " << (&s - steps);
    }
}

TEST_F(RenderDeviceTest, WorldTransformCullingAndDepth) {
    // Screen drawing as the game does it: an orthographic 800 x 600 projection with y up, origin in the centre.
    float ortho[16] = {2.0f / 800, 0, 0, 0, 0, 2.0f / 600, 0, 0, 0, 0, 1.0f / 1000, 0, 0, 0, 0, 1};
    device_->SetTransform(RenderDevice::TransformType::Projection, ortho);
    device_->SetTextureStageState(0, TSS::ColorOp, TOP::SelectArg2);
    device_->SetTextureStageState(0, TSS::AlphaOp, TOP::SelectArg2);
    device_->SetFVF(kFvfXyzDiffuseTex1);
    device_->Clear(kClearTarget | kClearZBuffer, 0xFF000000, 1.0f, 0);
    // Upper-right quadrant in world units (x right, y up) lands in the upper right of the picture.
    const WorldVertex quad[4] = {{0, 300, 10, 0xFFFF0000, 0, 0}, {400, 300, 10, 0xFFFF0000, 1, 0},
                                 {0, 0, 10, 0xFFFF0000, 0, 1},   {400, 0, 10, 0xFFFF0000, 1, 1}};
    device_->SetRenderState(RS::CullMode, Cull::None);
    ASSERT_TRUE(device_->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(WorldVertex)));
    EXPECT_EQ(BackPixel(600, 150), 0xFFFF0000u);
    EXPECT_EQ(BackPixel(200, 150), 0xFF000000u);
    EXPECT_EQ(BackPixel(600, 450), 0xFF000000u);

    // A triangle that runs clockwise on the screen: kept when counter-clockwise ones are culled, and the reverse.
    const WorldVertex clockwise[3] = {{-300, -250, 10, 0xFF00FF00, 0, 0}, {-250, -150, 10, 0xFF00FF00, 0, 0},
                                      {-200, -250, 10, 0xFF00FF00, 0, 0}};
    device_->SetRenderState(RS::CullMode, Cull::CW);
    device_->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, clockwise, sizeof(WorldVertex));
    EXPECT_EQ(BackPixel(150, 500), 0xFF000000u);
    device_->SetRenderState(RS::CullMode, Cull::CCW);
    device_->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, clockwise, sizeof(WorldVertex));
    EXPECT_EQ(BackPixel(150, 500), 0xFF00FF00u);

    // Depth: a farther quad drawn later stays behind with the test on, and covers with it off.
    device_->SetRenderState(RS::CullMode, Cull::None);
    device_->SetRenderState(RS::ZEnable, 1);
    const WorldVertex far[4] = {{0, 300, 500, 0xFF0000FF, 0, 0}, {400, 300, 500, 0xFF0000FF, 1, 0},
                                {0, 0, 500, 0xFF0000FF, 0, 1},   {400, 0, 500, 0xFF0000FF, 1, 1}};
    device_->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, far, sizeof(WorldVertex));
    EXPECT_EQ(BackPixel(600, 150), 0xFFFF0000u);
    device_->SetRenderState(RS::ZEnable, 0);
    device_->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, far, sizeof(WorldVertex));
    EXPECT_EQ(BackPixel(600, 150), 0xFF0000FFu);
    EXPECT_FALSE(device_->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 0, far, sizeof(WorldVertex)));
    EXPECT_FALSE(device_->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, far, 8));
}

TEST_F(RenderDeviceTest, TexturesKeepTheirRowsTopDownAndSubRectanglesUpdate) {
    // A 2 x 2 texture: red, green over blue, white; stretched over the screen with point sampling.
    auto texture = device_->CreateTexture(2, 2, TextureFormat::A8R8G8B8, false);
    const uint32_t pixels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    ASSERT_TRUE(texture->Update(0, 0, 2, 2, pixels, 8));
    device_->SetTexture(0, texture.get());
    device_->SetTextureStageState(0, TSS::ColorOp, TOP::SelectArg1);
    device_->SetRenderState(RS::ZEnable, 0);
    DrawRect(0, 0, 800, 600, 0xFFFFFFFF);
    EXPECT_EQ(BackPixel(100, 100), 0xFFFF0000u);
    EXPECT_EQ(BackPixel(700, 100), 0xFF00FF00u);
    EXPECT_EQ(BackPixel(100, 500), 0xFF0000FFu);
    EXPECT_EQ(BackPixel(700, 500), 0xFFFFFFFFu);
    // One texel replaced; a rectangle outside the texture is refused.
    const uint32_t yellow = 0xFFFFFF00;
    ASSERT_TRUE(texture->Update(1, 1, 1, 1, &yellow, 4));
    EXPECT_FALSE(texture->Update(1, 1, 2, 1, pixels, 8));
    DrawRect(0, 0, 800, 600, 0xFFFFFFFF);
    EXPECT_EQ(BackPixel(700, 500), 0xFFFFFF00u);
    EXPECT_EQ(BackPixel(100, 500), 0xFF0000FFu);

    // An alpha texture gives its bytes as alpha, colour black.
    auto alpha = device_->CreateTexture(2, 1, TextureFormat::A8, false);
    const uint8_t bytes[2] = {0x40, 0xC0};
    ASSERT_TRUE(alpha->Update(0, 0, 2, 1, bytes, 2));
    device_->SetTexture(0, alpha.get());
    device_->SetRenderState(RS::AlphaBlendEnable, 0);
    device_->SetTextureStageState(0, TSS::ColorOp, TOP::SelectArg2);
    device_->SetTextureStageState(0, TSS::AlphaOp, TOP::SelectArg1);
    DrawRect(0, 0, 800, 600, 0xFF00FF00);
    EXPECT_EQ(BackPixel(100, 300), 0x4000FF00u);
    EXPECT_EQ(BackPixel(700, 300), 0xC000FF00u);
    EXPECT_EQ(device_->CreateTexture(0, 4, TextureFormat::A8R8G8B8, false), nullptr);
}

TEST_F(RenderDeviceTest, RenderTargetsDrawReadBackAndFeedTextures) {
    auto target = device_->CreateTexture(64, 32, TextureFormat::A8R8G8B8, true);
    ASSERT_TRUE(target);
    auto plain = SolidTexture(0xFFFFFFFF);
    EXPECT_FALSE(device_->SetRenderTarget(0, plain.get()));  // not a render target
    EXPECT_FALSE(device_->SetRenderTarget(0, nullptr));
    ASSERT_TRUE(device_->SetRenderTarget(0, target.get()));
    const Viewport v = device_->GetViewport();  // binding target 0 resets the viewport to it
    EXPECT_EQ(v.width, 64);
    EXPECT_EQ(v.height, 32);
    device_->SetRenderState(RS::ZEnable, 0);
    device_->SetTextureStageState(0, TSS::ColorOp, TOP::SelectArg2);
    device_->SetTextureStageState(0, TSS::AlphaOp, TOP::SelectArg2);
    device_->Clear(kClearTarget, 0xFFFF0000, 1.0f, 0);
    DrawRect(0, 0, 32, 16, 0xFF00FF00);  // top-left quarter
    EXPECT_EQ(Pixel(target.get(), 1, 1), 0xFF00FF00u);
    EXPECT_EQ(Pixel(target.get(), 40, 20), 0xFFFF0000u);

    // Back to the back buffer: the target's picture keeps its orientation as a texture.
    ASSERT_TRUE(device_->SetRenderTarget(0, device_->BackBuffer()));
    EXPECT_EQ(device_->GetViewport().width, 800);
    device_->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
    device_->SetTexture(0, target.get());
    device_->SetTextureStageState(0, TSS::ColorOp, TOP::SelectArg1);
    device_->SetTextureStageState(0, TSS::AlphaOp, TOP::SelectArg1);
    DrawRect(0, 0, 800, 600, 0xFFFFFFFF);
    EXPECT_EQ(BackPixel(100, 100), 0xFF00FF00u);
    EXPECT_EQ(BackPixel(700, 500), 0xFFFF0000u);

    // A copy of the back buffer into a smaller target, scaled.
    auto copy = device_->CreateTexture(400, 300, TextureFormat::X8R8G8B8, true);
    ASSERT_TRUE(device_->StretchRect(device_->BackBuffer(), nullptr, copy.get(), nullptr, TFilter::Point));
    EXPECT_EQ(Pixel(copy.get(), 50, 50), 0xFF00FF00u);
    EXPECT_EQ(Pixel(copy.get(), 350, 250), 0xFFFF0000u);
    const IntRect outside{0, 0, 900, 10};
    EXPECT_FALSE(device_->StretchRect(device_->BackBuffer(), &outside, copy.get(), nullptr, TFilter::Point));

    // Two targets at once with a program that writes both; a target destroyed while bound falls back.
    std::string log;
    auto program = device_->CreateProgram(
        "layout(location = LV_POSITION) in vec4 p;\n"
        "void main() { gl_Position = lvClip(vec4(p.x / 32.0 - 1.0, 1.0 - p.y / 16.0, 0.5, 1.0)); }\n",
        "layout(location = 0) out vec4 a;\nlayout(location = 1) out vec4 b;\n"
        "void main() { a = vec4(0.0, 0.0, 1.0, 1.0); b = vec4(1.0, 1.0, 0.0, 1.0); }\n",
        &log);
    ASSERT_TRUE(program) << log;
    auto second = device_->CreateTexture(64, 32, TextureFormat::A8R8G8B8, true);
    ASSERT_TRUE(device_->SetRenderTarget(0, target.get()));
    ASSERT_TRUE(device_->SetRenderTarget(1, second.get()));
    device_->SetProgram(program.get());
    DrawRect(0, 0, 64, 32, 0);
    device_->SetProgram(nullptr);
    EXPECT_EQ(Pixel(target.get(), 10, 10), 0xFF0000FFu);
    EXPECT_EQ(Pixel(second.get(), 10, 10), 0xFFFFFF00u);
    second.reset();
    EXPECT_EQ(device_->GetRenderTarget(1), nullptr);
    // A float target larger than the back buffer with a depth buffer of its own, as a shadow map is drawn.
    auto map = device_->CreateTexture(1024, 1024, TextureFormat::R32F, true);
    auto mapDepth = device_->CreateDepthSurface(1024, 1024);
    ASSERT_TRUE(map && mapDepth);
    ASSERT_TRUE(device_->SetRenderTarget(0, map.get()));
    device_->SetDepthSurface(mapDepth.get());
    device_->Clear(kClearTarget | kClearZBuffer, 0xFFFFFFFF, 1.0f, 0);
    device_->SetRenderState(RS::ZEnable, 1);
    DrawRect(0, 0, 1024, 1024, 0xFF808080);
    EXPECT_EQ(device_->TakeGlError(), 0u);
    device_->SetDepthSurface(device_->AutoDepthSurface());
    ASSERT_TRUE(device_->SetRenderTarget(0, target.get()));
    device_->SetRenderState(RS::ZEnable, 0);
    target.reset();
    EXPECT_EQ(device_->GetRenderTarget(0), device_->BackBuffer());
}

// While the output is discarded, draws, clears and copies answer as if done (a bad argument still fails) but leave
// every pixel as it was; the states set meanwhile hold once the output flows again.
TEST_F(RenderDeviceTest, DiscardedOutputLeavesThePixelsAndKeepsTheStates) {
    auto copy = device_->CreateTexture(800, 600, TextureFormat::A8R8G8B8, true);
    ASSERT_TRUE(copy);
    device_->Clear(kClearTarget, 0xFF0000FF, 1.0f, 0);
    ASSERT_TRUE(device_->StretchRect(device_->BackBuffer(), nullptr, copy.get(), nullptr, TFilter::Point));
    device_->SetRenderState(RS::ZEnable, 0);
    device_->SetTextureStageState(0, TSS::ColorOp, TOP::SelectArg2);
    device_->SetTextureStageState(0, TSS::AlphaOp, TOP::SelectArg2);

    device_->setDiscardingOutput(true);
    EXPECT_TRUE(device_->discardingOutput());
    device_->Clear(kClearTarget, 0xFFFF0000, 1.0f, 0);
    DrawRect(0, 0, 800, 600, 0xFF00FF00);
    const ScreenVertex none[1] = {};
    EXPECT_FALSE(device_->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 0, none, sizeof(ScreenVertex)));
    device_->Clear(kClearTarget, 0xFFFFFF00, 1.0f, 0);
    EXPECT_TRUE(device_->StretchRect(device_->BackBuffer(), nullptr, copy.get(), nullptr, TFilter::Point));
    const IntRect outside{0, 0, 900, 10};
    EXPECT_FALSE(device_->StretchRect(device_->BackBuffer(), &outside, copy.get(), nullptr, TFilter::Point));
    device_->SetViewport(Viewport{100, 50, 10, 10, 0.0f, 1.0f});
    device_->Present();
    EXPECT_EQ(BackPixel(400, 300), 0xFF0000FFu);
    EXPECT_EQ(Pixel(copy.get(), 400, 300), 0xFF0000FFu);

    device_->setDiscardingOutput(false);
    DrawRect(0, 0, 800, 600, 0xFF00FF00);  // the viewport and the stage's operations set while discarding
    EXPECT_EQ(BackPixel(105, 55), 0xFF00FF00u);
    EXPECT_EQ(BackPixel(400, 300), 0xFF0000FFu);
}

TEST_F(RenderDeviceTest, ProgramsTakeRowVectorMatricesAndTheAlphaTest) {
    std::string log;
    EXPECT_EQ(device_->CreateProgram("void main() { nonsense; }", "void main() {}", &log), nullptr);
    EXPECT_NE(log.find("vertex"), std::string::npos);

    log.clear();
    auto program = device_->CreateProgram(
        "layout(location = LV_POSITION) in vec3 p;\n"
        "layout(location = LV_DIFFUSE) in vec4 c;\n"
        "uniform mat4 WorldViewProj;\n"
        "out vec4 colour;\n"
        "void main() { colour = c; gl_Position = lvClip(vec4(p, 1.0) * WorldViewProj); }\n",
        "in vec4 colour;\n"
        "uniform vec4 Tint;\n"
        "uniform sampler2D Image;\n"
        "layout(location = 0) out vec4 result;\n"
        "void main() { result = lvAlphaTest(colour * Tint * texture(Image, vec2(0.5))); }\n",
        &log);
    ASSERT_TRUE(program) << log;
    // A translation in the fourth row moves the quad right: the game's row-vector convention.
    const float world[16] = {2.0f / 800, 0, 0, 0, 0, 2.0f / 600, 0, 0, 0, 0, 0.001f, 0, 0.5f, 0, 0, 1};
    EXPECT_TRUE(program->SetMatrix("WorldViewProj", world));
    const float tint[4] = {1.0f, 0.5f, 1.0f, 1.0f};
    EXPECT_TRUE(program->SetVector("Tint", tint, 4));
    EXPECT_TRUE(program->SetSampler("Image", 1));
    EXPECT_FALSE(program->SetFloat("Missing", 1.0f));
    auto texture = SolidTexture(0xFFFFFFFF);
    device_->SetTexture(1, texture.get());
    device_->SetProgram(program.get());
    device_->SetRenderState(RS::ZEnable, 0);
    device_->SetRenderState(RS::CullMode, Cull::None);
    device_->SetFVF(kFvfXyzDiffuseTex1);
    device_->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
    const WorldVertex quad[4] = {{-100, 100, 1, 0xFFFFFFFF, 0, 0}, {100, 100, 1, 0xFFFFFFFF, 0, 0},
                                 {-100, -100, 1, 0xFFFFFFFF, 0, 0}, {100, -100, 1, 0xFFFFFFFF, 0, 0}};
    ASSERT_TRUE(device_->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(WorldVertex)));
    EXPECT_TRUE(Near(BackPixel(600, 300), 0xFFFF80FF));
    EXPECT_EQ(BackPixel(400, 300), 0xFF000000u);
    // The alpha test applies to programs too.
    device_->SetRenderState(RS::AlphaTestEnable, 1);
    device_->SetRenderState(RS::AlphaFunc, Cmp::GreaterEqual);
    device_->SetRenderState(RS::AlphaRef, 1);
    const WorldVertex clear[4] = {{-100, 100, 1, 0x00000000, 0, 0}, {100, 100, 1, 0x00000000, 0, 0},
                                  {-100, -100, 1, 0x00000000, 0, 0}, {100, -100, 1, 0x00000000, 0, 0}};
    device_->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, clear, sizeof(WorldVertex));
    EXPECT_TRUE(Near(BackPixel(600, 300), 0xFFFF80FF));
    device_->SetProgram(nullptr);
    program.reset();
    EXPECT_EQ(device_->GetProgram(), nullptr);
}

TEST_F(RenderDeviceTest, AnEarlierCallsErrorFailsNeitherCreationNorReadBack) {
    std::string log;
    auto program = device_->CreateProgram(
        "layout(location = LV_POSITION) in vec3 p;\nvoid main() { gl_Position = lvClip(vec4(p, 1.0)); }\n",
        "uniform vec4 Tint;\nlayout(location = 0) out vec4 c;\nvoid main() { c = Tint; }\n", &log);
    ASSERT_TRUE(program) << log;
    // An integer for a vector uniform: GL refuses it and keeps the error until someone asks.
    EXPECT_TRUE(program->SetInt("Tint", 1));
    EXPECT_NE(device_->CreateTexture(4, 4, TextureFormat::A8R8G8B8, false), nullptr);
    program->SetInt("Tint", 1);
    EXPECT_NE(device_->CreateDepthSurface(4, 4), nullptr);
    program->SetInt("Tint", 1);
    device_->Clear(kClearTarget, 0xFF102030, 1.0f, 0);
    EXPECT_EQ(BackPixel(0, 0), 0xFF102030u);
    // The first error is still there for whoever looks for errors.
    EXPECT_EQ(device_->TakeGlError(), 0x0502u);  // GL_INVALID_OPERATION
    EXPECT_EQ(device_->TakeGlError(), 0u);
}

TEST_F(RenderDeviceTest, SamplerStatesChooseFilterAndAddressing) {
    auto texture = device_->CreateTexture(2, 1, TextureFormat::A8R8G8B8, false);
    const uint32_t pixels[2] = {0xFF000000, 0xFFFFFFFF};
    texture->Update(0, 0, 2, 1, pixels, 8);
    device_->SetTexture(0, texture.get());
    device_->SetTextureStageState(0, TSS::ColorOp, TOP::SelectArg1);
    device_->SetRenderState(RS::ZEnable, 0);
    auto drawWithU = [&](float u0, float u1) {
        const ScreenVertex v[4] = {{0, 0, 0.5f, 1, 0xFFFFFFFF, u0, 0}, {800, 0, 0.5f, 1, 0xFFFFFFFF, u1, 0},
                                   {0, 600, 0.5f, 1, 0xFFFFFFFF, u0, 1}, {800, 600, 0.5f, 1, 0xFFFFFFFF, u1, 1}};
        device_->SetFVF(kFvfXyzRhwDiffuseTex1);
        device_->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v, sizeof(ScreenVertex));
    };
    // Point sampling (the initial filter) gives pure texels; linear blends them at the seam.
    drawWithU(0, 1);
    EXPECT_EQ(BackPixel(399, 300), 0xFF000000u);
    device_->SetSamplerState(0, SS::MagFilter, TFilter::Linear);
    device_->SetSamplerState(0, SS::MinFilter, TFilter::Linear);
    drawWithU(0, 1);
    const int grey = Channel(BackPixel(399, 300), 0);
    EXPECT_GT(grey, 100);
    EXPECT_LT(grey, 155);
    // u from 1 to 2: wrapping repeats the texture, clamping holds the last texel.
    device_->SetSamplerState(0, SS::MagFilter, TFilter::Point);
    drawWithU(1, 2);
    EXPECT_EQ(BackPixel(100, 300), 0xFF000000u);
    device_->SetSamplerState(0, SS::AddressU, TAddress::Clamp);
    drawWithU(1, 2);
    EXPECT_EQ(BackPixel(100, 300), 0xFFFFFFFFu);
}

TEST_F(RenderDeviceTest, WorkerContextDrawsWhileTheMainThreadCreatesTextures) {
    std::string error;
    auto worker = device_->CreateWorkerContext(&error);
    ASSERT_TRUE(worker) << error;
    // The worker starts from the standing state: blending on, depth test off.
    auto icon = SolidTexture(0xFF00FF00);
    // The main context draws in the texture factor's colour before the worker draws and again after it: the two
    // contexts share the built-in program, whose settings the worker's drawing changes in between.
    auto drawFactor = [&] {
        device_->SetRenderState(RS::TextureFactor, 0xFFFF00FF);
        device_->SetTextureStageState(0, TSS::ColorOp, TOP::SelectArg1);
        device_->SetTextureStageState(0, TSS::ColorArg1, TA::TFactor);
        device_->SetRenderState(RS::ZEnable, 0);
        DrawRect(300, 0, 310, 10, 0xFFFFFFFF);
    };
    drawFactor();
    ASSERT_TRUE(device_->LendWindow());
    std::atomic<bool> drew{false};
    std::thread thread([&] {
        if (!worker->Bind()) return;
        EXPECT_EQ(device_->GetRenderState(RS::AlphaBlendEnable), 1u);
        device_->Clear(kClearTarget | kClearZBuffer, 0xFF000080, 1.0f, 0);
        device_->SetTexture(0, icon.get());
        DrawRect(100, 100, 200, 200, 0xFFFFFFFF);
        device_->Present();
        EXPECT_EQ(device_->TakeGlError(), 0u);
        worker->Unbind();
        drew = true;
    });
    // Meanwhile the main context can still make and fill textures.
    auto made = SolidTexture(0xFF123456);
    thread.join();
    device_->ReclaimWindow();
    ASSERT_TRUE(drew);
    EXPECT_EQ(BackPixel(150, 150), 0xFF00FF00u);
    EXPECT_EQ(BackPixel(50, 50), 0xFF000080u);
    // The main thread's own states were not disturbed by the worker's.
    EXPECT_EQ(device_->GetRenderState(RS::AlphaBlendEnable), 0u);
    drawFactor();
    EXPECT_EQ(BackPixel(305, 5), 0xFFFF00FFu);
    device_->SetTextureStageState(0, TSS::ColorArg1, TA::Texture);
    device_->SetTexture(0, made.get());
    device_->SetTextureStageState(0, TSS::ColorOp, TOP::SelectArg1);
    device_->SetRenderState(RS::ZEnable, 0);
    DrawRect(0, 0, 10, 10, 0xFFFFFFFF);
    EXPECT_EQ(BackPixel(5, 5), 0xFF123456u);
    worker.reset();
    device_->Present();
}

}  // namespace

// ---- Gathered draws and vertex buffers ------------------------------------------------------------------------

namespace {

// A quad of 322 vertices, size x size world units, about its centre.
void WorldQuad(WorldVertex out[4], float size, uint32_t colour) {
    const float h = size / 2;
    out[0] = {-h, h, 0, colour, 0, 0};
    out[1] = {h, h, 0, colour, 1, 0};
    out[2] = {-h, -h, 0, colour, 0, 1};
    out[3] = {h, -h, 0, colour, 1, 1};
}

void Translation(float x, float y, float m[16]) {
    const float t[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, 0, 1};
    std::copy(t, t + 16, m);
}

}  // namespace

// The same drawing with the draws gathered and one by one reads back the same pixels: overlapping blended quads
// in their order, each with its own transform, with a change of texture, blend, stage operation and projection
// between two of them, a texture updated between two quads that use it, strips beside lists and screen rectangles.
TEST_F(RenderDeviceTest, GatheredDrawsGiveThePictureOfSingleDraws) {
    auto first = device_->CreateTexture(2, 2, TextureFormat::A8R8G8B8, false);
    const uint32_t checks[4] = {0xFFFF0000, 0x8000FF00, 0xC00000FF, 0xFFFFFFFF};
    auto second = SolidTexture(0xA0F0C020);
    auto draw = [&] {
        ASSERT_TRUE(first->Update(0, 0, 2, 2, checks, 8));
        device_->ApplyStandingState();
        device_->SetTextureStageState(0, TSS::ColorOp, TOP::Modulate);
        device_->SetTexture(0, first.get());
        const float ortho[16] = {2.0f / 800, 0, 0, 0, 0, 2.0f / 600, 0, 0, 0, 0, 0.001f, 0, 0, 0, 0, 1};
        device_->SetTransform(RenderDevice::TransformType::Projection, ortho);
        device_->SetFVF(kFvfXyzDiffuseTex1);
        device_->Clear(kClearTarget | kClearZBuffer, 0xFF102030, 1.0f, 0);
        WorldVertex quad[4];
        float world[16];
        for (int i = 0; i < 24; ++i) {
            if (i == 6) device_->SetTexture(0, second.get());
            if (i == 9) device_->SetTexture(0, first.get());
            if (i == 12) device_->SetRenderState(RS::DestBlend, Blend::One);
            if (i == 14) {
                // Draws before the update show the texture as it was.
                const uint32_t yellow = 0x90FFFF00;
                ASSERT_TRUE(first->Update(1, 1, 1, 1, &yellow, 4));
            }
            if (i == 16) device_->SetTextureStageState(0, TSS::ColorOp, TOP::SelectArg1);
            if (i == 18) {
                const float narrow[16] = {2.0f / 600, 0, 0, 0, 0, 2.0f / 500, 0, 0, 0, 0, 0.001f, 0, 0, 0, 0, 1};
                device_->SetTransform(RenderDevice::TransformType::Projection, narrow);
            }
            WorldQuad(quad, 90.0f + 7.0f * static_cast<float>(i % 5), 0x60FFFFFF + 0x01000000u * static_cast<uint32_t>(i * 6));
            Translation(-330.0f + 29.0f * static_cast<float>(i), 13.0f * static_cast<float>(i % 7) - 40.0f, world);
            device_->SetTransform(RenderDevice::TransformType::World, world);
            ASSERT_TRUE(device_->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(WorldVertex)));
        }
        // A list of two triangles over the strips, then screen rectangles of their own format.
        const WorldVertex list[6] = {{-200, -250, 0, 0xC0FF8000, 0, 0}, {0, -100, 0, 0xC0FF8000, 1, 0},
                                     {100, -250, 0, 0xC0FF8000, 1, 1},  {-100, 250, 0, 0x8000FFFF, 0, 0},
                                     {150, 100, 0, 0x8000FFFF, 1, 0},   {-150, 100, 0, 0x8000FFFF, 0, 1}};
        ASSERT_TRUE(device_->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, list, sizeof(WorldVertex)));
        ASSERT_TRUE(device_->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, list, sizeof(WorldVertex)));
        DrawRect(500, 400, 700, 560, 0x80FF00FF);
        DrawRect(620, 380, 780, 500, 0x8040FF40);
    };
    auto picture = [&] {
        std::vector<uint32_t> pixels(800 * 600);
        EXPECT_TRUE(device_->ReadPixels(device_->BackBuffer(), 0, 0, 800, 600, pixels.data()));
        return pixels;
    };

    device_->setBatching(false);
    uint64_t before = device_->drawCount();
    draw();
    const std::vector<uint32_t> single = picture();
    const uint64_t singleDraws = device_->drawCount() - before;
    EXPECT_EQ(singleDraws, 24u + 2u + 2u);

    device_->setBatching(true);
    before = device_->drawCount();
    draw();
    const std::vector<uint32_t> gathered = picture();
    // Strips 0-5, 6-8, 9-11, 12-13, 14-15 (after the update), 16-23 (a transform is each draw's own); the two
    // lists; the rectangles.
    EXPECT_EQ(device_->drawCount() - before, 8u);

    size_t differing = 0;
    for (size_t i = 0; i < single.size(); ++i) differing += single[i] != gathered[i];
    EXPECT_EQ(differing, 0u);
    // The drawing covers much of the frame.
    EXPECT_GT(std::count_if(gathered.begin(), gathered.end(), [](uint32_t p) { return p != 0xFF102030u; }), 60000);
}

// The streaming buffers start small and grow as draws fill them; draws past the first size still land right.
TEST_F(RenderDeviceTest, StreamingBuffersStartSmallAndGrowWithTheDraws) {
    EXPECT_LE(device_->streamBufferBytes(), 80u << 10);
    device_->ApplyStandingState();
    device_->SetTextureStageState(0, TSS::ColorOp, TOP::SelectArg2);
    device_->SetTextureStageState(0, TSS::AlphaOp, TOP::SelectArg2);
    device_->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
    // 6000 one-pixel rectangles of 112 bytes each, gathered and sent alone: well past the first size either way.
    for (bool batching : {false, true}) {
        device_->setBatching(batching);
        for (int i = 0; i < 6000; ++i) {
            const float x = static_cast<float>(i % 100), y = static_cast<float>(i / 100 + (batching ? 100 : 0));
            DrawRect(x, y, x + 1.0f, y + 1.0f, 0xFF000000u | static_cast<uint32_t>(i));
        }
        for (int i : {0, 1, 2999, 5999})
            EXPECT_EQ(BackPixel(i % 100, i / 100 + (batching ? 100 : 0)), 0xFF000000u | static_cast<uint32_t>(i))
                << i << (batching ? " gathered" : " alone");
    }
    EXPECT_GT(device_->streamBufferBytes(), 80u << 10);
    EXPECT_LE(device_->streamBufferBytes(), (4u << 20) + (256u << 10));
}

// Quads that share their states go to the driver as one draw call, each where its transform puts it; any change
// of state in between starts another.
TEST_F(RenderDeviceTest, SameStateQuadsGoAsOneDraw) {
    device_->ApplyStandingState();
    device_->SetTextureStageState(0, TSS::ColorOp, TOP::SelectArg2);
    device_->SetTextureStageState(0, TSS::AlphaOp, TOP::SelectArg2);
    const float ortho[16] = {2.0f / 800, 0, 0, 0, 0, 2.0f / 600, 0, 0, 0, 0, 0.001f, 0, 0, 0, 0, 1};
    device_->SetTransform(RenderDevice::TransformType::Projection, ortho);
    device_->SetFVF(kFvfXyzDiffuseTex1);
    device_->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
    auto quads = [&](int count, uint32_t colour) {
        WorldVertex quad[4];
        WorldQuad(quad, 10.0f, colour);
        float world[16];
        for (int i = 0; i < count; ++i) {
            Translation(-395.0f + 20.0f * static_cast<float>(i % 40), 295.0f - 20.0f * static_cast<float>(i / 40), world);
            device_->SetTransform(RenderDevice::TransformType::World, world);
            device_->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(WorldVertex));
        }
    };
    const uint64_t before = device_->drawCount();
    quads(300, 0xFFFF0000);
    EXPECT_EQ(device_->drawCount(), before) << "nothing is sent before it must be";
    EXPECT_EQ(BackPixel(5, 5), 0xFFFF0000u);                // the first quad
    EXPECT_EQ(BackPixel(19 * 20 + 5, 7 * 20 + 5), 0xFFFF0000u);  // the last
    EXPECT_EQ(BackPixel(15, 15), 0xFF000000u);              // between them
    EXPECT_EQ(device_->drawCount(), before + 1);

    quads(10, 0xFF00FF00);
    device_->SetRenderState(RS::AlphaBlendEnable, 0);
    quads(10, 0xFF0000FF);
    device_->Present();
    EXPECT_EQ(device_->drawCount(), before + 3);
}

// A vertex buffer made once, plain or taking its stream through indices, draws as the same vertices from memory
// would, through the built-in pipeline with its transform and through a program, and leaves the gathered draws'
// indices alone; draws beyond its end or without one are refused.
TEST_F(RenderDeviceTest, VertexBufferDrawsLikeVerticesInMemory) {
    const WorldVertex vertices[9] = {{0, 0, 0, 0, 0, 0},  // unused: the draws start after it
                                     {-300, 200, 0, 0xFFFF8000, 0, 0}, {-50, 200, 0, 0xFF80FF00, 1, 0},
                                     {-300, -200, 0, 0xFF0080FF, 0, 1}, {-50, 200, 0, 0xFF80FF00, 1, 0},
                                     {-50, -200, 0, 0xFFFFFFFF, 1, 1},  {-300, -200, 0, 0xFF0080FF, 0, 1},
                                     {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}};
    auto buffer = device_->CreateVertexBuffer(vertices, sizeof vertices);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->size(), sizeof vertices);
    EXPECT_EQ(device_->CreateVertexBuffer(vertices, 0), nullptr);
    // The same stream as vertices[], each corner once.
    const WorldVertex corners[5] = {vertices[0], vertices[1], vertices[2], vertices[3], vertices[5]};
    const uint32_t stream[9] = {0, 1, 2, 3, 2, 4, 3, 0, 0};
    auto indexed = device_->CreateIndexedVertexBuffer(corners, sizeof corners, stream, 9);
    ASSERT_TRUE(indexed);
    EXPECT_EQ(indexed->indexCount(), 9u);
    EXPECT_EQ(device_->CreateIndexedVertexBuffer(corners, sizeof corners, stream, 0), nullptr);
    const uint32_t restart[3] = {0, 1, 0xFFFFFFFFu};
    EXPECT_EQ(device_->CreateIndexedVertexBuffer(corners, sizeof corners, restart, 3), nullptr);
    const uint32_t beyond[3] = {0, 1, 5};  // names a sixth corner
    auto tooShort = device_->CreateIndexedVertexBuffer(corners, sizeof corners, beyond, 3);
    ASSERT_TRUE(tooShort);
    std::string log;
    auto program = device_->CreateProgram(
        "layout(location = LV_POSITION) in vec3 p;\nlayout(location = LV_DIFFUSE) in vec4 c;\nout vec4 vc;\n"
        "uniform mat4 M;\nvoid main() { vc = c; gl_Position = lvClip(vec4(p, 1.0) * M); }\n",
        "in vec4 vc;\nlayout(location = 0) out vec4 o;\nvoid main() { o = lvAlphaTest(vc.bgra); }\n", &log);
    ASSERT_TRUE(program) << log;
    const float ortho[16] = {2.0f / 800, 0, 0, 0, 0, 2.0f / 600, 0, 0, 0, 0, 0.001f, 0, 0, 0, 0, 1};
    float world[16];
    Translation(150.0f, 30.0f, world);
    program->SetMatrix("M", ortho);
    device_->ApplyStandingState();
    device_->SetTextureStageState(0, TSS::ColorOp, TOP::SelectArg2);
    device_->SetTransform(RenderDevice::TransformType::Projection, ortho);
    device_->SetTransform(RenderDevice::TransformType::World, world);
    device_->SetFVF(kFvfXyzDiffuseTex1);
    // Then a gathered draw of a small square after it, through the built-in pipeline.
    const WorldVertex square[4] = {{-10, 10, 0, 0xFFFF00FF, 0, 0}, {10, 10, 0, 0xFFFF00FF, 1, 0},
                                   {-10, -10, 0, 0xFFFF00FF, 0, 1}, {10, -10, 0, 0xFFFF00FF, 1, 1}};
    auto picture = [&](VertexBuffer* source, Program* p) {
        device_->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
        device_->SetProgram(p);
        if (source) {
            device_->SetStreamSource(source, sizeof(WorldVertex));
            EXPECT_TRUE(device_->DrawPrimitive(PrimitiveType::TriangleList, 1, 2));
        } else {
            EXPECT_TRUE(device_->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, vertices + 1, sizeof(WorldVertex)));
        }
        device_->SetProgram(nullptr);
        EXPECT_TRUE(device_->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, square, sizeof(WorldVertex)));
        std::vector<uint32_t> pixels(800 * 600);
        EXPECT_TRUE(device_->ReadPixels(device_->BackBuffer(), 0, 0, 800, 600, pixels.data()));
        return pixels;
    };
    for (Program* p : {static_cast<Program*>(nullptr), program.get()}) {
        const char* const what = p ? "program" : "built-in pipeline";
        const std::vector<uint32_t> memory = picture(nullptr, p);
        EXPECT_NE(memory[300 * 800 + (p ? 200 : 350)], 0xFF000000u) << what;
        EXPECT_EQ(memory[270 * 800 + 550], 0xFFFF00FFu) << what;  // the square, over the world's translation
        // Drawn twice, so that the second time the indexed buffer's vertex array is bound already.
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(memory, picture(buffer.get(), p)) << what;
            EXPECT_EQ(memory, picture(indexed.get(), p)) << what << ", indexed";
        }
    }
    device_->SetStreamSource(buffer.get(), sizeof(WorldVertex));
    EXPECT_TRUE(device_->DrawPrimitive(PrimitiveType::TriangleList, 6, 1));   // vertices 6 to 8: the last ones
    EXPECT_FALSE(device_->DrawPrimitive(PrimitiveType::TriangleList, 7, 1));  // one beyond the end
    EXPECT_FALSE(device_->DrawPrimitive(PrimitiveType::TriangleList, 1, 0));
    device_->SetStreamSource(indexed.get(), sizeof(WorldVertex));
    EXPECT_TRUE(device_->DrawPrimitive(PrimitiveType::TriangleList, 6, 1));   // the stream's last three
    EXPECT_FALSE(device_->DrawPrimitive(PrimitiveType::TriangleList, 7, 1));  // one beyond the indices
    device_->SetStreamSource(tooShort.get(), sizeof(WorldVertex));
    EXPECT_FALSE(device_->DrawPrimitive(PrimitiveType::TriangleList, 0, 1));  // an index beyond the vertices
    device_->SetStreamSource(nullptr, 0);
    EXPECT_FALSE(device_->DrawPrimitive(PrimitiveType::TriangleList, 0, 1));
    device_->SetStreamSource(buffer.get(), sizeof(WorldVertex));
    buffer.reset();  // forgotten by the device: no draw from it afterwards
    EXPECT_FALSE(device_->DrawPrimitive(PrimitiveType::TriangleList, 0, 1));
}

TEST_F(RenderDeviceTest, RangesOfABufferDrawAsTheirSingleDrawsInOneCall) {
    // Three overlapping triangles, each of its own colour: the ranges keep their order where they overlap.
    const WorldVertex vertices[9] = {
        {-300, -100, 0, 0xFFFF0000, 0, 0}, {-100, 200, 0, 0xFFFF0000, 0, 0}, {100, -100, 0, 0xFFFF0000, 0, 0},
        {-200, -150, 0, 0xFF00FF00, 0, 0}, {0, 150, 0, 0xFF00FF00, 0, 0},    {200, -150, 0, 0xFF00FF00, 0, 0},
        {-100, -200, 0, 0xFF0000FF, 0, 0}, {100, 100, 0, 0xFF0000FF, 0, 0},  {300, -200, 0, 0xFF0000FF, 0, 0}};
    const uint32_t stream[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    auto plain = device_->CreateVertexBuffer(vertices, sizeof vertices);
    auto indexed = device_->CreateIndexedVertexBuffer(vertices, sizeof vertices, stream, 9);
    ASSERT_TRUE(plain && indexed);
    const float ortho[16] = {2.0f / 800, 0, 0, 0, 0, 2.0f / 600, 0, 0, 0, 0, 0.001f, 0, 0, 0, 0, 1};
    device_->ApplyStandingState();
    device_->SetTextureStageState(0, TSS::ColorOp, TOP::SelectArg2);
    device_->SetTransform(RenderDevice::TransformType::Projection, ortho);
    device_->SetFVF(kFvfXyzDiffuseTex1);
    const auto picture = [&](auto draw) {
        device_->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
        draw();
        std::vector<uint32_t> pixels(800 * 600);
        EXPECT_TRUE(device_->ReadPixels(device_->BackBuffer(), 0, 0, 800, 600, pixels.data()));
        return pixels;
    };
    for (VertexBuffer* source : {plain.get(), indexed.get()}) {
        const char* const what = source == plain.get() ? "plain" : "indexed";
        device_->SetStreamSource(source, sizeof(WorldVertex));
        const std::vector<uint32_t> single = picture([&] {
            EXPECT_TRUE(device_->DrawPrimitive(PrimitiveType::TriangleList, 0, 1));
            EXPECT_TRUE(device_->DrawPrimitive(PrimitiveType::TriangleList, 6, 1));
        });
        EXPECT_EQ(single[350 * 800 + 430], 0xFF0000FFu) << what << ": the later range over the earlier";
        EXPECT_EQ(single[250 * 800 + 300], 0xFFFF0000u) << what;
        EXPECT_EQ(single[170 * 800 + 400], 0xFF000000u) << what << ": the middle triangle left out";
        const uint32_t starts[2] = {0, 6}, counts[2] = {1, 1};
        uint64_t before = device_->drawCount();
        EXPECT_EQ(picture([&] {
                      EXPECT_TRUE(device_->DrawPrimitiveRanges(PrimitiveType::TriangleList, starts, counts, 2));
                  }),
                  single)
            << what;
        EXPECT_EQ(device_->drawCount(), before + 1) << what;
        // A range that leaves the stream, or none at all: nothing drawn.
        const uint32_t beyond[2] = {0, 7};
        const std::vector<uint32_t> empty = picture([] {});
        before = device_->drawCount();
        EXPECT_EQ(picture([&] {
                      EXPECT_FALSE(device_->DrawPrimitiveRanges(PrimitiveType::TriangleList, beyond, counts, 2));
                      EXPECT_FALSE(device_->DrawPrimitiveRanges(PrimitiveType::TriangleList, starts, counts, 0));
                      EXPECT_FALSE(device_->DrawPrimitiveRanges(PrimitiveType::TriangleList, nullptr, counts, 2));
                  }),
                  empty)
            << what;
        EXPECT_EQ(device_->drawCount(), before) << what;
    }
    device_->SetStreamSource(nullptr, 0);
}
