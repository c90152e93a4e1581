/*
 * Times the engine's heap against malloc on one list of 512 sizes, then the mounting and searching
 * of an archive with 10,000 entries. Both heap benchmarks allocate and free in the same order, so
 * their rates can be compared. The archive benchmarks share slot 15 of a singleton, so each
 * unloads its archive before it returns.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/base/MemoryManager.h"

namespace {

// A mixed pattern of sizes as the game allocates them: many small objects, some buffers.
std::vector<size_t> Sizes() {
    std::vector<size_t> sizes;
    // The fixed seed gives both heap benchmarks the same list. The first step makes x 3554416254:
    // (x >> 8) % 8 is 6, so the size is 16 + 54236 % 240 = 252. A remainder of 0 picks 1024 to
    // 9215 bytes instead.
    uint32_t x = 12345;
    for (int i = 0; i < 512; ++i) {
        x = x * 1103515245u + 12345u;
        sizes.push_back((x >> 8) % 8 == 0 ? 1024 + (x >> 16) % 8192 : 16 + (x >> 16) % 240);
    }
    return sizes;
}

void BM_HeapAllocFree(benchmark::State& state) {
    // Static, because the library may call this function several times to settle the iteration
    // count; the heap is built once, outside the timed loop.
    static kovolib::MemoryManager heap(16u << 20);
    const auto sizes = Sizes();
    std::vector<void*> live(sizes.size());
    for (auto _ : state) {
        for (size_t i = 0; i < sizes.size(); ++i) live[i] = heap.Alloc(sizes[i]);
        // Freeing every second block first leaves gaps between live allocations; the next loop
        // then frees the rest.
        for (size_t i = 0; i < sizes.size(); i += 2) heap.Free(live[i]);
        for (size_t i = 1; i < sizes.size(); i += 2) heap.Free(live[i]);
        benchmark::DoNotOptimize(live.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sizes.size()));
}
BENCHMARK(BM_HeapAllocFree);

void BM_MallocFree(benchmark::State& state) {
    const auto sizes = Sizes();
    std::vector<void*> live(sizes.size());
    for (auto _ : state) {
        for (size_t i = 0; i < sizes.size(); ++i) live[i] = std::malloc(sizes[i]);
        for (size_t i = 0; i < sizes.size(); i += 2) std::free(live[i]);
        for (size_t i = 1; i < sizes.size(); i += 2) std::free(live[i]);
        benchmark::DoNotOptimize(live.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sizes.size()));
}
BENCHMARK(BM_MallocFree);

std::vector<uint8_t> TenThousandEntries(std::vector<std::string>* names) {
    kovolib::ArchiveWriter w;
    for (int i = 0; i < 10000; ++i) {
        const std::string name = "game/entry_" + std::to_string(i) + ".bmp";
        w.Add(name, std::vector<uint8_t>(16, static_cast<uint8_t>(i)));
        // Lookups ask for the name with data/ in front, while the archive stores it without.
        names->push_back("data/" + name);
    }
    return w.Build();
}

void BM_ArchiveMount10000(benchmark::State& state) {
    std::vector<std::string> names;
    const auto bytes = TenThousandEntries(&names);
    auto& archives = kovolib::ArchiveManager::Instance();
    for (auto _ : state) {
        archives.LoadFromMemory("data/bench.dat", 15, bytes.data(), bytes.size());
        archives.Unload(15);
    }
}
BENCHMARK(BM_ArchiveMount10000);

void BM_ArchiveLookup10000(benchmark::State& state) {
    std::vector<std::string> names;
    const auto bytes = TenThousandEntries(&names);
    auto& archives = kovolib::ArchiveManager::Instance();
    archives.LoadFromMemory("data/bench.dat", 15, bytes.data(), bytes.size());
    for (auto _ : state) {
        int32_t size = 0;
        for (const std::string& n : names) benchmark::DoNotOptimize(archives.GetFile(n, &size));
    }
    archives.Unload(15);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ArchiveLookup10000);

}  // namespace
