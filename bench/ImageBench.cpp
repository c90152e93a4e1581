#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ArchiveFile.h"
#include "engine/ArchiveManager.h"
#include "engine/BmpFile.h"
#include "engine/ImageLoader.h"
#include "engine/PngFile.h"

namespace {

constexpr int kSide = 512;

// A picture with smooth areas and busy ones, so neither format's compression has it too easy.
std::vector<uint8_t> Picture() {
    std::vector<uint8_t> rgba(static_cast<size_t>(kSide) * kSide * 4);
    uint32_t noise = 1;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            noise = noise * 1664525u + 1013904223u;
            uint8_t* p = &rgba[(static_cast<size_t>(y) * kSide + x) * 4];
            const bool busy = ((x / 64) + (y / 64)) % 3 == 0;
            p[0] = static_cast<uint8_t>(busy ? noise >> 24 : x / 2);
            p[1] = static_cast<uint8_t>(busy ? noise >> 16 : y / 2);
            p[2] = static_cast<uint8_t>((x + y) / 4);
            p[3] = static_cast<uint8_t>(busy ? 255 : 128 + x / 4);
        }
    return rgba;
}

std::vector<uint8_t> IndexPicture() {
    std::vector<uint8_t> indices(static_cast<size_t>(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            indices[static_cast<size_t>(y) * kSide + x] = static_cast<uint8_t>((x / 16) ^ (y / 8));
    return indices;
}

std::vector<uint8_t> Palette() {
    std::vector<uint8_t> rgb;
    for (int k = 0; k < 256; ++k) rgb.insert(rgb.end(), {uint8_t(k), uint8_t(255 - k), uint8_t(k * 7)});
    return rgb;
}

// Decode through the loader from a mounted archive, with the conversion to the texture layout: what a
// texture load costs before the upload.
void DecodeFromArchive(benchmark::State& state, const std::string& name, const std::vector<uint8_t>& file) {
    auto& archives = kovolib::ArchiveManager::Instance();
    archives.ReleaseAll();
    kovolib::ArchiveWriter writer;
    writer.Add(name, file);
    const auto archive = writer.Build();
    if (!archives.LoadFromMemory("data/bench.dat", 0, archive.data(), archive.size())) {
        state.SkipWithError("archive not mounted");
        return;
    }
    kovolib::ImageLoader loader;
    for (auto _ : state) {
        kovolib::ImagePtr image(loader.Load("data/" + name));
        if (!image || !image->pixels) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(image->pixels);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * 4);
    archives.ReleaseAll();
}

void BM_DecodePng512(benchmark::State& state) {
    const auto rgba = Picture();
    DecodeFromArchive(state, "bench.png", kovolib::WritePngRgba(rgba.data(), kSide, kSide, true));
}
BENCHMARK(BM_DecodePng512)->Unit(benchmark::kMillisecond);

void BM_DecodeBmp8_512(benchmark::State& state) {
    const auto indices = IndexPicture();
    DecodeFromArchive(state, "bench.bmp", kovolib::WriteBmp8(indices.data(), kSide, kSide, Palette()));
}
BENCHMARK(BM_DecodeBmp8_512)->Unit(benchmark::kMillisecond);

void BM_DecodeBmpRle8_512(benchmark::State& state) {
    const auto indices = IndexPicture();
    DecodeFromArchive(state, "bench_rle.bmp", kovolib::WriteBmp8(indices.data(), kSide, kSide, Palette(), true));
}
BENCHMARK(BM_DecodeBmpRle8_512)->Unit(benchmark::kMillisecond);

}  // namespace
