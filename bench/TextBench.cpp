// Text costs on an offscreen device (run with SDL_VIDEODRIVER=offscreen where there is no display): a new
// message in the message window's box (every changed cell rendered and uploaded), and one frame of the box
// with three full lines shown.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ArchiveFile.h"
#include "engine/ArchiveManager.h"
#include "engine/BasicEffect.h"
#include "engine/EffectFile.h"
#include "engine/GraphicsDevice.h"
#include "engine/RenderManager.h"
#include "engine/TextBox.h"
#include "engine/TextureManager.h"
#include "engine/Window.h"
#include "platform/Cp932.h"
#include "platform/RenderDevice.h"
#include "platform/Window.h"

namespace {

// The device, the texture manager and the renderer on an offscreen window, shut down in the program's order.
class TextStage {
public:
    bool Open(std::string* error) {
        if (!platform::AcquireVideo(error)) return false;
        video_ = true;
        kovolib::ArchiveWriter writer;
        writer.Add("shader/sx_basic.fxb", kovolib::WriteEffect(kovolib::BasicEffectDesc()));
        archive_ = writer.Build();
        auto& archives = kovolib::ArchiveManager::Instance();
        archives.ReleaseAll();
        if (!archives.LoadFromMemory("data/bench.dat", 0, archive_.data(), archive_.size())) {
            *error = "archive not mounted";
            return false;
        }
        if (!window_.Create("lumivane", "bench", 1, true, false, true) || !device_.Initialize(window_.GetHandle(), 1)) {
            *error = "no device";
            return false;
        }
        kovolib::TextureManager::Instance().Reset(device_.GetDevice());
        if (!kovolib::RenderManager::Instance().Initialize(&device_)) {
            *error = "renderer not initialised";
            return false;
        }
        box_ = new kovolib::TextBox;
        box_->Create(nullptr, 28, 4);
        box_->SetSpeed(40);
        box_->SetLineSpacing(5);
        box_->SetColor(0xFF000000, false);
        box_->SetFont(2, 48);
        box_->SetFont(4, 700);
        box_->SetPosition(kovolib::Vec2(-340, -195));
        return true;
    }
    ~TextStage() {
        if (box_) {
            box_->Release();
            delete box_;
        }
        kovolib::RenderManager::Instance().Shutdown();
        kovolib::TextureManager::Instance().Shutdown();
        kovolib::ArchiveManager::Instance().ReleaseAll();
        device_.Release();
        window_.Destroy();
        if (video_) platform::ReleaseVideo();
    }
    kovolib::TextBox& box() { return *box_; }
    platform::RenderDevice* gl() { return device_.GetDevice(); }

private:
    std::vector<uint8_t> archive_;
    kovolib::GameWindowEx window_;
    kovolib::GraphicsDevice device_;
    kovolib::TextBox* box_ = nullptr;
    bool video_ = false;
};

// Three full lines of 28 double-byte characters, every cell different from the other message's.
std::string Message(bool second) {
    const std::string a = platform::Cp932("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふ");
    const std::string b = platform::Cp932("日本語の文章を一文字ずつ表示する窓の中身です。次は三行目");
    const std::string& line = second ? b : a;
    return line + "\r\n" + line + "\r\n" + line;
}

// Alternating two messages: 84 cells rendered and uploaded each time.
void BM_MessageSetText(benchmark::State& state) {
    TextStage stage;
    std::string error;
    if (!stage.Open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string messages[2] = {Message(false), Message(true)};
    int which = 0;
    for (auto _ : state) {
        stage.box().SetText(messages[which]);
        which ^= 1;
        stage.gl()->Flush();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 84);
}
BENCHMARK(BM_MessageSetText)->Unit(benchmark::kMillisecond);

// One frame of the box with the whole message shown: 84 glyph cells, each its own texture and quad.
void BM_MessageWindowFrame(benchmark::State& state) {
    TextStage stage;
    std::string error;
    if (!stage.Open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto& renderer = kovolib::RenderManager::Instance();
    stage.box().SetText(Message(false));
    stage.box().SetShowAll();
    for (auto _ : state) {
        if (!renderer.BeginFrame()) {
            state.SkipWithError("frame refused");
            break;
        }
        stage.box().Layout();
        stage.box().Draw();
        renderer.EndFrame();
        uint32_t pixel = 0;  // waits for the frame to be drawn
        stage.gl()->ReadPixels(stage.gl()->BackBuffer(), 0, 0, 1, 1, &pixel);
        benchmark::DoNotOptimize(pixel);
    }
}
BENCHMARK(BM_MessageWindowFrame)->Unit(benchmark::kMillisecond);

}  // namespace
