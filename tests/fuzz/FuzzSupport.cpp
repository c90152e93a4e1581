/*
 * Compares the block counts of the four heaps before and after an input, and turns a difference, a
 * broken heap or a failed scratch operation into an abort. LLVMFuzzerInitialize runs Start first,
 * which sets the scratch path that WriteScratchFile and InScratchDir build on. A target makes its
 * Input before its other locals, so that they have freed their blocks when the destructor counts.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/base/MemoryManager.h"
#include "engine/base/SystemLog.h"
#include "platform/ByteIO.h"

namespace fuzz {
namespace {

std::string scratch;

kovolib::MemoryManager& Heap(int i) {
    switch (i) {
        case 0: return kovolib::ArchiveHeap();
        case 1: return kovolib::ContainerHeap();
        case 2: return kovolib::GraphicsHeap();
        default: return kovolib::ObjectHeap();
    }
}

// In the order of Heap's cases, or a failure names the wrong heap.
const char* const kHeapNames[] = {"archive", "container", "graphics", "object"};

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace

void Start() {
    // The final 0 keeps a driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char pattern[] = "/tmp/lumivane-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) Fail("no scratch folder");
    scratch = std::string(pattern) + "/";
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    });
    // The heaps are made on first use; making them now keeps their set-up out of the first input's count.
    for (int i = 0; i < 4; ++i) Heap(i);
    kovolib::SystemLog::Release();
}

// Weak, so a target's own definition replaces it at link time.
__attribute__((weak)) void StartTarget() {}

const std::string& ScratchDir() { return scratch; }

void WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    FILE* f = std::fopen((scratch + name).c_str(), "wb");
    // The close is checked too, since buffered bytes may only fail to reach the disk there.
    if (!f || (size && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) Fail("cannot write " + name);
}

InScratchDir::InScratchDir() : previous_(open(".", O_RDONLY | O_DIRECTORY)) {
    if (previous_ < 0 || chdir(scratch.c_str()) != 0) Fail("cannot enter the scratch folder");
}

InScratchDir::~InScratchDir() {
    if (fchdir(previous_) != 0) Fail("cannot leave the scratch folder");
    close(previous_);
}

Input::Input() {
    for (int i = 0; i < kHeaps; ++i) used_[i] = Heap(i).GetStats().usedBlocks;
}

Input::~Input() {
    kovolib::SystemLog::Release();
    for (int i = 0; i < kHeaps; ++i) {
        const kovolib::MemoryManager& heap = Heap(i);
        const std::string broken = heap.CheckInvariants();
        if (!broken.empty()) Fail(std::string(kHeapNames[i]) + " heap broken: " + broken);
        const uint32_t used = heap.GetStats().usedBlocks;
        // Fewer blocks fail as well: the input then freed something it did not allocate.
        if (used != used_[i])
            Fail(std::string(kHeapNames[i]) + " heap holds " + std::to_string(used) + " blocks after the input, " +
                 std::to_string(used_[i]) + " before it");
    }
}

uint8_t Split::U8() { return pos_ < size_ ? data_[pos_++] : 0; }

uint32_t Split::U32() {
    // Braces evaluate left to right, so the bytes keep their order: an input of just 05 01 gives
    // 0x0105, 261.
    uint8_t b[4] = {U8(), U8(), U8(), U8()};
    return platform::LoadU32(b);
}

}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Start();
    fuzz::StartTarget();
    return 0;
}
