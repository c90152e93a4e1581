// The render manager's six passes on the data tool's own output, started as the game starts them: every effect
// and the shimmer image load without a report, and frames run through every screen effect with bloom and
// shadows on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/ArchiveManager.h"
#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "engine/render/passes/BlurPass.h"
#include "engine/render/passes/BrightnessPass.h"
#include "engine/render/passes/MonoTonePass.h"
#include "engine/render/passes/ShadowMapPass.h"
#include "engine/render/passes/ShimmerPass.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "platform/RenderDevice.h"
#include "tests/stage/Stage.h"
#include "tests/support/GeneratedTree.h"
#include "tools/DataTree.h"

namespace {

TEST(PassesContent, TheSixPassesStartOnTheShippedDataAndRunEveryScreenEffect) {
    const datatool::DataTree& tree = testsupport::GeneratedTree();
    // The archive manager is a singleton that outlives each test, so whatever an earlier test
    // mounted is dropped before slots 0 and 1 are filled.
    kovolib::ArchiveManager::Instance().ReleaseAll();
    stage::Stage stage;
    int slot = 0;
    for (const char* path : {"data/system.dat", "data/shader.dat"}) {
        ASSERT_TRUE(stage.Mount(path, slot, tree.archives().at(path))) << path;
        ++slot;
    }
    {
        // The inner block ends the capture's life before the log is released at the bottom of the
        // test.
        kovolib::ErrorCapture errors;
        std::string error;
        ASSERT_TRUE(stage.OpenDevice("passes content", &error)) << error;
        ASSERT_TRUE(stage.StartRenderer(&error)) << error;
        stage.StartPasses();
        kovolib::RenderManager& rm = kovolib::RenderManager::Instance();
        ASSERT_TRUE(rm.GetCapturePass());
        // The && stops at a null pass, so a missing one fails the assertion instead of being
        // dereferenced by MakeTargets.
        ASSERT_TRUE(rm.GetMonoTonePass() && rm.GetMonoTonePass()->MakeTargets());
        ASSERT_TRUE(rm.GetBlurPass() && rm.GetBlurPass()->MakeTargets());
        ASSERT_TRUE(rm.GetShimmerPass() && rm.GetShimmerPass()->MakeTargets());
        ASSERT_TRUE(rm.GetShadowPass() && rm.GetShadowPass()->MakeTargets());
        ASSERT_TRUE(rm.GetBrightnessPass() && rm.GetBrightnessPass()->MakeTargets());
        // This test never asks for the image by name before this lookup, so it must have come in
        // during the start-up calls above.
        const kovolib::SharedTexture* shimmer =
            kovolib::TextureManager::Instance().FindShared("data/system/shimmer.bmp");
        ASSERT_TRUE(shimmer && shimmer->texture);

        rm.SetBrightnessEnabled(true);
        rm.SetShadowMapEnabled(true);
        rm.GetShadowPass()->SetLightPosition(0.0f, 500.0f, -500.0f);
        // Brightness and shadows stay on throughout while the screen effects take turns; each is
        // reset to none before the next, so no two modes are mixed.
        for (uint32_t mode : {kovolib::kScreenEffectCapture, kovolib::kScreenEffectMonoTone,
                              kovolib::kScreenEffectBlur, kovolib::kScreenEffectShimmer}) {
            ASSERT_TRUE(rm.SetScreenEffect(mode));
            // The second frame starts from whatever state the first one left behind, which a
            // single frame would not show.
            for (int frame = 0; frame < 2; ++frame) {
                ASSERT_TRUE(rm.BeginFrame());
                rm.EndFrame();
                // A pass that left its own target bound would send later drawing off screen, so
                // target 0 must be the back buffer again after every frame.
                EXPECT_EQ(stage.gl()->GetRenderTarget(0), stage.gl()->BackBuffer()) << mode;
            }
            rm.SetScreenEffect(kovolib::kScreenEffectNone);
        }
        // Read once after all modes, so a failure here does not tell which effect raised the
        // error.
        EXPECT_EQ(stage.gl()->TakeGlError(), 0u);
        // The streamed text is evaluated only when the expectation fails, so element 0 is not read
        // from an empty list.
        EXPECT_TRUE(errors.reports().empty()) << errors.reports()[0].text;

        stage.Close();
    }
    kovolib::SystemLog::Release();
}

}  // namespace
