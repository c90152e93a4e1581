#include "engine/base/MemoryManager.h"

#include <sys/mman.h>

#include <cstdio>
#include <set>

#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"

// GCC announces AddressSanitizer with __SANITIZE_ADDRESS__, clang only through its feature test; either way the
// heaps poison their free space, so a stray access into it is caught like one into freed memory.
#if defined(__SANITIZE_ADDRESS__)
#define LV_HEAP_POISONING 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LV_HEAP_POISONING 1
#endif
#endif

#if defined(LV_HEAP_POISONING)
#include <sanitizer/asan_interface.h>
#define LV_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define LV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define LV_POISON(p, n) ((void)(p), (void)(n))
#define LV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace kovolib {
namespace {

// Reads a header word of what may not be a block at all (a pointer handed to Free), without the address
// sanitizer flagging the probe itself.
__attribute__((no_sanitize("address"))) uint32_t RawWord(const uint8_t* base, uint32_t block, int word) {
    return reinterpret_cast<const uint32_t*>(base + block)[word];
}

}  // namespace

void MemoryManager::Initialize(uint32_t size) {
    SystemLog::Instance().Printf("\n=== MemoryManager Initialize ===");
    if (base_) Release();
    // Offsets carry the in-use flag in bit 31, so a heap stays below 2 GB.
    if (size < 2 * kMinBlock || size > 0x7FFFFFF8u) {
        ReportError("Error", "Couldn't Get HeapMemory!");
        return;
    }
    size = (size + 7u) & ~7u;
    void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (block == MAP_FAILED) {
        ReportError("Error", "Couldn't Get HeapMemory!");
        return;
    }
    base_ = static_cast<uint8_t*>(block);
    size_ = size;
    sentinel_ = size - 16;
    uint32_t* s = Word(sentinel_);
    s[0] = 0 | 0x80000000u;  // preceded by the first block, always in use
    s[1] = kNone;
    s[2] = 0;
    s[3] = kNone;
    uint32_t* f = Word(0);
    f[0] = kNone;
    f[1] = sentinel_;
    f[2] = kNone;
    f[3] = sentinel_;
    head_ = 0;
    LV_POISON(base_ + 16, sentinel_ - 16);
    SystemLog::Instance().Printf("MemoryManager size:%d", static_cast<int>(size));
    SystemLog::Instance().Printf("--- MemoryManager Initialize ok ---\n");
}

void MemoryManager::Release() {
    if (base_) {
        LV_UNPOISON(base_, size_);
        ::munmap(base_, size_);
    }
    base_ = nullptr;
    size_ = 0;
    sentinel_ = kNone;
    head_ = kNone;
}

uint32_t MemoryManager::FindBestFit(uint32_t size) const {
    if (!base_) return kNone;
    uint32_t best = kNone;
    uint32_t bestSize = 0xFFFFFFFFu;
    for (uint32_t b = head_; b != sentinel_ && b != kNone; b = FreeNext(b)) {
        const uint32_t payload = Payload(b);
        if (payload >= size && payload < bestSize) {
            best = b;
            bestSize = payload;
        }
    }
    return best;
}

void MemoryManager::Unlink(uint32_t b) {
    const uint32_t prev = FreePrev(b);
    const uint32_t next = FreeNext(b);
    if (prev == kNone)
        head_ = next;
    else
        Word(prev)[3] = next;
    Word(next)[2] = prev;  // next is at worst the sentinel, which keeps a back link like any free block
}

void* MemoryManager::Alloc(size_t request) {
    if (request == 0 || !base_) {
        ReportError("Error", "Couldn't Get NewMemory::HeapSize Zero or MemoryBlock Header is NULL!");
        return nullptr;
    }
    // Refused before rounding, so a size near the top of the range cannot wrap to a small one.
    if (request > size_) {
        ReportError("Error", "Couldn't Get NewMemory::Memory shortage!");
        return nullptr;
    }
    const uint32_t size = (static_cast<uint32_t>(request) + 7u) & ~7u;
    const uint32_t block = FindBestFit(size);
    if (block == kNone) {
        ReportError("Error", "Couldn't Get NewMemory::Memory shortage!");
        return nullptr;
    }
    LV_UNPOISON(base_ + block + kHeaderSize, Payload(block));
    if (Payload(block) - size < kMinBlock) {
        Unlink(block);
    } else {
        const uint32_t split = block + kHeaderSize + size;
        uint32_t* n = Word(split);
        const uint32_t* o = Word(block);
        n[0] = block;  // preceded by the block being handed out; free
        n[1] = o[1];
        n[2] = o[2];
        n[3] = o[3];
        SetPrevPhys(n[1], split);
        Word(block)[1] = split;
        if (n[2] == kNone)
            head_ = split;
        else
            Word(n[2])[3] = split;
        Word(n[3])[2] = split;
        LV_POISON(base_ + split + kMinBlock, Payload(split) - (kMinBlock - kHeaderSize));
    }
    SetInUse(block, true);
    LV_POISON(base_ + block + kHeaderSize + request, Payload(block) - request);
    return base_ + block + kHeaderSize;
}

bool MemoryManager::Owns(const void* p) const {
    if (!base_ || !p) return false;
    const auto* bp = static_cast<const uint8_t*>(p);
    if (bp < base_ + kHeaderSize) return false;
    const uint64_t block = static_cast<uint64_t>(bp - base_) - kHeaderSize;
    return block < sentinel_ && block % 8 == 0;
}

uint32_t MemoryManager::PayloadSize(const void* p) const {
    if (!Owns(p)) return 0;
    return Payload(static_cast<uint32_t>(static_cast<const uint8_t*>(p) - base_) - kHeaderSize);
}

void MemoryManager::Free(void* p) {
    if (!base_ || !p) return;
    // Below the heap, misaligned, above its last block (the foreign pointers the flag test alone would
    // miss) or not in use (a second free): refused, nothing changes.
    if (!Owns(p)) {
        ReportError("Error", "Couldn't DeleteMemory::This Address is Invalid!");
        return;
    }
    uint32_t block = static_cast<uint32_t>(static_cast<uint8_t*>(p) - base_) - kHeaderSize;
    // A pointer into the middle of a payload has no real header: its links must agree with both neighbours.
    const uint32_t after = RawWord(base_, block, 1);
    const uint32_t before = RawWord(base_, block, 0) & 0x7FFFFFFFu;
    const bool linked = after > block && after <= sentinel_ && after % 8 == 0 &&
                        (RawWord(base_, after, 0) & 0x7FFFFFFFu) == block &&
                        (before == kNone ? block == 0 : (before < block && RawWord(base_, before, 1) == block));
    if (!linked || !InUse(block)) {
        ReportError("Error", "Couldn't DeleteMemory::This Address is Invalid!");
        return;
    }
    LV_UNPOISON(base_ + block + kHeaderSize, Payload(block));
    SetInUse(block, false);
    uint32_t* w = Word(block);
    w[2] = kNone;
    w[3] = head_;
    Word(head_)[2] = block;
    head_ = block;

    const uint32_t prev = PrevPhys(block);
    if (prev != kNone && !InUse(prev)) {
        const uint32_t next = NextPhys(block);
        Word(prev)[1] = next;
        SetPrevPhys(next, prev);
        Unlink(prev);
        // The merged block takes the freed block's place at the head.
        const uint32_t after = FreeNext(block);
        Word(prev)[2] = kNone;
        Word(prev)[3] = after;
        Word(after)[2] = prev;
        head_ = prev;
        block = prev;
    }
    const uint32_t next = NextPhys(block);
    if (next != sentinel_ && !InUse(next)) {
        Unlink(next);
        const uint32_t after = NextPhys(next);
        Word(block)[1] = after;
        SetPrevPhys(after, block);
    }
    LV_POISON(base_ + block + kMinBlock, Payload(block) - (kMinBlock - kHeaderSize));
}

MemoryManager::Stats MemoryManager::GetStats() const {
    Stats s;
    if (!base_) return s;
    for (uint32_t b = 0; b != sentinel_; b = NextPhys(b)) {
        if (InUse(b)) {
            ++s.usedBlocks;
        } else {
            ++s.freeBlocks;
            s.freeBytes += Payload(b);
            if (Payload(b) > s.largestFree) s.largestFree = Payload(b);
        }
    }
    return s;
}

std::string MemoryManager::CheckInvariants() const {
    if (!base_) return {};
    std::set<uint32_t> freeByChain;
    uint32_t prev = kNone;
    uint32_t b = 0;
    bool prevFree = false;
    for (size_t steps = 0; b != sentinel_; ++steps) {
        if (steps > size_ / kMinBlock) return "physical chain does not reach the sentinel";
        if (b % 8 != 0 || b >= sentinel_) return "block offset out of range: " + std::to_string(b);
        if (PrevPhys(b) != prev) return "preceding link broken at " + std::to_string(b);
        const uint32_t next = NextPhys(b);
        if (next <= b || next > sentinel_ || next - b < kMinBlock) return "bad block size at " + std::to_string(b);
        const bool isFree = !InUse(b);
        if (isFree && prevFree) return "two free neighbours at " + std::to_string(b);
        if (isFree) freeByChain.insert(b);
        prevFree = isFree;
        prev = b;
        b = next;
    }
    if (PrevPhys(sentinel_) != prev || !InUse(sentinel_)) return "sentinel links broken";
    std::set<uint32_t> freeByList;
    uint32_t back = kNone;
    for (uint32_t f = head_; f != sentinel_; f = FreeNext(f)) {
        if (f == kNone || f > sentinel_) return "free list runs off the heap";
        if (FreePrev(f) != back) return "free-list back link broken at " + std::to_string(f);
        if (InUse(f)) return "block in use on the free list: " + std::to_string(f);
        if (!freeByList.insert(f).second) return "free list has a cycle";
        back = f;
    }
    if (FreePrev(sentinel_) != back) return "sentinel back link broken";
    if (freeByList != freeByChain) return "free list and free blocks differ";
    return {};
}

MemoryManager& ArchiveHeap() {
    static MemoryManager* heap = new MemoryManager(kArchiveHeapSize);
    return *heap;
}

MemoryManager& ContainerHeap() {
    static MemoryManager* heap = new MemoryManager(kContainerHeapSize);
    return *heap;
}

MemoryManager& GraphicsHeap() {
    static MemoryManager* heap = new MemoryManager(kGraphicsHeapSize);
    return *heap;
}

MemoryManager& ObjectHeap() {
    static MemoryManager* heap = new MemoryManager(kObjectHeapSize);
    return *heap;
}

}  // namespace kovolib
