// The fade on an offscreen device: the picture each mode covers the screen with, and the blur and mosaic
// fades that end only the screen effect they started.
#include <gtest/gtest.h>

#include "engine/render/RenderManager.h"
#include "game/object/Fade.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tools/content/PassShaders.h"

using palvo::Fade;

namespace {

class FadeDrawTest : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        rendertest::Files files = {{"system/fade.bmp", rendertest::SolidBmp(0xFF000000u)},
                                   {"system/fade_white.bmp", rendertest::SolidBmp(0xFFFFFFFFu)}};
        for (const auto& [name, text] : datatool::PassEffectFiles())
            files.emplace_back(name, rendertest::Bytes(text.begin(), text.end()));
        Start(std::move(files));
        renderer().CreateBlurPass();
        renderer().CreateCapturePass();
        ASSERT_TRUE(renderer().ResetState());
        Fade::LoadResources();
    }
    // The fade drawn over a blue screen; the pixel in the middle.
    uint32_t Drawn(Fade& fade) {
        device_.SetClearColor(0xFF0000FFu);
        EXPECT_TRUE(renderer().BeginFrame());
        fade.Draw();
        renderer().EndFrame();
        return Pixel(400, 300) | 0xFF000000u;  // the colour; the alpha the blend leaves is not shown
    }
    // Updates until the fade reports finished, then once more (the update that ends its screen effect).
    static void RunOut(Fade& fade) {
        for (int i = 0; i < 1000 && !fade.IsFinished(); ++i) fade.Update();
        fade.Update();
    }
};

TEST_F(FadeDrawTest, WhiteForModesFourAndFiveBlackOtherwise) {
    struct Case {
        int mode;
        uint32_t color;
    } cases[] = {{-1, 0xFF000000u}, {0, 0xFF000000u}, {1, 0xFF000000u}, {4, 0xFFFFFFFFu}, {5, 0xFFFFFFFFu}};
    for (const Case& c : cases) {
        Fade fade;
        fade.Init();
        if (c.mode >= 0) fade.Start(c.mode, 10);
        if (c.mode == 1 || c.mode == 5) RunOut(fade);  // covered
        EXPECT_TRUE(rendertest::Near(Drawn(fade), c.color)) << "mode " << c.mode;
    }
    Fade half;
    half.Init();
    half.Start(1, 2);
    half.Update();  // half covered
    EXPECT_TRUE(rendertest::Near(Drawn(half), 0xFF000080u, 4));
    EXPECT_EQ(gl()->GetRenderState(platform::RS::ZWriteEnable), 1u);
}

TEST_F(FadeDrawTest, BlurAndMosaicEndOnlyTheScreenEffectTheyStarted) {
    ASSERT_NE(renderer().GetBlurPass(), nullptr);
    ASSERT_NE(renderer().GetCapturePass(), nullptr);
    for (int mode : {2, 3}) {
        Fade fade;
        fade.Init();
        fade.Start(mode, 4);
        EXPECT_TRUE(fade.OwnsScreenEffect());
        EXPECT_EQ(renderer().GetScreenEffect() & ~kovolib::kScreenEffectPending,
                  mode == 2 ? kovolib::kScreenEffectBlur : kovolib::kScreenEffectCapture);
        RunOut(fade);
        EXPECT_EQ(renderer().GetScreenEffect(), kovolib::kScreenEffectNone) << "mode " << mode;
    }
    // A shimmer runs: the blur fade's request is refused, and its end leaves the shimmer alone.
    ASSERT_TRUE(renderer().SetScreenEffect(kovolib::kScreenEffectShimmer));
    Fade fade;
    fade.Init();
    fade.Start(2, 4);
    EXPECT_FALSE(fade.OwnsScreenEffect());
    RunOut(fade);
    EXPECT_TRUE(fade.IsFinished());
    EXPECT_EQ(renderer().GetScreenEffect() & ~kovolib::kScreenEffectPending, kovolib::kScreenEffectShimmer);
    renderer().SetScreenEffect(kovolib::kScreenEffectNone);
}

}  // namespace
