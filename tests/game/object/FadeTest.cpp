// The fade's cover arithmetic: single-precision steps, the update on which each mode finishes, what happens once
// it has finished, and lengths below one frame.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/SystemLog.h"
#include "engine/render/RenderManager.h"
#include "engine/scene/ObjectConstants.h"
#include "game/object/Fade.h"

using palvo::Fade;

namespace {

// The update (counted from 1) on which the fade first reports finished; 0 when it has not within limit.
int FinishingUpdate(Fade& fade, int limit = 1000) {
    for (int update = 1; update <= limit; ++update) {
        fade.Update();
        if (fade.IsFinished()) return update;
    }
    return 0;
}

TEST(Fade, EachModeFinishesOnItsUpdate) {
    struct Case {
        int32_t mode, frames;  // mode -1: never started
        int finishing;
        float alpha;
    } cases[] = {
        {-1, 0, 60, 0.0f},   // opaque, clears over 60 frames by itself
        {0, 30, 30, 0.0f},  {4, 90, 90, 0.0f},
        {1, 30, 30, 1.0f},  {1, 60, 61, 1.0f},  // the summed float steps of 1/60 fall short after 60
        {5, 30, 30, 1.0f},
        {2, 60, 73, 1.0f},  // blurs alone for 60 updates, then covers in 13
        {3, 60, 90, 1.0f},  // coarsens for 60 updates, then covers in 30
        {1, 0, 1, 1.0f},    {1, -5, 1, 1.0f},  // a length below 1 frame is one frame
        {7, 10, 0, 1.0f},   // no such mode: nothing moves
    };
    for (const Case& c : cases) {
        kovolib::SystemLog::Release();
        Fade fade;
        fade.Init();
        EXPECT_EQ(fade.GetFlags(), kovolib::kFlagPostPass);
        if (c.mode >= 0) fade.Start(c.mode, c.frames);
        EXPECT_FALSE(fade.IsFinished());
        EXPECT_EQ(FinishingUpdate(fade), c.finishing) << "mode " << c.mode << " frames " << c.frames;
        EXPECT_EQ(fade.GetAlpha(), c.alpha) << "mode " << c.mode << " frames " << c.frames;
        EXPECT_EQ(kovolib::SystemLog::Instance().Text().find("Fade::Start Error") != std::string::npos,
                  c.mode >= 0 && c.frames < 1);
    }
}

TEST(Fade, StepsAreSinglePrecisionFractionsOfTheLength) {
    Fade fade;
    fade.Init();
    EXPECT_EQ(fade.GetStep(), 0.01667f);
    EXPECT_EQ(fade.GetFrames(), 60);
    fade.Start(2, 60);
    EXPECT_EQ(fade.GetStep(), 5.0f / 60.0f);
    EXPECT_EQ(fade.GetAlpha(), 0.0f);
    fade.Update();
    EXPECT_EQ(fade.GetPassLevel(), 20.0f / 60.0f);
    fade.Init();
    fade.Start(3, 60);
    EXPECT_EQ(fade.GetPassLevel(), 1.0f);
    fade.Update();
    EXPECT_EQ(fade.GetPassLevel(), 1.0f + 7.0f / 60.0f);
    EXPECT_EQ(fade.GetFrameCount(), 1);
}

TEST(Fade, UncoveringAClearFadeFinishesOnTheNextUpdate) {
    Fade fade;
    fade.Init();
    fade.Start(1, 10);  // clear, not yet updated
    fade.Start(0, 10);
    EXPECT_EQ(FinishingUpdate(fade), 1);
}

TEST(Fade, AFinishedFadeRemovesItselfUnlessToldToStay) {
    for (bool kill : {true, false}) {
        Fade fade;
        fade.Init();
        fade.SetKillWhenDone(kill);
        fade.Start(1, 2);
        fade.Update();
        fade.Update();
        EXPECT_TRUE(fade.IsFinished());
        EXPECT_EQ(fade.GetFlags() & kovolib::kFlagDead, 0u);  // finished, not yet gone
        fade.Update();
        EXPECT_EQ((fade.GetFlags() & kovolib::kFlagDead) != 0, kill);
        EXPECT_EQ(fade.GetAlpha(), 1.0f);  // the cover stays
    }
}

TEST(Fade, BlurAndMosaicLeaveTheScreenEffectAloneWithoutTheirPass) {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    if (renderer.GetBlurPass() || renderer.GetCapturePass()) GTEST_SKIP() << "passes present";
    for (int32_t mode : {2, 3}) {
        Fade fade;
        fade.Init();
        fade.Start(mode, 4);
        EXPECT_FALSE(fade.OwnsScreenEffect());
        EXPECT_EQ(renderer.GetScreenEffect(), kovolib::kScreenEffectNone);
        EXPECT_GT(FinishingUpdate(fade), 0);
    }
}

}  // namespace
