// The renderer's costs on an offscreen device (run with SDL_VIDEODRIVER=offscreen where there is no display):
// a 512 x 512 PNG and a 512 x 512 8-bit BMP made into textures through the texture manager, and one frame of
// 1,000 textured quads drawn through the model registry.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/assets/BmpFile.h"
#include "engine/assets/PngFile.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "platform/RenderDevice.h"

namespace {

constexpr int kSide = 512;

// Decode, upload and release of one texture, waiting for the upload to finish.
void LoadTexture(benchmark::State& state, const std::string& name, const std::vector<uint8_t>& file) {
    stage::Stage stage;
    std::string error;
    if (!bench::OpenRenderStage(stage, {{name, file}}, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto& textures = kovolib::TextureManager::Instance();
    for (auto _ : state) {
        const kovolib::TEX_ID id = textures.Load("data/" + name);
        if (id < 2) {
            state.SkipWithError("load failed");
            break;
        }
        stage.device().GetDevice()->Finish();
        textures.Release(id);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * 4);
}

void BM_PngTexture512(benchmark::State& state) {
    const auto rgba = bench::BenchPicture(kSide, 7, true);
    LoadTexture(state, "bench.png", kovolib::WritePngRgba(rgba.data(), kSide, kSide, true));
}
BENCHMARK(BM_PngTexture512)->Unit(benchmark::kMillisecond);

void BM_Bmp8Texture512(benchmark::State& state) {
    const auto indices = bench::BenchIndexPicture(kSide);
    LoadTexture(state, "bench.bmp", kovolib::WriteBmp8(indices.data(), kSide, kSide, bench::BenchPalette()));
}
BENCHMARK(BM_Bmp8Texture512)->Unit(benchmark::kMillisecond);

// One frame as the 2D screens draw it: 1,000 quads from the model table, each with its texture, world
// transform and draw call, between the renderer's frame brackets.
void BM_ThousandQuadFrame(benchmark::State& state) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (int i = 0; i < 8; ++i) {
        std::vector<uint8_t> rgba(32 * 32 * 4, static_cast<uint8_t>(40 + 25 * i));
        files.push_back({"sprite" + std::to_string(i) + ".bmp", kovolib::WriteBmp32(rgba.data(), 32, 32)});
    }
    stage::Stage stage;
    std::string error;
    if (!bench::OpenRenderStage(stage, files, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto& renderer = kovolib::RenderManager::Instance();
    auto& textures = kovolib::TextureManager::Instance();
    std::vector<kovolib::TEX_ID> ids;
    for (int i = 0; i < 8; ++i) ids.push_back(textures.Load("data/sprite" + std::to_string(i) + ".bmp"));
    std::vector<kovolib::MDL_ID> models;
    for (int i = 0; i < 1000; ++i) models.push_back(renderer.CreateModel2D(12, 12, 0, 1, 0, 1));
    for (auto _ : state) {
        if (!renderer.BeginFrame()) {
            state.SkipWithError("frame refused");
            break;
        }
        for (int i = 0; i < 1000; ++i) {
            const float x = static_cast<float>(i % 40) * 20.0f - 390.0f;
            const float y = static_cast<float>(i / 40) * 24.0f - 290.0f;
            textures.SetTex(ids[static_cast<size_t>(i / 4 % 8)]);
            renderer.SetWorld2D(kovolib::MatrixTranslation(x, y, 0.0f));
            if (i % 10 == 0)
                renderer.DrawModelAlpha(models[static_cast<size_t>(i)], 0.5f);
            else
                renderer.DrawModelById(models[static_cast<size_t>(i)]);
        }
        renderer.EndFrame();
        uint32_t pixel = 0;  // waits for the frame to be drawn
        stage.device().GetDevice()->ReadPixels(stage.device().GetDevice()->BackBuffer(), 0, 0, 1, 1, &pixel);
        benchmark::DoNotOptimize(pixel);
    }
    renderer.ReleaseModels();
}
BENCHMARK(BM_ThousandQuadFrame)->Unit(benchmark::kMillisecond);

}  // namespace
