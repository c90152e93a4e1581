#pragma once
// Shared set-up of the benchmarks that draw: the device, the texture manager and the renderer on an offscreen
// window (run with SDL_VIDEODRIVER=offscreen where there is no display), with an archive holding the basic
// effect and the given files; everything is shut down in the program's order when the stage goes.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/GameWindow.h"
#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/assets/EffectFile.h"
#include "engine/render/BasicEffect.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "platform/Window.h"

namespace bench {

class RenderStage {
public:
    using Files = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

    bool Open(const Files& files, std::string* error) {
        if (!platform::AcquireVideo(error)) return false;
        video_ = true;
        kovolib::ArchiveWriter writer;
        writer.Add("shader/sx_basic.fxb", kovolib::WriteEffect(kovolib::BasicEffectDesc()));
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
    ~RenderStage() {
        kovolib::RenderManager::Instance().Shutdown();
        kovolib::TextureManager::Instance().Shutdown();
        kovolib::ArchiveManager::Instance().ReleaseAll();
        device_.Release();
        window_.Destroy();
        if (video_) platform::ReleaseVideo();
    }
    kovolib::GraphicsDevice& device() { return device_; }
    platform::RenderDevice* gl() { return device_.GetDevice(); }

private:
    std::vector<uint8_t> archive_;
    kovolib::GameWindowEx window_;
    kovolib::GraphicsDevice device_;
    bool video_ = false;
};

// A side x side RGBA picture with smooth areas and busy ones, so no image format's compression has it too
// easy. Opaque, or with alpha varying across the smooth areas.
inline std::vector<uint8_t> BenchPicture(int side, uint32_t seed, bool opaque) {
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4);
    uint32_t noise = seed;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            noise = noise * 1664525u + 1013904223u;
            uint8_t* p = &rgba[(static_cast<size_t>(y) * side + x) * 4];
            const bool busy = ((x / 64) + (y / 64)) % 3 == 0;
            p[0] = static_cast<uint8_t>(busy ? noise >> 24 : x / 2);
            p[1] = static_cast<uint8_t>(busy ? noise >> 16 : y / 2);
            p[2] = static_cast<uint8_t>((x + y) / 4);
            p[3] = static_cast<uint8_t>(opaque || busy ? 255 : 128 + x / 4);
        }
    return rgba;
}

// A side x side 8-bit picture of palette indexes in stripes and blocks.
inline std::vector<uint8_t> BenchIndexPicture(int side) {
    std::vector<uint8_t> indices(static_cast<size_t>(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            indices[static_cast<size_t>(y) * side + x] = static_cast<uint8_t>((x / 16) ^ (y / 8));
    return indices;
}

// 256 RGB palette entries.
inline std::vector<uint8_t> BenchPalette() {
    std::vector<uint8_t> rgb;
    for (int k = 0; k < 256; ++k) rgb.insert(rgb.end(), {uint8_t(k), uint8_t(255 - k), uint8_t(k * 7)});
    return rgb;
}

}  // namespace bench
