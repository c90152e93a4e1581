// The idle movie controller driven with a stand-in back end, and the frame copy.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/ReportError.h"
#include "engine/render/MoviePlayer.h"

using namespace kovolib;

namespace {

struct FakeControl : MovieControl {
    std::string* calls;
    double position = 0.0;
    explicit FakeControl(std::string* c) : calls(c) {}
    void Run() override { *calls += "run "; }
    void Pause() override { *calls += "pause "; }
    void Stop() override { *calls += "stop "; }
    double GetCurrentPosition() override { return position; }
    void SetCurrentPosition(double s) override {
        position = s;
        *calls += "rewind ";
    }
};

TEST(MoviePlayer, PausesWhileSuspendedLoopsAndStopsAtTheEnd) {
    MoviePlayer& player = MoviePlayer::Instance();
    player.Reset();
    player.Update(false);  // idle: nothing to do
    player.Stop();
    EXPECT_EQ(player.state(), MoviePlayer::kIdle);

    std::string calls;
    auto control = std::make_unique<FakeControl>(&calls);
    FakeControl* fake = control.get();
    player.Play(std::make_unique<MovieTexture>(std::move(control)), 2.0, true);
    EXPECT_EQ(player.state(), MoviePlayer::kPlaying);
    player.Update(true);
    player.Update(true);
    EXPECT_EQ(player.state(), MoviePlayer::kPaused);
    player.Update(false);
    EXPECT_EQ(player.state(), MoviePlayer::kPlaying);
    fake->position = 2.0;  // the end: with loop, from the start again
    player.Update(false);
    EXPECT_EQ(calls, "run pause run stop rewind run ");
    EXPECT_EQ(player.state(), MoviePlayer::kPlaying);

    // Without loop the end stops the player and deletes the movie (which stops its graph once more).
    calls.clear();
    auto once = std::make_unique<FakeControl>(&calls);
    once->position = 5.0;
    player.Play(std::make_unique<MovieTexture>(std::move(once)), 5.0, false);
    EXPECT_EQ(calls, "stop stop run ");  // the looping movie was stopped and released first
    player.Update(false);
    EXPECT_EQ(player.state(), MoviePlayer::kIdle);
    EXPECT_FALSE(player.HasMovie());
    player.Shutdown();
}

TEST(MovieTextureRenderer, AcceptsRgb24AndConvertsFrames) {
    ErrorCapture errors;
    MovieTextureRenderer renderer(nullptr);
    EXPECT_EQ(renderer.CheckMediaType(nullptr), kMoviePointer);
    VideoMediaType type;
    EXPECT_EQ(renderer.CheckMediaType(&type), kMovieInvalidArgument);
    type.videoInfoFormat = true;
    EXPECT_EQ(renderer.CheckMediaType(&type), kMovieFail);
    type.majorType = kMediaTypeVideo;
    type.subtype = kMediaSubtypeRgb24;
    EXPECT_EQ(renderer.CheckMediaType(&type), kMovieOk);
    type.width = 5;
    type.height = -2;
    EXPECT_EQ(renderer.SetMediaType(type), kMovieFail);  // no device for the texture
    EXPECT_TRUE(errors.Contains("Could not create Texture : MovieTextureRenderer::SetMediaType"));
    EXPECT_EQ(renderer.sourcePitch(), 16);
    EXPECT_EQ(renderer.height(), 2);
    // Sizes no texture can have are refused before any arithmetic on them.
    for (const auto& [width, height] : {std::pair{INT32_MAX, 2}, std::pair{5, INT32_MIN}, std::pair{0, 2}}) {
        type.width = width;
        type.height = height;
        EXPECT_EQ(renderer.SetMediaType(type), kMovieFail);
        EXPECT_EQ(renderer.sourcePitch(), 0);
        EXPECT_EQ(renderer.texture(), nullptr);
    }
    EXPECT_EQ(renderer.DoRenderSample(nullptr, 0), kMoviePointer);
    const uint8_t row[8] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(renderer.DoRenderSample(row, sizeof(row)), kMovieUnexpected);

    // Two pixels of blue, green, red with a padded source row.
    const uint8_t source[2 * 8] = {0x10, 0x20, 0xF8, 0xFF, 0x00, 0x88, 0, 0, 1, 2, 3, 4, 5, 6, 0, 0};
    uint32_t argb[4] = {};
    MovieTextureRenderer::CopyFrame(source, 8, reinterpret_cast<uint8_t*>(argb), 8, 2, 2, MovieTextureFormat::X8R8G8B8);
    EXPECT_EQ(argb[0], 0xFFF82010u);
    EXPECT_EQ(argb[1], 0xFF8800FFu);
    EXPECT_EQ(argb[2], 0xFF030201u);
    uint16_t words[4] = {};
    MovieTextureRenderer::CopyFrame(source, 8, reinterpret_cast<uint8_t*>(words), 4, 2, 2,
                                    MovieTextureFormat::A1R5G5B5);
    EXPECT_EQ(words[0], 0x8000 | (0xF8 >> 3) << 10 | (0x20 >> 3) << 5 | (0x10 >> 3));
    EXPECT_EQ(words[1], 0x8000 | (0x88 >> 3) << 10 | (0xFF >> 3));
}

}  // namespace
