// The render manager with its six passes: creation at start-up, the screen-effect modes (request, refuse,
// clear) and the frames they run in, bloom and shadows through whole frames, device loss, and passes whose
// effects are missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/assets/BmpFile.h"
#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/passes/BlurPass.h"
#include "engine/render/passes/BrightnessPass.h"
#include "engine/render/passes/MonoTonePass.h"
#include "engine/render/passes/ScreenCapturePass.h"
#include "engine/render/passes/ShadowMapPass.h"
#include "engine/render/passes/ShimmerPass.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "platform/RenderDevice.h"
#include "tests/stage/Stage.h"
#include "tools/content/PassShaders.h"

using namespace kovolib;

namespace {

class RenderManagerPassesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(stage_.OpenDevice("passes", &error)) << error;
        device_ = stage_.gl();
        SystemLog::Release();
    }
    void TearDown() override {
        stage_.Close();
        SystemLog::Release();
    }

    // The start-up: archives, the manager, the six passes in the game's order, the first reset.
    void StartUp(bool withPassEffects) {
        ArchiveManager::Instance().ReleaseAll();
        ArchiveWriter shaders;
        shaders.Add(stage::kBasicEffectEntry, stage::BasicEffectFile());
        if (withPassEffects)
            for (const auto& [name, text] : datatool::PassEffectFiles()) shaders.Add(name, text);
        ASSERT_TRUE(stage_.Mount("data/shader.dat", 1, shaders));
        ArchiveWriter system;
        const std::vector<uint8_t> grey(16 * 16 * 4, 0x80);
        system.Add("system/shimmer.bmp", WriteBmp32(grey.data(), 16, 16));
        ASSERT_TRUE(stage_.Mount("data/system.dat", 0, system));
        std::string error;
        ASSERT_TRUE(stage_.StartRenderer(&error)) << error;
        ASSERT_TRUE(stage_.StartPasses());
    }

    uint32_t Pixel(int x, int y) {
        uint32_t p = 0;
        EXPECT_TRUE(device_->ReadPixels(device_->BackBuffer(), x, y, 1, 1, &p));
        return p;
    }

    stage::Stage stage_;
    GraphicsDevice& graphics_ = stage_.device();
    platform::RenderDevice* device_ = nullptr;
};

TEST_F(RenderManagerPassesTest, StartUpMakesAllSixPassesAndEachMakesItsTargetsWhenFirstUsed) {
    StartUp(true);
    RenderManager& rm = RenderManager::Instance();
    ASSERT_TRUE(rm.GetCapturePass());
    ASSERT_TRUE(rm.GetMonoTonePass());
    ASSERT_TRUE(rm.GetBlurPass());
    ASSERT_TRUE(rm.GetShimmerPass());
    ASSERT_TRUE(rm.GetShadowPass());
    ASSERT_TRUE(rm.GetBrightnessPass());
    const auto ready = [&] {
        return rm.GetMonoTonePass()->IsReady() || rm.GetBlurPass()->IsReady() || rm.GetShimmerPass()->IsReady() ||
               rm.GetShadowPass()->IsReady() || rm.GetBrightnessPass()->IsReady();
    };
    const auto made = [&] {
        return rm.GetMonoTonePass()->MakeTargets() && rm.GetBlurPass()->MakeTargets() &&
               rm.GetShimmerPass()->MakeTargets() && rm.GetShadowPass()->MakeTargets() &&
               rm.GetBrightnessPass()->MakeTargets();
    };
    EXPECT_FALSE(ready()) << "no pass has a target before it runs";
    EXPECT_TRUE(made());
    // The shimmer image is held as a shared texture.
    EXPECT_TRUE(TextureManager::Instance().FindShared("data/system/shimmer.bmp"));
    // A second creation keeps the pass there is.
    BlurPass* blur = rm.GetBlurPass();
    rm.CreateBlurPass();
    EXPECT_EQ(rm.GetBlurPass(), blur);
    // Device loss takes the targets; after the reset the next use makes them again.
    rm.OnLostDevice();
    EXPECT_FALSE(rm.GetBrightnessPass()->IsReady());
    EXPECT_FALSE(rm.GetShadowPass()->IsReady());
    rm.OnResetDevice();
    EXPECT_TRUE(made());
    const std::string log = SystemLog::Instance().Text();
    for (const char* name : {"MonoTone", "brightness_multi_sampling", "tone_mapping", "blur_filter", "ShadowMap",
                             "Shimmer", "Blur"})
        EXPECT_NE(log.find(std::string("D3DXCreateEffectFromFile ") + name + " ok\n"), std::string::npos) << name;
}

TEST_F(RenderManagerPassesTest, ScreenEffectRequestRefuseClearTable) {
    StartUp(true);
    RenderManager& rm = RenderManager::Instance();
    constexpr uint32_t kPending = kScreenEffectPending;
    enum Step { kRequest, kBegin, kEnd };
    struct Row {
        Step step;
        uint32_t mode;      // for a request
        bool result;        // of a request
        uint32_t after;     // the mode word afterwards
    };
    const Row rows[] = {
        {kRequest, 1, true, 1 | kPending},   // a request waits for the next begin step
        {kRequest, 3, false, 1 | kPending},  // refused while one runs, even before its begin step
        {kBegin, 0, false, 1},               // the begin step clears the request bit
        {kRequest, 4, false, 1},
        {kEnd, 0, false, 1},
        {kBegin, 0, false, 1},               // a running mode runs every frame
        {kEnd, 0, false, 1},
        {kRequest, 0, false, 0},             // 0 clears at once, and answers false
        {kRequest, 0, false, 0},
        {kRequest, 3, true, 3 | kPending},   // after a clear a new request succeeds
        {kRequest, 2, false, 3 | kPending},
        {kRequest, 0, false, 0},             // cleared before it ever began
        {kRequest, 4, true, 4 | kPending},
        {kBegin, 0, false, 4},
        {kEnd, 0, false, 4},
        {kRequest, 0, false, 0},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(index++);
        switch (row.step) {
            case kRequest: EXPECT_EQ(rm.SetScreenEffect(row.mode), row.result); break;
            case kBegin: ASSERT_TRUE(rm.BeginFrame()); break;
            case kEnd: rm.EndFrame(); break;
        }
        EXPECT_EQ(rm.GetScreenEffect(), row.after);
    }
}

TEST_F(RenderManagerPassesTest, AModeRequestedMidFrameBeginsWithTheNextFrame) {
    StartUp(true);
    RenderManager& rm = RenderManager::Instance();
    ASSERT_TRUE(rm.BeginFrame());
    EXPECT_TRUE(rm.SetScreenEffect(kScreenEffectBlur));
    EXPECT_EQ(device_->GetRenderTarget(0), device_->BackBuffer());
    rm.EndFrame();  // no end step: the blur has not begun
    EXPECT_TRUE(rm.IsBeginSceneEnabled());
    EXPECT_EQ(rm.GetScreenEffect(), kScreenEffectBlur | kScreenEffectPending);

    ASSERT_TRUE(rm.BeginFrame());
    EXPECT_FALSE(rm.IsBeginSceneEnabled());
    EXPECT_EQ(device_->GetRenderTarget(0), rm.GetBlurPass()->GetChainTexture(0));
    rm.EndFrame();
    EXPECT_TRUE(rm.IsBeginSceneEnabled());
    EXPECT_EQ(device_->GetRenderTarget(0), device_->BackBuffer());
}

TEST_F(RenderManagerPassesTest, AModeClearedMidFrameStillBringsTheFrameToTheBackBuffer) {
    StartUp(true);
    RenderManager& rm = RenderManager::Instance();
    for (uint32_t mode : {kScreenEffectCapture, kScreenEffectMonoTone, kScreenEffectBlur, kScreenEffectShimmer}) {
        SCOPED_TRACE(mode);
        graphics_.SetClearColor(0xFF000000u);
        ASSERT_TRUE(rm.BeginFrame());
        rm.EndFrame();
        ASSERT_TRUE(rm.SetScreenEffect(mode));
        graphics_.SetClearColor(0xFF3366CCu);
        ASSERT_TRUE(rm.BeginFrame());
        EXPECT_NE(device_->GetRenderTarget(0), device_->BackBuffer());
        EXPECT_FALSE(rm.SetScreenEffect(kScreenEffectNone));
        rm.EndFrame();
        EXPECT_EQ(device_->GetRenderTarget(0), device_->BackBuffer());
        EXPECT_TRUE(rm.IsBeginSceneEnabled());
        EXPECT_EQ(rm.GetCapturePass()->GetCaptureTexture(), nullptr);
        // The frame reached the back buffer through the pass (in grey for the monotone).
        const uint32_t p = Pixel(400, 300);
        if (mode == kScreenEffectMonoTone)
            EXPECT_TRUE(((p >> 16) & 0xFF) == (p & 0xFF) && (p & 0xFF) > 0x30) << std::hex << p;
        else
            EXPECT_EQ(p, 0xFF3366CCu);
        // The next frame runs plainly.
        graphics_.SetClearColor(0xFF102030u);
        ASSERT_TRUE(rm.BeginFrame());
        EXPECT_EQ(device_->GetRenderTarget(0), device_->BackBuffer());
        rm.EndFrame();
        EXPECT_EQ(Pixel(400, 300), 0xFF102030u);
    }
}

TEST_F(RenderManagerPassesTest, BloomAndShadowsRunThroughWholeFrames) {
    StartUp(true);
    RenderManager& rm = RenderManager::Instance();
    rm.SetBrightnessEnabled(true);
    rm.SetShadowMapEnabled(true);
    rm.GetShadowPass()->SetLightPosition(0.0f, 500.0f, -500.0f);
    graphics_.SetClearColor(0xFF000000u);
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_TRUE(rm.BeginFrame());
        EXPECT_TRUE(rm.IsBrightnessActive());
        // With a black clear the bright parts wait for the first draw through the pass.
        EXPECT_EQ(device_->GetRenderTarget(1), nullptr);
        EXPECT_EQ(rm.GetShadowPass()->GetEffect()->GetTechnique(),
                  rm.GetShadowPass()->GetEffect()->GetTechniqueByName("Scene"));
        rm.EndFrame();
        EXPECT_FALSE(rm.IsBrightnessActive());
        EXPECT_EQ(device_->GetRenderTarget(0), device_->BackBuffer());
        EXPECT_EQ(device_->GetRenderTarget(1), nullptr);
        EXPECT_EQ(Pixel(400, 300), 0xFF000000u);
    }
    // The field background flushes the bloom itself; the end of the frame then has nothing left to do.
    ASSERT_TRUE(rm.BeginFrame());
    rm.FlushBrightness();
    EXPECT_FALSE(rm.IsBrightnessActive());
    EXPECT_EQ(device_->GetRenderTarget(1), nullptr);
    rm.EndFrame();
    EXPECT_EQ(device_->GetRenderTarget(0), device_->BackBuffer());
    EXPECT_EQ(device_->TakeGlError(), 0u);
}

TEST_F(RenderManagerPassesTest, BloomSwitchedOffMidFrameStillBringsTheFrameToTheBackBuffer) {
    StartUp(true);
    RenderManager& rm = RenderManager::Instance();
    graphics_.SetClearColor(0xFF3366CCu);
    ASSERT_TRUE(rm.BeginFrame());
    rm.EndFrame();
    rm.SetBrightnessEnabled(true);
    graphics_.SetClearColor(0xFF000000u);
    ASSERT_TRUE(rm.BeginFrame());
    ASSERT_TRUE(rm.IsBrightnessActive());
    rm.SetBrightnessEnabled(false);
    rm.EndFrame();
    EXPECT_FALSE(rm.IsBrightnessActive());
    EXPECT_EQ(device_->GetRenderTarget(0), device_->BackBuffer());
    EXPECT_EQ(device_->GetRenderTarget(1), nullptr);
    EXPECT_EQ(Pixel(400, 300), 0xFF000000u);
    // The next frames, with bloom off and on again, are drawn where they are shown.
    for (bool bloom : {false, true}) {
        SCOPED_TRACE(bloom);
        rm.SetBrightnessEnabled(bloom);
        graphics_.SetClearColor(bloom ? 0xFF000000u : 0xFF102030u);
        ASSERT_TRUE(rm.BeginFrame());
        rm.EndFrame();
        EXPECT_EQ(device_->GetRenderTarget(0), device_->BackBuffer());
        EXPECT_EQ(Pixel(400, 300), bloom ? 0xFF000000u : 0xFF102030u);
    }
}

TEST_F(RenderManagerPassesTest, PassesWhoseEffectsAreMissingStayOffAndFramesGoOn) {
    ErrorCapture errors;
    StartUp(false);
    RenderManager& rm = RenderManager::Instance();
    EXPECT_TRUE(rm.GetCapturePass());  // needs no effect
    EXPECT_FALSE(rm.GetMonoTonePass());
    EXPECT_FALSE(rm.GetBlurPass());
    EXPECT_FALSE(rm.GetShimmerPass());
    EXPECT_FALSE(rm.GetShadowPass());
    EXPECT_FALSE(rm.GetBrightnessPass());
    EXPECT_TRUE(errors.Contains("No Found Shader File"));
    EXPECT_TRUE(errors.Contains("No Found Shader Files"));
    const std::string log = SystemLog::Instance().Text();
    EXPECT_NE(log.find("RenderManager::CreateBrightnessPass Error::the pass is off"), std::string::npos);
    // Bloom, shadows and an effect without its pass: the frame is cleared and presented plainly.
    rm.SetBrightnessEnabled(true);
    rm.SetShadowMapEnabled(true);
    EXPECT_TRUE(rm.SetScreenEffect(kScreenEffectBlur));
    graphics_.SetClearColor(0xFF204060u);
    ASSERT_TRUE(rm.BeginFrame());
    EXPECT_FALSE(rm.IsBrightnessActive());
    EXPECT_TRUE(rm.IsBeginSceneEnabled());
    EXPECT_EQ(device_->GetRenderTarget(0), device_->BackBuffer());
    rm.EndFrame();
    EXPECT_EQ(Pixel(10, 10), 0xFF204060u);
}

}  // namespace
