// The render manager's six passes on the data tool's own output, started as the game starts them: every effect
// and the shimmer image load without a report, and frames run through every screen effect with bloom and
// shadows on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/GameWindow.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/passes/BlurPass.h"
#include "engine/render/passes/BrightnessPass.h"
#include "engine/render/passes/MonoTonePass.h"
#include "engine/render/passes/ShadowMapPass.h"
#include "engine/render/passes/ShimmerPass.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "platform/RenderDevice.h"
#include "platform/Window.h"
#include "tools/DataTree.h"

namespace {

TEST(PassesContent, TheSixPassesStartOnTheShippedDataAndRunEveryScreenEffect) {
    datatool::DataTree tree;
    datatool::BuildAll(tree);
    auto& archives = kovolib::ArchiveManager::Instance();
    archives.ReleaseAll();
    std::vector<uint8_t> bytes[2];
    int slot = 0;
    for (const char* path : {"data/system.dat", "data/shader.dat"}) {
        bytes[slot] = tree.archives().at(path).Build();
        ASSERT_TRUE(archives.LoadFromMemory(path, slot, bytes[slot].data(), bytes[slot].size())) << path;
        ++slot;
    }
    std::string error;
    ASSERT_TRUE(platform::AcquireVideo(&error)) << error;
    {
        kovolib::ErrorCapture errors;
        kovolib::GameWindowEx window;
        kovolib::GraphicsDevice device;
        ASSERT_TRUE(window.Create("lumivane", "passes content", 1, true, false, true));
        ASSERT_TRUE(device.Initialize(window.GetHandle(), 1));
        kovolib::RenderManager& rm = kovolib::RenderManager::Instance();
        ASSERT_TRUE(rm.Initialize(&device));
        rm.CreatePasses();
        rm.ResetState();
        ASSERT_TRUE(rm.GetCapturePass());
        ASSERT_TRUE(rm.GetMonoTonePass() && rm.GetMonoTonePass()->IsReady());
        ASSERT_TRUE(rm.GetBlurPass() && rm.GetBlurPass()->IsReady());
        ASSERT_TRUE(rm.GetShimmerPass() && rm.GetShimmerPass()->IsReady());
        ASSERT_TRUE(rm.GetShadowPass() && rm.GetShadowPass()->IsReady());
        ASSERT_TRUE(rm.GetBrightnessPass() && rm.GetBrightnessPass()->IsReady());
        const kovolib::SharedTexture* shimmer =
            kovolib::TextureManager::Instance().FindShared("data/system/shimmer.bmp");
        ASSERT_TRUE(shimmer && shimmer->texture);

        rm.SetBrightnessEnabled(true);
        rm.SetShadowMapEnabled(true);
        rm.GetShadowPass()->SetLightPosition(0.0f, 500.0f, -500.0f);
        for (uint32_t mode : {kovolib::kScreenEffectCapture, kovolib::kScreenEffectMonoTone,
                              kovolib::kScreenEffectBlur, kovolib::kScreenEffectShimmer}) {
            ASSERT_TRUE(rm.SetScreenEffect(mode));
            for (int frame = 0; frame < 2; ++frame) {
                ASSERT_TRUE(rm.BeginFrame());
                rm.EndFrame();
                EXPECT_EQ(device.GetDevice()->GetRenderTarget(0), device.GetDevice()->BackBuffer()) << mode;
            }
            rm.SetScreenEffect(kovolib::kScreenEffectNone);
        }
        EXPECT_EQ(device.GetDevice()->TakeGlError(), 0u);
        EXPECT_TRUE(errors.reports().empty()) << errors.reports()[0].text;

        rm.Shutdown();
        kovolib::TextureManager::Instance().Shutdown();
        archives.ReleaseAll();
        device.Release();
        window.Destroy();
    }
    platform::ReleaseVideo();
    kovolib::SystemLog::Release();
}

}  // namespace
