// Text costs on an offscreen device (run with SDL_VIDEODRIVER=offscreen where there is no display): a new
// message in the message window's box (every changed cell rendered and uploaded), and one frame of the box
// with three full lines shown.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/render/RenderManager.h"
#include "engine/text/TextBox.h"
#include "platform/Cp932.h"
#include "platform/RenderDevice.h"

namespace {

// The renderer's stage with the message window's text box.
class TextStage {
public:
    bool Open(std::string* error) {
        if (!bench::OpenRenderStage(stage_, {}, error)) return false;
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
    }
    kovolib::TextBox& box() { return *box_; }
    platform::RenderDevice* gl() { return stage_.gl(); }

private:
    stage::Stage stage_;  // declared first: the box goes before the renderer
    kovolib::TextBox* box_ = nullptr;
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
        stage.gl()->Finish();  // waits for the 84 uploads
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
