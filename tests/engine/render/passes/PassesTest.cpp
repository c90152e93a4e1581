// The full-screen passes, driven directly on an offscreen 800 x 600 device with the effects the data tool
// writes, and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Model.h"
#include "engine/render/PassEffect.h"
#include "engine/render/passes/BlurPass.h"
#include "engine/render/passes/BrightnessPass.h"
#include "engine/render/passes/MonoTonePass.h"
#include "engine/render/passes/ScreenCapturePass.h"
#include "engine/render/passes/ShadowMapPass.h"
#include "engine/render/passes/ShimmerPass.h"
#include "engine/render/RenderPassHost.h"
#include "engine/render/TextureManager.h"
#include "platform/RenderDevice.h"
#include "tests/stage/Stage.h"
#include "tools/content/PassShaders.h"

using namespace kovolib;
using platform::RenderDevice;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

uint32_t Red(uint32_t argb) { return (argb >> 16) & 0xFF; }
uint32_t Green(uint32_t argb) { return (argb >> 8) & 0xFF; }
uint32_t Blue(uint32_t argb) { return argb & 0xFF; }

// What the passes use of the renderer, kept the way the renderer keeps it.
class TestHost : public RenderPassHost {
public:
    explicit TestHost(GraphicsDevice* device) : device_(device) {}

    const Matrix& GetWorld() const override { return world_; }
    const Matrix& GetWorldViewProjection() const override { return worldViewProjection_; }
    void SetWorld2D(const Matrix& m) override {
        world_ = MatrixMultiply(m, *device_->GetViewProjection2D());
        device_->GetDevice()->SetTransform(RenderDevice::TransformType::World, &world_.m[0][0]);
    }
    void SetWorldOrtho(const Matrix& m) override {
        world_ = m;
        worldViewProjection_ = MatrixMultiply(m, *device_->GetScreenViewProjection());
        device_->GetDevice()->SetTransform(RenderDevice::TransformType::World, &worldViewProjection_.m[0][0]);
    }
    const Vec4& GetLightDirection() const override { return light_; }
    const Vec4& GetEyePosition() const override { return eye_; }
    const Vec3& GetAmbient() const override { return ambient_; }
    const Vec3& GetLightColor() const override { return lightColor_; }
    const Vec3& GetFogColor() const override { return fogColor_; }
    Vec2 GetFogRange() const override { return fogRange_; }
    bool IsFogOn() const override { return fogOn_; }
    bool IsBeginSceneEnabled() const override { return beginScene_; }
    void EnableBeginScene(bool enable) override { beginScene_ = enable; }
    void DrawModel(Model* model) override {
        RenderDevice* d = device_->GetDevice();
        d->SetFVF(model->GetFVF());
        d->DrawPrimitiveUP(model->GetPrimitiveType(), model->GetPrimitiveCount(), model->GetVertices(),
                           model->GetStride());
    }
    void DrawShadowCasters() override {
        if (casters_) casters_();
    }
    void ResetTextures() override { ++textureResets_; }
    SharedTextureRef LoadSharedTexture(const std::string& path) override {
        sharedLoads_.push_back(path);
        return sharedTexture_ ? kShared : SharedTextureRef{};
    }
    void ReleaseSharedTexture(SharedTextureRef* entry) override {
        ++sharedReleases_;
        *entry = SharedTextureRef{};
    }
    platform::Texture* GetSharedTexture(SharedTextureRef entry) const override {
        return entry == kShared ? sharedTexture_.get() : nullptr;
    }
    static constexpr SharedTextureRef kShared{0, 1};

    GraphicsDevice* device_;
    Matrix world_ = Matrix::Identity();
    Matrix worldViewProjection_ = Matrix::Identity();
    Vec4 light_{0.57735f, -0.57735f, 0.57735f, 1.0f};
    Vec4 eye_{0.0f, 0.0f, -500.0f, 1.0f};
    Vec3 ambient_{0.5f, 0.5f, 0.5f};
    Vec3 lightColor_{0.5f, 0.5f, 0.5f};
    Vec3 fogColor_{1.0f, 1.0f, 1.0f};
    Vec2 fogRange_{0.0f, 5000.0f};
    bool fogOn_ = false;
    bool beginScene_ = true;
    std::function<void()> casters_;
    int textureResets_ = 0;
    std::unique_ptr<platform::Texture> sharedTexture_;  // the one shared entry the host hands out, when set
    std::vector<std::string> sharedLoads_;
    int sharedReleases_ = 0;
};

// A model that draws itself, as a mesh instance does: a flat square of mesh vertices in the plane z = 0 of its
// world, in the neutral mid-grey vertex colour, without a normal (fully lit) unless one is given.
class FlatMesh : public Model {
public:
    // Upright, or turned about the y axis when its left and right edges stand at different depths.
    FlatMesh(RenderDevice* device, float left, float top, float right, float bottom, Vec3 n = Vec3(),
             float leftZ = 0.0f, float rightZ = 0.0f)
        : device_(device) {
        const Vertex corners[4] = {{left, top, leftZ, n.x, n.y, n.z, 0xFF808080u, 0, 0},
                                   {right, top, rightZ, n.x, n.y, n.z, 0xFF808080u, 1, 0},
                                   {left, bottom, leftZ, n.x, n.y, n.z, 0xFF808080u, 0, 1},
                                   {right, bottom, rightZ, n.x, n.y, n.z, 0xFF808080u, 1, 1}};
        std::copy(std::begin(corners), std::end(corners), vertices_);
    }
    void Draw() override {
        device_->SetFVF(platform::kFvfXyzNormalDiffuseTex1);
        device_->DrawPrimitiveUP(platform::PrimitiveType::TriangleStrip, 2, vertices_, sizeof(Vertex));
    }
    uint32_t GetFVF() const override { return 0; }
    void* GetVertices() override { return nullptr; }
    platform::PrimitiveType GetPrimitiveType() const override { return platform::PrimitiveType::TriangleStrip; }
    uint32_t GetPrimitiveCount() const override { return 2; }
    uint32_t GetVertexCount() const override { return 4; }
    uint32_t GetStride() const override { return 0; }
    bool GetBounds(Vec3* low, Vec3* high) const override {
        *low = Vec3(vertices_[0].x, vertices_[3].y, std::min(vertices_[0].z, vertices_[3].z));
        *high = Vec3(vertices_[3].x, vertices_[0].y, std::max(vertices_[0].z, vertices_[3].z));
        return true;
    }

private:
    struct Vertex {
        float x, y, z, nx, ny, nz;
        uint32_t colour;
        float u, v;
    };
    RenderDevice* device_;
    Vertex vertices_[4];
};

class PassTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(stage_.OpenDevice("passes", &error)) << error;
        device_ = graphics_.GetDevice();
        device_->ApplyStandingState();
        SystemLog::Release();
        LoadShaderArchive(datatool::PassEffectFiles());
    }
    void TearDown() override {
        textures_.clear();  // before the device goes
        stage_.Close();
        SystemLog::Release();
    }

    static void LoadShaderArchive(const std::vector<std::pair<std::string, std::string>>& files) {
        ArchiveManager::Instance().ReleaseAll();
        ArchiveWriter writer;
        for (const auto& [name, text] : files) writer.Add(name, text);
        const std::vector<uint8_t> bytes = writer.Build();
        ASSERT_TRUE(ArchiveManager::Instance().LoadFromMemory("data/shader.dat", 1, bytes.data(), bytes.size()));
    }

    // A texture whose every texel differs from its neighbours: red and blue count x, green counts y.
    platform::Texture* MakePattern(int width, int height) {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<size_t>(y) * width + x] =
                    0xFF000000u | static_cast<uint32_t>(x & 0xFF) << 16 | static_cast<uint32_t>(y & 0xFF) << 8 |
                    static_cast<uint32_t>(x >> 8) * 0x40u;
        return MakeTexture(width, height, pixels);
    }
    platform::Texture* MakeTexture(int width, int height, const std::vector<uint32_t>& pixels) {
        textures_.push_back(CreateTexture(width, height, pixels));
        return textures_.back().get();
    }
    std::unique_ptr<platform::Texture> CreateTexture(int width, int height, const std::vector<uint32_t>& pixels) {
        auto t = device_->CreateTexture(width, height, platform::TextureFormat::A8R8G8B8, false);
        EXPECT_TRUE(t && t->Update(0, 0, width, height, pixels.data(), width * 4));
        return t;
    }

    // A rectangle in pixels of the current target, textured (point sampled) or in one colour.
    void DrawRect(float left, float top, float right, float bottom, platform::Texture* texture,
                  uint32_t argb = 0xFFFFFFFFu) {
        ModelRect rect;
        rect.SetRect(top, bottom, left, right, 0.0f, 1.0f, 0.0f, 1.0f, argb);
        device_->SetTexture(0, texture);
        device_->SetSamplerState(0, platform::SS::MinFilter, platform::TFilter::Point);
        device_->SetSamplerState(0, platform::SS::MagFilter, platform::TFilter::Point);
        if (!texture) device_->SetTextureStageState(0, platform::TSS::ColorOp, platform::TOP::SelectArg2);
        host_.DrawModel(&rect);
        device_->SetTextureStageState(0, platform::TSS::ColorOp, platform::TOP::SelectArg1);
        device_->SetSamplerState(0, platform::SS::MinFilter, platform::TFilter::Linear);
        device_->SetSamplerState(0, platform::SS::MagFilter, platform::TFilter::Linear);
        device_->SetTexture(0, nullptr);
    }
    void ClearTarget(uint32_t argb) { device_->Clear(platform::kClearTarget | platform::kClearZBuffer, argb, 1.0f, 0); }

    std::vector<uint32_t> ReadBack(platform::Texture* texture = nullptr) {
        if (!texture) texture = device_->BackBuffer();
        std::vector<uint32_t> pixels(static_cast<size_t>(texture->width()) * texture->height());
        EXPECT_TRUE(device_->ReadPixels(texture, 0, 0, texture->width(), texture->height(), pixels.data()));
        return pixels;
    }
    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) {
        return pixels[static_cast<size_t>(y) * kWidth + x];
    }

    stage::Stage stage_;
    GraphicsDevice& graphics_ = stage_.device();
    RenderDevice* device_ = nullptr;
    TestHost host_{&graphics_};
    std::vector<std::unique_ptr<platform::Texture>> textures_;
};

// ---- the effects the data tool writes ----

TEST_F(PassTest, EveryPassEffectBuildsWithTheNamesThePassesUse) {
    struct Expect {
        const char* path;
        std::vector<const char*> techniques;
        std::vector<const char*> parameters;
    };
    const Expect expected[] = {
        {"data/shader/brightness_multi_sampling.fxb",
         {"brightness_sampling", "brightness_sampling_fog", "brightness_sampling_shadow",
          "brightness_sampling_fog_shadow"},
         {"LightDir", "LightColor", "Ambient", "CameraPos", "FogColor", "FogNearFar", "World", "WorldViewProjection",
          "BrightnessBorder", "LightVProjMatrix"}},
        {"data/shader/tone_mapping.fxb", {"tone_mapping"}, {"AddColor"}},
        {"data/shader/blur_filter.fxb", {"blur_filter"}, {"NextU", "NextV"}},
        {"data/shader/MonoTone.fxb", {"TShader"}, {"Mat", "SepiaColor", "CenterTexel", "Radius"}},
        {"data/shader/ShadowMap.fxb",
         {"Shadow", "Scene", "SceneLight"},
         {"WorldMatrix", "WVProjMatrix", "LightWPos", "LightVProjMatrix", "LightColor", "Ambient", "CameraPos",
          "FogColor", "FogNearFar"}},
        {"data/shader/Shimmer.fxb", {"TShader"}, {"Mat", "Param"}},
        {"data/shader/Blur.fxb", {"TShader"}, {"Mat", "CenterTexel", "BlurPower", "TexelU", "TexelV"}},
    };
    EXPECT_EQ(datatool::PassEffectFiles().size(), std::size(expected));
    for (const Expect& e : expected) {
        std::string error;
        std::unique_ptr<Effect> effect = Effect::CreateFromArchive(device_, e.path, &error);
        ASSERT_TRUE(effect) << e.path << ": " << error;
        for (const char* t : e.techniques) EXPECT_NE(effect->GetTechniqueByName(t), kNoHandle) << e.path << " " << t;
        for (const char* p : e.parameters) EXPECT_NE(effect->GetParameterByName(p), kNoHandle) << e.path << " " << p;
    }
    EXPECT_EQ(device_->TakeGlError(), 0u);
}

TEST_F(PassTest, EffectLoadingReportsMissingAndBrokenEntries) {
    ErrorCapture errors;
    std::unique_ptr<Effect> effect;
    EXPECT_EQ(LoadPassEffect(device_, "data/shader/Blur.fxb", "Blur", "No Found Shader File", &effect), kPassEffectOk);
    EXPECT_TRUE(effect);
    EXPECT_NE(SystemLog::Instance().Text().find("D3DXCreateEffectFromFile Blur ok\n"), std::string::npos);

    std::unique_ptr<Effect> missing;
    EXPECT_EQ(LoadPassEffect(device_, "data/shader/Nothing.fxb", "Nothing", "No Found Shader Files", &missing),
              kPassEffectFailed);
    EXPECT_FALSE(missing);
    ASSERT_EQ(errors.reports().size(), 1u);
    EXPECT_EQ(errors.reports()[0].caption, "Error");
    EXPECT_EQ(errors.reports()[0].text, "No Found Shader Files");
    EXPECT_NE(SystemLog::Instance().Text().find("###Error::D3DXCreateEffectFromFile No Found Shader Files\n"),
              std::string::npos);

    // An entry that does not build: the builder's text is shown and logged after the result code.
    LoadShaderArchive({{"shader/Blur.fxb", "@effect 1\n@technique TShader\n@pass\n@vertex\nvoid main() { oops }\n"
                                           "@fragment\nvoid main() {}\n"}});
    errors.Clear();
    EXPECT_EQ(LoadPassEffect(device_, "data/shader/Blur.fxb", "Blur", "No Found Shader File", &missing),
              kPassEffectFailed);
    ASSERT_EQ(errors.reports().size(), 1u);
    EXPECT_NE(errors.reports()[0].text.find("syntax error"), std::string::npos) << errors.reports()[0].text;
    const std::string log = SystemLog::Instance().Text();
    EXPECT_NE(log.find("###Error::D3DXCreateEffectFromFile (-2147467259)\n"), std::string::npos);
    EXPECT_NE(log.find(errors.reports()[0].text), std::string::npos);
}

TEST_F(PassTest, PassesWithoutEffectsStayOffAndTheirStepsDoNothing) {
    LoadShaderArchive({{"shader/version.txt", "1"}});
    ErrorCapture errors;
    BrightnessPass bloom;
    EXPECT_FALSE(bloom.Create(&graphics_, &host_));
    bloom.OnResetDevice();
    EXPECT_FALSE(bloom.IsReady());
    // The frame still gets its clear; the finishing steps leave the frame's target alone.
    graphics_.SetClearColor(0xFF102030u);
    bloom.Begin();
    EXPECT_FALSE(bloom.IsActive());
    EXPECT_EQ(device_->GetRenderTarget(0), device_->BackBuffer());
    bloom.EndScene();
    bloom.Filter();
    bloom.Compose();
    EXPECT_EQ(ReadBack()[0], 0xFF102030u);

    MonoTonePass mono;
    BlurPass blur;
    ShimmerPass shimmer;
    ShadowMapPass shadow;
    ScreenCapturePass capture;
    EXPECT_TRUE(mono.Create(&graphics_, &host_));
    EXPECT_TRUE(blur.Create(&graphics_, &host_));
    EXPECT_TRUE(shimmer.Create(&graphics_, &host_));
    EXPECT_TRUE(shadow.Create(&graphics_, &host_));
    EXPECT_TRUE(capture.Create(&graphics_, &host_));
    mono.OnResetDevice();
    blur.OnResetDevice();
    shimmer.OnResetDevice();
    shadow.OnResetDevice();
    EXPECT_FALSE(mono.MakeTargets());
    EXPECT_FALSE(blur.MakeTargets());
    EXPECT_FALSE(shimmer.MakeTargets());
    EXPECT_FALSE(shadow.MakeTargets());
    blur.SetPower(3.0f);
    blur.SetCenter(Vec2(0.2f, 0.2f));
    using Step = std::function<void()>;
    for (const Step& step : {Step([&] { mono.Begin(); }), Step([&] { blur.Begin(); }), Step([&] { shimmer.Begin(); }),
                             Step([&] { shadow.Begin(); })}) {
        step();
        EXPECT_EQ(device_->GetRenderTarget(0), device_->BackBuffer());
        EXPECT_TRUE(host_.beginScene_);
    }
    mono.End();
    blur.End();
    shimmer.End();
    EXPECT_EQ(ReadBack()[0], 0xFF102030u);
    // Each missing effect was reported with its pass's own text.
    EXPECT_EQ(errors.Count("No Found Shader File"), 3u);   // bloom (stopping at its first), blur, shadow map
    EXPECT_EQ(errors.Count("No Found Shader Files"), 2u);  // monotone, shimmer
}

// ---- mosaic ----

TEST_F(PassTest, MosaicDivisorThreeStretchesEachCapturedPixelOverThreeByThreeBlocks) {
    ScreenCapturePass capture;
    ASSERT_TRUE(capture.Create(&graphics_, &host_));
    EXPECT_EQ(capture.GetDivisor(), 1.0f);
    capture.SetDivisor(3.0f);
    capture.Begin();
    platform::Texture* target = capture.GetCaptureTexture();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->width(), 266);  // 800 / 3, truncated
    EXPECT_EQ(target->height(), 200);
    EXPECT_EQ(device_->GetRenderTarget(0), target);
    EXPECT_EQ(device_->GetViewport().width, 266);
    ClearTarget(0xFF000000u);
    DrawRect(0, 0, 266, 200, MakePattern(266, 200));
    capture.End();
    EXPECT_EQ(capture.GetCaptureTexture(), nullptr);
    EXPECT_EQ(device_->GetRenderTarget(0), device_->BackBuffer());
    // Point filtering stays on after the last mosaic frame.
    EXPECT_EQ(device_->GetSamplerState(0, platform::SS::MagFilter), platform::TFilter::Point);

    const std::vector<uint32_t> pixels = ReadBack();
    // Down a column every captured pixel covers exactly three rows; along a row three columns, four for the
    // two columns that 800 = 3 x 266 + 2 leaves over.
    for (int x : {0, 1, 400, 799}) {
        int run = 1;
        std::set<uint32_t> seen;
        for (int y = 1; y <= kHeight; ++y) {
            if (y < kHeight && At(pixels, x, y) == At(pixels, x, y - 1)) {
                ++run;
                continue;
            }
            EXPECT_EQ(run, 3) << "column " << x << " row " << y;
            seen.insert(At(pixels, x, y - 1));
            run = 1;
        }
        EXPECT_EQ(seen.size(), 200u);
    }
    for (int y : {0, 299, 599}) {
        std::vector<int> runs;
        int run = 1;
        for (int x = 1; x <= kWidth; ++x) {
            if (x < kWidth && At(pixels, x, y) == At(pixels, x - 1, y)) {
                ++run;
                continue;
            }
            runs.push_back(run);
            run = 1;
        }
        EXPECT_EQ(runs.size(), 266u);
        EXPECT_EQ(std::count(runs.begin(), runs.end(), 3), 264);
        EXPECT_EQ(std::count(runs.begin(), runs.end(), 4), 2);
    }
}

TEST_F(PassTest, MosaicDivisorIsKeptWithinTheBackBuffer) {
    ScreenCapturePass capture;
    ASSERT_TRUE(capture.Create(&graphics_, &host_));
    struct Case {
        float divisor;
        int width, height;
    };
    for (const Case c : {Case{1.0f, 800, 600}, Case{0.0f, 800, 600}, Case{-4.0f, 800, 600}, Case{0.5f, 800, 600},
                         Case{8.0f, 100, 75}, Case{600.0f, 1, 1}, Case{1e9f, 1, 1}}) {
        capture.SetDivisor(c.divisor);
        capture.Begin();
        ASSERT_TRUE(capture.GetCaptureTexture()) << c.divisor;
        EXPECT_EQ(capture.GetCaptureTexture()->width(), c.width) << c.divisor;
        EXPECT_EQ(capture.GetCaptureTexture()->height(), c.height) << c.divisor;
        capture.End();
        EXPECT_EQ(device_->GetRenderTarget(0), device_->BackBuffer());
    }
    // A divisor that is no number at all counts as 1.
    capture.SetDivisor(std::numeric_limits<float>::quiet_NaN());
    capture.Begin();
    ASSERT_TRUE(capture.GetCaptureTexture());
    EXPECT_EQ(capture.GetCaptureTexture()->width(), 800);
    capture.End();
    // An end step without a begin step draws nothing.
    ClearTarget(0xFF123456u);
    capture.End();
    EXPECT_EQ(ReadBack()[0], 0xFF123456u);
}

// ---- monotone ----

TEST_F(PassTest, MonotoneTurnsEveryPixelGrey) {
    MonoTonePass mono;
    ASSERT_TRUE(mono.Create(&graphics_, &host_));
    // The begin step makes the targets.
    mono.Begin();
    EXPECT_NE(device_->GetRenderTarget(0), device_->BackBuffer());
    ClearTarget(0xFF80C0F0u);
    DrawRect(100, 100, 300, 200, nullptr, 0xFFFF0000u);
    DrawRect(400, 300, 700, 500, MakePattern(300, 200));
    mono.End();
    EXPECT_EQ(device_->GetRenderTarget(0), device_->BackBuffer());
    const std::vector<uint32_t> pixels = ReadBack();
    std::set<uint32_t> greys;
    for (uint32_t p : pixels) {
        ASSERT_EQ(Red(p), Green(p));
        ASSERT_EQ(Green(p), Blue(p));
        greys.insert(p);
    }
    EXPECT_GT(greys.size(), 100u);  // the picture is still there, in grey
    // The red quad is darker than the light background's grey, as their brightness says.
    EXPECT_LT(Red(At(pixels, 200, 150)), Red(At(pixels, 50, 50)));
}

// ---- shimmer ----

class ShimmerTest : public PassTest {
protected:
    void SetUp() override {
        PassTest::SetUp();
        // A distortion image that pushes everything it covers fully sideways.
        host_.sharedTexture_ = CreateTexture(16, 16, std::vector<uint32_t>(256, 0xFFFF8080u));
        ASSERT_TRUE(shimmer_.Create(&graphics_, &host_));
        ASSERT_TRUE(shimmer_.MakeTargets());
        pattern_ = MakePattern(kWidth, kHeight);
    }
    void TearDown() override {
        shimmer_.Release();
        host_.sharedTexture_.reset();  // before the device goes
        PassTest::TearDown();
    }
    std::vector<uint32_t> Frame(bool withShimmer) {
        if (withShimmer) shimmer_.Begin();
        DrawRect(0, 0, kWidth, kHeight, pattern_);
        if (withShimmer) shimmer_.End();
        return ReadBack();
    }
    ShimmerPass shimmer_;
    platform::Texture* pattern_ = nullptr;
};

TEST_F(ShimmerTest, CreationTakesTheSharedImageAndReleaseGivesItBack) {
    EXPECT_EQ(host_.textureResets_, 1);
    ASSERT_EQ(host_.sharedLoads_.size(), 1u);
    EXPECT_EQ(host_.sharedLoads_[0], "data/system/shimmer.bmp");
    EXPECT_FLOAT_EQ(shimmer_.GetParam(), 0.1f);
    shimmer_.Release();
    EXPECT_EQ(host_.sharedReleases_, 1);
    shimmer_.Release();
    EXPECT_EQ(host_.sharedReleases_, 1);
}

TEST_F(ShimmerTest, ScaleZeroLeavesTheFrameAsItWas) {
    const std::vector<uint32_t> plain = Frame(false);
    shimmer_.SetParam(0.3f);
    shimmer_.SetScale(0.0f);
    const std::vector<uint32_t> shimmered = Frame(true);
    EXPECT_EQ(shimmered, plain);
    // The distortion stayed uniform mid grey; sampler 1 is left on point filtering.
    const std::vector<uint32_t> distortion = ReadBack(shimmer_.GetDistortionTexture());
    EXPECT_TRUE(std::all_of(distortion.begin(), distortion.end(), [](uint32_t p) { return p == 0x80808080u; }));
    EXPECT_EQ(device_->GetSamplerState(1, platform::SS::MinFilter), platform::TFilter::Point);
    EXPECT_EQ(device_->GetRenderState(platform::RS::AlphaBlendEnable), 1u);
}

TEST_F(ShimmerTest, TheImageDisplacesThePictureWhereItLiesAndNowhereElse) {
    const std::vector<uint32_t> plain = Frame(false);
    shimmer_.SetParam(0.3f);
    shimmer_.SetScale(0.5f);  // 200 x 200 units, centred on the world origin: the middle of the screen
    const std::vector<uint32_t> shimmered = Frame(true);
    EXPECT_NE(At(shimmered, 400, 300), At(plain, 400, 300));
    EXPECT_EQ(At(shimmered, 100, 100), At(plain, 100, 100));
    EXPECT_EQ(At(shimmered, 700, 500), At(plain, 700, 500));
    // Param 0 takes the displacement away again.
    shimmer_.SetParam(0.0f);
    EXPECT_EQ(Frame(true), plain);
}

// ---- blur ----

TEST_F(PassTest, BlurSpreadsAOnePixelDot) {
    BlurPass blur;
    ASSERT_TRUE(blur.Create(&graphics_, &host_));
    // The first begin step makes the chain.
    blur.SetCenter(Vec2(0.5f, 0.5f));
    const auto frame = [&](float power) {
        blur.SetPower(power);
        blur.Begin();
        EXPECT_FALSE(host_.IsBeginSceneEnabled());
        EXPECT_EQ(device_->GetRenderTarget(0), blur.GetChainTexture(0));
        graphics_.SetClearColor(0xFF000000u);
        graphics_.BeginFrame();
        DrawRect(600, 300, 601, 301, nullptr, 0xFFFFFFFFu);  // 200 pixels right of the centre
        blur.End();
        EXPECT_TRUE(host_.IsBeginSceneEnabled());
        EXPECT_EQ(device_->GetRenderTarget(0), device_->BackBuffer());
        return ReadBack();
    };
    // Without power the dot stays one pixel.
    std::vector<uint32_t> pixels = frame(0.0f);
    EXPECT_EQ(At(pixels, 600, 300), 0xFFFFFFFFu);
    EXPECT_EQ(At(pixels, 601, 300), 0xFF000000u);
    EXPECT_EQ(At(pixels, 599, 300), 0xFF000000u);
    // With power it smears away from the centre along the line through it, and fades.
    pixels = frame(2.0f);
    EXPECT_LT(Red(At(pixels, 600, 300)), 0x80u);
    int lit = 0;
    for (int x = 0; x < kWidth; ++x) {
        if (x < 600) {
            EXPECT_EQ(At(pixels, x, 300), 0xFF000000u) << x;
        }
        lit += Red(At(pixels, x, 300)) > 0;
    }
    EXPECT_GE(lit, 20);
    EXPECT_GT(Red(At(pixels, 614, 300)), 0x10u);
    for (int x = 600; x < 640; ++x) EXPECT_EQ(At(pixels, x, 290), 0xFF000000u) << x;
}

TEST_F(PassTest, BlurAndShadowMapReachTheirDefinedStartingState) {
    BlurPass blur;
    ASSERT_TRUE(blur.Create(&graphics_, &host_));
    ASSERT_TRUE(blur.MakeTargets());
    for (int i = 0; i < BlurPass::kChainLength; ++i) {
        ASSERT_TRUE(blur.GetChainTexture(i));
        EXPECT_EQ(blur.GetChainTexture(i)->width(), kWidth);
    }
    EXPECT_EQ(device_->GetRenderTarget(0), device_->BackBuffer());

    ShadowMapPass shadow;
    ASSERT_TRUE(shadow.Create(&graphics_, &host_));
    EXPECT_EQ(shadow.GetLightPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(shadow.GetLightTarget(), Vec3(0, 0, 0));
    EXPECT_EQ(shadow.GetNear(), 1.0f);
    EXPECT_EQ(shadow.GetFar(), 2000.0f);
    EXPECT_EQ(shadow.GetOrthoScale(), 1.0f);
    ASSERT_TRUE(shadow.MakeTargets());
    EXPECT_EQ(shadow.GetShadowMap()->width(), 1024);
    EXPECT_EQ(shadow.GetShadowMap()->format(), platform::TextureFormat::R32F);
}

// ---- bloom ----

class BloomTest : public PassTest {
protected:
    void SetUp() override {
        PassTest::SetUp();
        ASSERT_TRUE(bloom_.Create(&graphics_, &host_));
        bloom_.OnResetDevice();
        ASSERT_TRUE(bloom_.MakeTargets());
        graphics_.SetClearColor(0xFF000000u);
    }
    void TearDown() override {
        bloom_.Release();
        PassTest::TearDown();
    }
    // One frame: the models drawn through the pass in the ortho camera (pixels, origin at the centre), then the
    // three finishing steps.
    std::vector<uint32_t> Frame(std::vector<Model*> models) {
        bloom_.Begin();
        EXPECT_TRUE(bloom_.IsActive());
        sceneTarget_ = device_->GetRenderTarget(0);
        host_.SetWorldOrtho(Matrix::Identity());
        device_->SetTexture(0, nullptr);  // as a draw slot sets its texture first: these are untextured
        for (Model* m : models) bloom_.DrawModel(m);
        bloom_.EndScene();
        EXPECT_FALSE(bloom_.IsActive());
        EXPECT_EQ(device_->GetRenderTarget(1), nullptr);
        bloom_.Filter();
        bloom_.Compose();
        return ReadBack();
    }
    BrightnessPass bloom_;
    platform::Texture* sceneTarget_ = nullptr;  // where the last frame's scene was drawn
};

TEST_F(BloomTest, StartsWithItsSettingsAndQuarterTargets) {
    EXPECT_FLOAT_EQ(bloom_.GetBorder(), 0.4f);
    EXPECT_FLOAT_EQ(bloom_.GetAddColor(), 1.3f);
    EXPECT_EQ(bloom_.GetBlurCount(), 3);
    EXPECT_FALSE(bloom_.IsActive());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(bloom_.GetQuarterTexture(i)->width(), 200);
        EXPECT_EQ(bloom_.GetQuarterTexture(i)->height(), 150);
    }
    // Blur counts from outside are held to at least one pass and at most sixteen.
    for (auto [asked, kept] : {std::pair{2, 2}, {0, 1}, {-5, 1}, {1, 1}, {16, 16}, {1000000, 16}}) {
        bloom_.SetBlurCount(asked);
        EXPECT_EQ(bloom_.GetBlurCount(), kept) << asked;
    }
}

TEST_F(BloomTest, BrightensAroundABrightQuadAndLeavesADarkFrameDark) {
    std::vector<uint32_t> dark = Frame({});
    EXPECT_TRUE(std::all_of(dark.begin(), dark.end(), [](uint32_t p) { return (p & 0xFFFFFFu) == 0; }));

    FlatMesh quad(device_, -50, 50, 50, -50);  // pixels 350..450, 250..350
    const std::vector<uint32_t> bloomed = Frame({&quad});
    EXPECT_EQ(At(bloomed, 400, 300) & 0xFFFFFFu, 0xFFFFFFu);
    // Around the quad the bright parts, blurred, spill onto the black: most just outside, fading with distance.
    const uint32_t near = Red(At(bloomed, 346, 300)), further = Red(At(bloomed, 336, 300));
    EXPECT_GT(near, 8u);
    EXPECT_GT(near, further);
    EXPECT_GT(Red(At(bloomed, 400, 246)), 8u);
    EXPECT_EQ(At(bloomed, 100, 100) & 0xFFFFFFu, 0u);
    EXPECT_EQ(Red(At(bloomed, 346, 300)), Blue(At(bloomed, 346, 300)));

    // A border above the quad's brightness leaves nothing to bloom.
    bloom_.SetBorder(1.0f);
    const std::vector<uint32_t> plain = Frame({&quad});
    EXPECT_EQ(At(plain, 346, 300) & 0xFFFFFFu, 0u);
    EXPECT_EQ(At(plain, 400, 300) & 0xFFFFFFu, 0xFFFFFFu);
}

TEST_F(BloomTest, TheSceneGoesStraightIntoAFrameTargetOfItsSizeAndEndsOpaque) {
    graphics_.SetClearColor(0x00000000u);  // a transparent clear: the glow's compose still leaves alpha 1
    FlatMesh quad(device_, -50, 50, 50, -50);
    const std::vector<uint32_t> frame = Frame({&quad});
    EXPECT_EQ(sceneTarget_, device_->BackBuffer());
    EXPECT_EQ(device_->GetRenderTarget(0), device_->BackBuffer());
    EXPECT_EQ(At(frame, 400, 300), 0xFFFFFFFFu);
    EXPECT_EQ(At(frame, 100, 100), 0xFF000000u);
}

TEST_F(BloomTest, BlurPassesAlternateAndTheLastWrittenIsAdded) {
    FlatMesh quad(device_, -50, 50, 50, -50);
    for (auto [count, last] : {std::pair{3, 1}, {2, 0}, {1, 1}, {0, 1}}) {
        bloom_.SetBlurCount(count);
        Frame({&quad});
        EXPECT_EQ(bloom_.GetLastBlurResult(), bloom_.GetQuarterTexture(last)) << count;
    }
}

TEST_F(BloomTest, FogOnDrawsTheFogVariant) {
    FlatMesh quad(device_, -50, 50, 50, -50);
    host_.fogOn_ = true;
    host_.fogColor_ = Vec3(1.0f, 0.0f, 0.0f);
    host_.fogRange_ = Vec2(0.0f, 1.0f);  // everything beyond one unit is all fog
    bloom_.SetBorder(1.0f);
    EXPECT_EQ(At(Frame({&quad}), 400, 300) & 0xFFFFFFu, 0xFF0000u);
    host_.fogOn_ = false;
    EXPECT_EQ(At(Frame({&quad}), 400, 300) & 0xFFFFFFu, 0xFFFFFFu);
}

TEST_F(BloomTest, WithoutADrawThroughThePassNoGlowIsMadeAndTheFrameStillEndsOpaque) {
    // A transparent clear, a white rectangle drawn outside the pass (it writes black to the bright parts).
    graphics_.SetClearColor(0x00000000u);
    bloom_.Begin();
    DrawRect(350.0f, 250.0f, 450.0f, 350.0f, nullptr);
    bloom_.EndScene();
    const uint64_t before = device_->drawCount();
    bloom_.Filter();
    bloom_.Compose();
    // Nothing to tone-map, blur or add: one draw that makes the frame opaque.
    EXPECT_EQ(device_->drawCount() - before, 1u);
    const std::vector<uint32_t> frame = ReadBack();
    EXPECT_EQ(At(frame, 400, 300), 0xFFFFFFFFu);
    EXPECT_EQ(At(frame, 346, 300), 0xFF000000u);
    EXPECT_EQ(At(frame, 100, 100), 0xFF000000u);

    // A clear colour that is not black is bright wherever nothing covers it, and glows.
    graphics_.SetClearColor(0xFF202020u);
    const std::vector<uint32_t> grey = Frame({});
    EXPECT_GT(Red(At(grey, 100, 100)), 0x30u);
    EXPECT_EQ(Red(At(grey, 100, 100)), Blue(At(grey, 100, 100)));
}

TEST_F(BloomTest, ComposeFitsTheSmallerTargetOfTheMosaic) {
    ScreenCapturePass capture;
    ASSERT_TRUE(capture.Create(&graphics_, &host_));
    capture.SetDivisor(2.0f);
    capture.Begin();
    platform::Texture* small = capture.GetCaptureTexture();
    ASSERT_TRUE(small);
    FlatMesh quad(device_, 250, -200, 350, -280);  // pixels 650..750, 500..580 of the full-size scene
    bloom_.SetBorder(1.0f);
    Frame({&quad});
    // The whole scene lands in the 400 x 300 capture, at half size.
    EXPECT_NE(sceneTarget_, small);
    EXPECT_EQ(device_->GetRenderTarget(0), small);
    std::vector<uint32_t> pixels(400 * 300);
    ASSERT_TRUE(device_->ReadPixels(small, 0, 0, 400, 300, pixels.data()));
    EXPECT_EQ(pixels[270 * 400 + 350] & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(pixels[100 * 400 + 100] & 0xFFFFFFu, 0u);
    capture.End();
}

// ---- shadow map ----

class ShadowTest : public PassTest {
protected:
    void SetUp() override {
        PassTest::SetUp();
        ASSERT_TRUE(shadow_.Create(&graphics_, &host_));
        ASSERT_TRUE(shadow_.MakeTargets());
        // The light looks along the camera's own axis, so a caster's shadow lies right behind it.
        shadow_.SetLightPosition(0.0f, 0.0f, -1000.0f);
        shadow_.SetLightTarget(0.0f, 0.0f, 0.0f);
        graphics_.SetClearColor(0xFF000000u);
    }
    void TearDown() override {
        shadow_.Release();
        PassTest::TearDown();
    }
    // A frame: the casters into the map, then a white screen-filling receiver in the plane z = 0.
    std::vector<uint32_t> Frame(bool withCaster, bool receiver3D = false) {
        return FrameWith(
            [&, withCaster] {
                if (!withCaster) return;
                host_.SetWorldOrtho(MatrixTranslation(casterAt_.x, casterAt_.y, -100.0f));
                shadow_.DrawCaster2D(&caster_);
            },
            receiver3D);
    }
    std::vector<uint32_t> FrameWith(std::function<void()> casters, bool receiver3D = false) {
        host_.casters_ = std::move(casters);
        const uint64_t before = device_->drawCount();
        shadow_.Begin();
        mapDraws_ = device_->drawCount() - before;
        EXPECT_EQ(device_->GetRenderTarget(0), device_->BackBuffer());
        EXPECT_EQ(device_->GetDepthSurface(), device_->AutoDepthSurface());
        graphics_.BeginFrame();
        host_.SetWorldOrtho(Matrix::Identity());
        if (receiver3D)
            shadow_.DrawModel(&flat_);
        else
            shadow_.DrawModel2D(&receiver_);
        shadow_.End();
        return ReadBack();
    }
    ShadowMapPass shadow_;
    Vec2 casterAt_;
    uint64_t mapDraws_ = 0;  // the draw calls the last frame's map took
    Model2D caster_ = [] {
        Model2D m;
        m.SetCenteredQuad(50.0f, 50.0f, 0.0f, 1.0f, 0.0f, 1.0f);  // pixels 350..450, 250..350
        return m;
    }();
    Model2D receiver_ = [] {
        Model2D m;
        m.SetCenteredQuad(400.0f, 300.0f, 0.0f, 1.0f, 0.0f, 1.0f);
        return m;
    }();
    FlatMesh flat_{nullptr, -400, 300, 400, -300};
};

TEST_F(ShadowTest, ACasterDarkensTheReceiverBehindItAndNothingElse) {
    const std::vector<uint32_t> lit = Frame(false);
    EXPECT_TRUE(std::all_of(lit.begin(), lit.end(), [](uint32_t p) { return p == 0xFFFFFFFFu; }));
    casterAt_ = Vec2(200.0f, 100.0f);  // right of and above the middle: pixels 550..650, 150..250
    const std::vector<uint32_t> shadowed = Frame(true);
    // Shadow is the ambient light (0.5) on the receiver's white, exactly where the caster stands.
    for (int y = 0; y < kHeight; y += 5)
        for (int x = 0; x < kWidth; x += 5) {
            const bool behind = x >= 552 && x < 648 && y >= 152 && y < 248;
            const bool edge = x >= 548 && x < 652 && y >= 148 && y < 252;
            if (behind) {
                ASSERT_EQ(At(shadowed, x, y), 0xFF808080u) << x << "," << y;
            } else if (!edge) {
                ASSERT_EQ(At(shadowed, x, y), 0xFFFFFFFFu) << x << "," << y;
            }
        }
    // Receivers after the begin step draw with the 2D technique.
    EXPECT_EQ(shadow_.GetEffect()->GetTechnique(), shadow_.GetEffect()->GetTechniqueByName("Scene"));
}

TEST_F(ShadowTest, StillSceneryIsDrawnOnceWhileMovingCastersAreDrawnEveryFrame) {
    // Scenery left of the middle (pixels 150..250, 250..350), which moves only when told; the moving caster at
    // casterAt_, at a depth of its own.
    Vec3 sceneryAt(-200.0f, 0.0f, -100.0f);
    float movingZ = -100.0f;
    const auto casters = [&] {
        host_.SetWorldOrtho(MatrixTranslation(sceneryAt.x, sceneryAt.y, sceneryAt.z));
        shadow_.DrawCaster2D(&caster_, ShadowMapPass::CasterKind::Scenery);
        host_.SetWorldOrtho(MatrixTranslation(casterAt_.x, casterAt_.y, movingZ));
        shadow_.DrawCaster2D(&caster_);
    };
    const auto shadowed = [](const std::vector<uint32_t>& frame, int x, int y) {
        return At(frame, x, y) == 0xFF808080u;
    };
    casterAt_ = Vec2(200.0f, 100.0f);  // pixels 550..650, 150..250
    std::vector<uint32_t> frame = FrameWith(casters);
    EXPECT_EQ(mapDraws_, 2u);
    EXPECT_TRUE(shadowed(frame, 200, 300));
    EXPECT_TRUE(shadowed(frame, 600, 200));

    // Nothing moved: only the moving caster is drawn again, and the picture is the same.
    EXPECT_TRUE(FrameWith(casters) == frame);
    EXPECT_EQ(mapDraws_, 1u);

    // The moving caster's shadow follows it and leaves its old place; the scenery's stays.
    casterAt_ = Vec2(-100.0f, -150.0f);  // pixels 250..350, 400..500
    frame = FrameWith(casters);
    EXPECT_EQ(mapDraws_, 1u);
    EXPECT_TRUE(shadowed(frame, 300, 450));
    EXPECT_FALSE(shadowed(frame, 600, 200));
    EXPECT_TRUE(shadowed(frame, 200, 300));

    // Over the scenery but behind the receiver, the moving caster leaves the scenery's nearer depth in the map.
    casterAt_ = Vec2(-200.0f, 0.0f);
    movingZ = 100.0f;
    frame = FrameWith(casters);
    EXPECT_TRUE(shadowed(frame, 200, 300));
    EXPECT_FALSE(shadowed(frame, 300, 450));

    // Moved scenery, or a moved light, is drawn again.
    sceneryAt = Vec3(0.0f, 100.0f, -100.0f);  // pixels 350..450, 150..250
    frame = FrameWith(casters);
    EXPECT_EQ(mapDraws_, 2u);
    EXPECT_TRUE(shadowed(frame, 400, 200));
    EXPECT_FALSE(shadowed(frame, 200, 280));
    shadow_.SetLightPosition(0.0f, 0.0f, -900.0f);
    FrameWith(casters);
    EXPECT_EQ(mapDraws_, 2u);
    FrameWith(casters);
    EXPECT_EQ(mapDraws_, 1u);
}

TEST_F(ShadowTest, AMovingMeshIsWipedFromTheMapOnlyWhereItWas) {
    // A 100 x 100 mesh caster over still scenery; the light looks straight along z at scale 1, so each unit is
    // a texel of the map and a pixel of the screen.
    FlatMesh mesh(device_, -50, 50, 50, -50);
    Vec2 meshAt(200.0f, 100.0f);  // pixels 550..650, 150..250
    const auto casters = [&] {
        host_.SetWorldOrtho(MatrixTranslation(-200.0f, 0.0f, -100.0f));  // pixels 150..250, 250..350
        shadow_.DrawCaster2D(&caster_, ShadowMapPass::CasterKind::Scenery);
        host_.SetWorldOrtho(MatrixTranslation(meshAt.x, meshAt.y, -100.0f));
        shadow_.DrawCaster(&mesh);
    };
    const auto shadowed = [](const std::vector<uint32_t>& frame, int x, int y) {
        return At(frame, x, y) == 0xFF808080u;
    };
    std::vector<uint32_t> frame = FrameWith(casters);
    EXPECT_TRUE(shadowed(frame, 600, 200));
    EXPECT_TRUE(shadowed(frame, 200, 300));
    // Still: the same picture, from a copy of no more than the mesh's square and its two-texel margin.
    EXPECT_TRUE(FrameWith(casters) == frame);
    EXPECT_LE(shadow_.restoredTexels(), 104u * 104u);
    EXPECT_GT(shadow_.restoredTexels(), 0u);
    // Moved: its old shadow is gone, the new one and the scenery's are there.
    meshAt = Vec2(-100.0f, -150.0f);  // pixels 250..350, 400..500
    frame = FrameWith(casters);
    EXPECT_FALSE(shadowed(frame, 600, 200));
    EXPECT_FALSE(shadowed(frame, 552, 152));
    EXPECT_FALSE(shadowed(frame, 647, 247));
    EXPECT_TRUE(shadowed(frame, 300, 450));
    EXPECT_TRUE(shadowed(frame, 200, 300));
    EXPECT_LE(shadow_.restoredTexels(), 104u * 104u);
}

TEST_F(ShadowTest, A3DReceiverIsLitAndShadowedAndLeavesThe2DTechniqueSelected) {
    // Without a normal, or facing the light: fully lit, down to the ambient light in shadow.
    for (const Vec3 normal : {Vec3(), Vec3(0.0f, 0.0f, -1.0f)}) {
        flat_ = FlatMesh(device_, -400, 300, 400, -300, normal);
        const std::vector<uint32_t> shadowed = Frame(true, true);
        EXPECT_GE(Red(At(shadowed, 100, 100)), 0xF0u) << normal.z;  // the light is a point: nearly square on
        EXPECT_EQ(At(shadowed, 400, 300), 0xFF808080u) << normal.z;
        EXPECT_EQ(shadow_.GetEffect()->GetTechnique(), shadow_.GetEffect()->GetTechniqueByName("Scene"));
    }
    // Turned away from the light: the ambient light alone, shadow or not.
    flat_ = FlatMesh(device_, -400, 300, 400, -300, Vec3(0.0f, 0.0f, 1.0f));
    const std::vector<uint32_t> away = Frame(true, true);
    EXPECT_EQ(At(away, 100, 100), 0xFF808080u);
    EXPECT_EQ(At(away, 400, 300), 0xFF808080u);
}

TEST_F(ShadowTest, ASurfaceSteepToTheLightCastsNoShadowOnItself) {
    // A strip turned about 86 degrees from the light, its depth falling 15 units a texel from left to right, with
    // the light 0.4 of a texel aside: each pixel reads the map's depth of the strip 6 units nearer the light than
    // itself. No speckles of shadow on it, while a caster 300 units before it still shadows it.
    shadow_.SetLightPosition(0.4f, 0.0f, -1000.0f);
    shadow_.SetLightTarget(0.4f, 0.0f, 0.0f);
    const FlatMesh strip(device_, -16, 100, 16, -100, Vec3(), 240.0f, -240.0f);  // pixels 384..416, 200..400
    const auto frameWith = [&](bool caster) {
        flat_ = strip;
        return FrameWith(
            [&, caster] {
                host_.SetWorldOrtho(Matrix::Identity());
                shadow_.DrawCaster(&flat_);
                if (!caster) return;
                host_.SetWorldOrtho(MatrixTranslation(0.0f, 100.0f, -300.0f));
                shadow_.DrawCaster2D(&caster_);  // pixels 350..450, 150..250
            },
            true);
    };
    std::vector<uint32_t> frame = frameWith(false);
    int speckles = 0;
    for (int y = 202; y < 398; ++y)
        for (int x = 386; x < 414; ++x) speckles += At(frame, x, y) != 0xFFFFFFFFu;
    EXPECT_EQ(speckles, 0);
    frame = frameWith(true);
    EXPECT_EQ(At(frame, 400, 220), 0xFF808080u);
    EXPECT_EQ(At(frame, 400, 300), 0xFFFFFFFFu);
}

TEST_F(ShadowTest, ReceiversAreFoggedOnlyWhileFogIsOn) {
    host_.fogColor_ = Vec3(1.0f, 0.0f, 0.0f);
    host_.fogRange_ = Vec2(0.0f, 1.0f);
    EXPECT_EQ(At(Frame(false), 100, 100), 0xFFFFFFFFu);
    host_.fogOn_ = true;
    EXPECT_EQ(At(Frame(false), 100, 100), 0xFFFF0000u);
}

TEST_F(ShadowTest, ALightLookingAtItselfCastsNoShadowUntilItIsSet) {
    shadow_.SetLightPosition(5.0f, 5.0f, 5.0f);
    shadow_.SetLightTarget(5.0f, 5.0f, 5.0f);
    bool castersDrawn = false;
    host_.casters_ = [&] { castersDrawn = true; };
    shadow_.Begin();
    EXPECT_FALSE(castersDrawn);
    const std::vector<uint32_t> frame = Frame(true);
    EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](uint32_t p) { return p == 0xFFFFFFFFu; }));
    const std::string line = "ShadowMapPass::Begin light position equals its target: no shadows";
    const std::string log = SystemLog::Instance().Text();
    EXPECT_NE(log.find(line), std::string::npos);
    EXPECT_EQ(log.find(line), log.rfind(line));  // once, not every frame
    shadow_.SetLightPosition(0.0f, 0.0f, -1000.0f);
    EXPECT_EQ(At(Frame(true), 400, 300), 0xFF808080u);
}

TEST_F(ShadowTest, TheMapCoversTheOrthoScaleAndCastersDrawOnlyInItsBeginStep) {
    // Scale 2: 2048 units square, so a point 1000 units off the light's axis still lands in the map.
    shadow_.SetOrthoScale(2.0f);
    shadow_.Begin();
    const Vec3 p = Vec3TransformCoord(Vec3(1000.0f, 0.0f, 0.0f), shadow_.GetLightViewProjection());
    EXPECT_NEAR(p.x, 1000.0f / 1024.0f, 1e-5f);
    shadow_.SetOrthoScale(1.0f);
    shadow_.Begin();
    EXPECT_NEAR(Vec3TransformCoord(Vec3(1000.0f, 0.0f, 0.0f), shadow_.GetLightViewProjection()).x,
                1000.0f / 512.0f, 1e-5f);
    // With the blur's own scene running, the map is drawn without a scene bracket of its own; either way the
    // frame's target and depth come back.
    host_.EnableBeginScene(false);
    shadow_.Begin();
    EXPECT_EQ(device_->GetRenderTarget(0), device_->BackBuffer());
    EXPECT_EQ(device_->GetDepthSurface(), device_->AutoDepthSurface());
}

}  // namespace
