// The effect player's frame on an offscreen device (run with SDL_VIDEODRIVER=offscreen where there is no
// display): 200 listed effects of 50 textured particles each, one update of all of them and one draw batch,
// between the renderer's frame brackets.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "effects/BMEffect.h"
#include "effects/BMManager.h"
#include "effects/EffectPlayer.h"
#include "effects/kit/BmbFormat.h"
#include "engine/assets/TgaFile.h"
#include "engine/render/RenderManager.h"
#include "engine/scene/ObjectManager.h"
#include "platform/RenderDevice.h"
#include "tests/stage/Stage.h"

namespace {

using namespace effects::kit;

// 50 soft sparks that never run out, so the count stays the same frame after frame.
std::vector<uint8_t> SparksFile() {
    EmitterDesc sparks;
    sparks.kind = EmitterKind::Billboard;
    sparks.flags = kRadial;
    sparks.blend = BlendMode::Additive;
    // Index into effect.textures below: 0 is "glow", whose picture the benchmark puts in the
    // archive as game/effect/texture/glow.tga.
    sparks.texture = 0;
    // The burst equals the maximum, so the emitter is full from its first emission.
    sparks.maxParticles = sparks.burst = 50;
    sparks.duration = 0;
    sparks.lifeMin = sparks.lifeMax = 1.0e5f;
    sparks.speedMin = 0.05f;
    sparks.speedMax = 0.2f;
    sparks.drag = 0.01f;
    sparks.sizeStart = 8;
    sparks.sizeEnd = 2;
    sparks.spinMin = -0.1f;
    sparks.spinMax = 0.1f;
    sparks.colors[1] = {1, 0.5f, 0.2f, 0.8f};
    EffectData effect;
    effect.textures = {u"glow"};
    effect.emitters = {sparks};
    return WriteBmb(effect);
}

// A white 32 x 32 picture whose alpha falls with the squared distance from the centre: 254 at
// pixel (15, 15), 15 at (0, 15) and 0 in the corners.
std::vector<uint8_t> GlowTexture() {
    constexpr int kSide = 32;
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Samples at pixel centres, scaled to -1..1; the 16 is half of kSide, so the two must
            // change together.
            const float dx = (x + 0.5f) / 16.0f - 1.0f, dy = (y + 0.5f) / 16.0f - 1.0f;
            const float fall = 1.0f - (dx * dx + dy * dy);
            // Outside the circle fall is negative, and converting a negative product to uint8_t
            // would be undefined, hence the test.
            rgba.insert(rgba.end(), {255, 255, 255, static_cast<uint8_t>(fall > 0 ? fall * 255.0f : 0.0f)});
        }
    return kovolib::WriteTga(rgba.data(), kSide, kSide, true);
}

// The branches nest instead of returning early, so that each failure still reaches the shutdown at
// the end.
void BM_EffectPlayerFrame200x50(benchmark::State& state) {
    stage::Stage stage;
    auto& player = kovolib::EffectPlayer::Instance();
    kovolib::EffectPlayer::Install();
    std::string error;
    if (!bench::OpenRenderStage(stage, {{"game/effect/bmsln/bench_sparks.bmb", SparksFile()},
                                        {"game/effect/texture/glow.tga", GlowTexture()}},
                                &error)) {
        state.SkipWithError(error.c_str());
    } else {
        auto& renderer = kovolib::RenderManager::Instance();
        // Looked up only once the stage's renderer has started; without a manager there is nothing
        // to create effects with.
        if (!player.GetManager()) {
            state.SkipWithError("renderer not initialised");
        } else {
            kovolib::BMManager& manager = *player.GetManager();
            // From 1000 units away a vertical angle of 0.7 shows about 365 units above and below
            // the origin and 487 to each side, so the origins of the whole grid below are in view.
            manager.SetView(kovolib::MatrixLookAtLH({0, 0, -1000}, {0, 0, 0}, {0, 1, 0}));
            manager.SetProjection(kovolib::MatrixPerspectiveFovLH(0.7f, 4.0f / 3.0f, 1, 5000));
            for (int i = 0; i < 200; ++i) {
                const kovolib::BMEffectHandle fx = player.Create("bench_sparks", 5000);
                if (!fx) break;
                // Rows of 20: effect 45 is in column 5 of row 2, at (-150, -90). The row number
                // needs the integer division before the cast.
                fx.Translate({static_cast<float>(i % 20) * 30 - 300, static_cast<float>(i / 20) * 30 - 150, 0});
                fx.ApplyTransform();
            }
            // Also catches the early break above. After SkipWithError the timed loop runs no
            // iterations.
            if (player.effects().size() != 200) state.SkipWithError("effects not made");
            platform::RenderDevice* gl = stage.gl();
            for (auto _ : state) {
                if (!renderer.BeginFrame()) {
                    state.SkipWithError("frame refused");
                    // SkipWithError does not leave a loop that is already running, so the break is
                    // needed.
                    break;
                }
                player.UpdateAll();
                player.DrawAll();
                renderer.EndFrame();
                uint32_t pixel = 0;  // waits for the frame to be drawn
                gl->ReadPixels(gl->BackBuffer(), 0, 0, 1, 1, &pixel);
                benchmark::DoNotOptimize(pixel);
            }
            // Items are particles, 10,000 a frame.
            state.SetItemsProcessed(state.iterations() * 200 * 50);
            // The batch count is a running total and is divided by the frames; the dropped count
            // is reported undivided.
            state.counters["batches/frame"] =
                static_cast<double>(manager.renderer().batchesDrawn()) / static_cast<double>(state.iterations());
            state.counters["dropped"] = manager.vertexRing().droppedVertices();
        }
    }
    // Scene end, effects, then the stage: renderer, textures, archives.
    player.Shutdown();
    // The object manager is a singleton that outlives this run, so its effect player is cleared
    // here.
    kovolib::ObjectManager::Instance().SetEffectPlayer(nullptr);
    stage.Close();
}
BENCHMARK(BM_EffectPlayerFrame200x50)->Unit(benchmark::kMillisecond);

}  // namespace
