// The renderer's costs on an offscreen device (run with SDL_VIDEODRIVER=offscreen where there is no display):
// a 512 x 512 PNG and a 512 x 512 8-bit BMP made into textures through the texture manager, and one frame of
// 1,000 textured quads drawn through the model registry.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ArchiveFile.h"
#include "engine/ArchiveManager.h"
#include "engine/BasicEffect.h"
#include "engine/BmpFile.h"
#include "engine/EffectFile.h"
#include "engine/GraphicsDevice.h"
#include "engine/PngFile.h"
#include "engine/RenderManager.h"
#include "engine/TextureManager.h"
#include "engine/Window.h"
#include "platform/RenderDevice.h"
#include "platform/Window.h"

namespace {

constexpr int kSide = 512;

std::vector<uint8_t> Picture() {
    std::vector<uint8_t> rgba(static_cast<size_t>(kSide) * kSide * 4);
    uint32_t noise = 7;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            noise = noise * 1664525u + 1013904223u;
            uint8_t* p = &rgba[(static_cast<size_t>(y) * kSide + x) * 4];
            const bool busy = ((x / 64) + (y / 64)) % 3 == 0;
            p[0] = static_cast<uint8_t>(busy ? noise >> 24 : x / 2);
            p[1] = static_cast<uint8_t>(busy ? noise >> 16 : y / 2);
            p[2] = static_cast<uint8_t>((x + y) / 4);
            p[3] = 255;
        }
    return rgba;
}

std::vector<uint8_t> IndexPicture() {
    std::vector<uint8_t> indices(static_cast<size_t>(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) indices[static_cast<size_t>(y) * kSide + x] = static_cast<uint8_t>((x / 16) ^ (y / 8));
    return indices;
}

std::vector<uint8_t> Palette() {
    std::vector<uint8_t> rgb;
    for (int k = 0; k < 256; ++k) rgb.insert(rgb.end(), {uint8_t(k), uint8_t(255 - k), uint8_t(k * 7)});
    return rgb;
}

// The device, the texture manager and the renderer on an offscreen window, with an archive of the given files
// and the basic effect; everything is shut down in the program's order when it goes.
class Stage {
public:
    bool Open(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files, std::string* error) {
        if (!platform::AcquireVideo(error)) return false;
        video_ = true;
        kovolib::ArchiveWriter writer;
        const std::string effect = kovolib::WriteEffect(kovolib::BasicEffectDesc());
        writer.Add("shader/sx_basic.fxb", effect);
        for (const auto& [name, bytes] : files) writer.Add(name, bytes);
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
        return true;
    }
    ~Stage() {
        kovolib::RenderManager::Instance().Shutdown();
        kovolib::TextureManager::Instance().Shutdown();
        kovolib::ArchiveManager::Instance().ReleaseAll();
        device_.Release();
        window_.Destroy();
        if (video_) platform::ReleaseVideo();
    }
    kovolib::GraphicsDevice& device() { return device_; }

private:
    std::vector<uint8_t> archive_;
    kovolib::GameWindowEx window_;
    kovolib::GraphicsDevice device_;
    bool video_ = false;
};

// Decode, upload and release of one texture, waiting for the upload to finish.
void LoadTexture(benchmark::State& state, const std::string& name, const std::vector<uint8_t>& file) {
    Stage stage;
    std::string error;
    if (!stage.Open({{name, file}}, &error)) {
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
        stage.device().GetDevice()->Flush();
        textures.Release(id);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * 4);
}

void BM_PngTexture512(benchmark::State& state) {
    const auto rgba = Picture();
    LoadTexture(state, "bench.png", kovolib::WritePngRgba(rgba.data(), kSide, kSide, true));
}
BENCHMARK(BM_PngTexture512)->Unit(benchmark::kMillisecond);

void BM_Bmp8Texture512(benchmark::State& state) {
    const auto indices = IndexPicture();
    LoadTexture(state, "bench.bmp", kovolib::WriteBmp8(indices.data(), kSide, kSide, Palette()));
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
    Stage stage;
    std::string error;
    if (!stage.Open(files, &error)) {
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
