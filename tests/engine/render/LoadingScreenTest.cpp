// The loading screen's worker on an offscreen device, driven by a manual clock.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/base/ReportError.h"
#include "engine/render/LoadingScreen.h"
#include "platform/Clock.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace kovolib;
using rendertest::SolidBmp;

namespace {

constexpr uint32_t kIcon0 = 0xFFFF0000, kIcon2 = 0xFF00FF00;
const char* const kNames[3] = {"data/load/walk_000.bmp", "data/load/walk_001.bmp", "data/load/walk_002.bmp"};

class LoadingScreenTest : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        // Frame 1 is missing: reported, and nothing is drawn for it.
        Start({{"load/walk_000.bmp", SolidBmp(kIcon0, 32, 32)}, {"load/walk_002.bmp", SolidBmp(kIcon2, 32, 32)}});
        platform::SetClockSource(&clock_);
    }
    void TearDown() override {
        LoadingScreen::Release();
        platform::SetClockSource(nullptr);
        RenderFixture::TearDown();
    }
    // One animation step: a little more than six frames of time, then wait until the worker has drawn it.
    void Step() {
        const int32_t drawn = LoadingScreen::FramesDrawn();
        clock_.Advance(97);
        for (int i = 0; i < 5000 && LoadingScreen::FramesDrawn() == drawn; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(LoadingScreen::FramesDrawn(), drawn + 1);
    }
    // Reads under the loading lock, so no frame of the worker is half drawn.
    uint32_t LockedPixel(int x, int y) {
        LoadingScreen::Lock();
        const uint32_t p = Pixel(x, y);
        LoadingScreen::Unlock();
        return p;
    }
    platform::ManualClock clock_{1000};
    ErrorCapture errors_;
};

TEST_F(LoadingScreenTest, OneWorkerStepsEverySixFramesAndShowsTheIconFromItsEleventhStep) {
    LoadingScreen::Initialize(kNames, 330, 230, 3, 6);
    EXPECT_TRUE(errors_.Contains("Texture Read Error::data/load/walk_001.bmp"));
    EXPECT_TRUE(LoadingScreen::HasContext()) << "made with the start-up, not at the first load";
    LoadingScreen::Start();
    LoadingScreen::Start();  // already running: no second worker
    EXPECT_TRUE(LoadingScreen::IsRunning());
    clock_.Advance(96);  // not more than the interval yet
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(LoadingScreen::FramesDrawn(), 0);
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(LoadingScreen::FramesDrawn(), 1) << "one step per interval, by one worker";
    EXPECT_EQ(LoadingScreen::TickCount(), 1);
    EXPECT_EQ(LoadingScreen::CurrentFrame(), 1);
    for (int step = 2; step <= 10; ++step) Step();
    // Ten steps: the black background only; the icon's place (730, 70 from the top-left) is black too.
    EXPECT_EQ(LockedPixel(10, 10), 0xFF000000u);
    EXPECT_EQ(LockedPixel(730, 70), 0xFF000000u);
    Step();
    EXPECT_EQ(LoadingScreen::CurrentFrame(), 11 % 3);
    EXPECT_EQ(LockedPixel(730, 70), kIcon2);
    EXPECT_EQ(LockedPixel(713, 70), 0xFF000000u);
    EXPECT_EQ(LockedPixel(745, 70), kIcon2);

    // Stop returns after the worker has ended: time going on draws nothing more.
    LoadingScreen::Stop();
    EXPECT_FALSE(LoadingScreen::IsRunning());
    const int32_t drawn = LoadingScreen::FramesDrawn();
    gl()->Clear(platform::kClearTarget, 0xFF123456, 1.0f, 0);
    clock_.Advance(1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(LoadingScreen::FramesDrawn(), drawn);
    EXPECT_EQ(Pixel(10, 10), 0xFF123456u);

    // The next load goes on from the frame where this one stopped, on a white background; its first steps
    // show no icon again.
    LoadingScreen::SetColor(0xFFFFFFFF);
    LoadingScreen::Start();
    Step();
    LoadingScreen::Stop();
    EXPECT_EQ(LoadingScreen::CurrentFrame(), 0);
    EXPECT_EQ(LoadingScreen::TickCount(), 1);
    EXPECT_EQ(Pixel(10, 10), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(730, 70), 0xFFFFFFFFu);
    EXPECT_EQ(gl()->TakeGlError(), 0u);
}

// The worker draws while the main thread loads a scene, which sets cameras and world transforms and draws
// the passes' first contents: a loading frame must leave the renderer's frame state as the main thread set it.
TEST_F(LoadingScreenTest, LoadingFramesLeaveTheMainThreadsWorldAndCameraAlone) {
    LoadingScreen::Initialize(kNames, 330, 230, 3, 6);
    const Matrix world = MatrixTranslation(1.0f, 2.0f, 3.0f);
    renderer().SetWorld3D(world);
    const Matrix worldViewProjection = renderer().GetWorldViewProjection();
    // A camera whose view x projection was handed over without the two factors (as a camera may do).
    const Matrix viewProjection = MatrixScaling(2.0f, 2.0f, 1.0f);
    device_.SetViewProjection(viewProjection);
    LoadingScreen::Start();
    for (int step = 1; step <= 11; ++step) Step();
    LoadingScreen::Stop();
    EXPECT_EQ(renderer().GetWorld(), world);
    EXPECT_EQ(renderer().GetWorldViewProjection(), worldViewProjection);
    EXPECT_EQ(*device_.GetViewProjection(), viewProjection);
    // The frames themselves are unchanged: background and icon where they always were.
    EXPECT_EQ(Pixel(10, 10), 0xFF000000u);
    EXPECT_EQ(Pixel(730, 70), kIcon2);
}

TEST_F(LoadingScreenTest, WithoutFramesNoWorkerStartsAndStopAloneReturns) {
    LoadingScreen::Stop();  // never started: returns at once
    LoadingScreen::Lock();
    LoadingScreen::Unlock();
    LoadingScreen::Initialize(kNames, 0, 0, 0, 6);
    EXPECT_FALSE(LoadingScreen::HasContext());
    LoadingScreen::Start();
    EXPECT_TRUE(LoadingScreen::IsRunning());
    clock_.Advance(500);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(LoadingScreen::FramesDrawn(), 0);
    LoadingScreen::Stop();
    EXPECT_FALSE(LoadingScreen::IsRunning());
}

}  // namespace
