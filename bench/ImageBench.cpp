/*
 * Times how long the image loader takes to decode a 512 x 512 picture held as a PNG, an 8-bit BMP
 * or an RLE BMP. Each benchmark encodes its file before timing starts and hands it to one shared
 * routine, which mounts it as the sole entry of an archive in memory and loads it by name on every
 * iteration.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/assets/BmpFile.h"
#include "engine/assets/ImageLoader.h"
#include "engine/assets/PngFile.h"

namespace {

constexpr int kSide = 512;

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
        // SkipWithError does not leave the loop by itself, hence the break; the archives are still
        // released below.
        if (!image || !image->pixels) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(image->pixels);
    }
    // Counts decoded pixels at four bytes each, 512 * 512 * 4 = 1,048,576 per iteration, whatever
    // the file's size, so the formats' rates compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * 4);
    archives.ReleaseAll();
}

void BM_DecodePng512(benchmark::State& state) {
    const auto rgba = bench::BenchPicture(kSide, 1, false);
    DecodeFromArchive(state, "bench.png", kovolib::WritePngRgba(rgba.data(), kSide, kSide, true));
}
BENCHMARK(BM_DecodePng512)->Unit(benchmark::kMillisecond);

void BM_DecodeBmp8_512(benchmark::State& state) {
    const auto indices = bench::BenchIndexPicture(kSide);
    DecodeFromArchive(state, "bench.bmp", kovolib::WriteBmp8(indices.data(), kSide, kSide, bench::BenchPalette()));
}
BENCHMARK(BM_DecodeBmp8_512)->Unit(benchmark::kMillisecond);

void BM_DecodeBmpRle8_512(benchmark::State& state) {
    const auto indices = bench::BenchIndexPicture(kSide);
    // Same indices and palette as BM_DecodeBmp8_512; only the last argument changes the encoding.
    DecodeFromArchive(state, "bench_rle.bmp", kovolib::WriteBmp8(indices.data(), kSide, kSide, bench::BenchPalette(), true));
}
BENCHMARK(BM_DecodeBmpRle8_512)->Unit(benchmark::kMillisecond);

}  // namespace
