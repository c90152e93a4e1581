/*
 * Exercises the heap through its public calls: allocation, best-fit choice, splitting, coalescing,
 * misuse reports and the allocator front ends. Most tests build a small private heap, so block
 * positions are predictable, and place used guard blocks where a merge would spoil the layout. An
 * ErrorCapture collects the reports raised during a test so they can be counted by text.
 * CheckInvariants is called after the operations that reshape the free list, and the last test
 * uses the shared container and object heaps instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "engine/base/MemoryManager.h"
#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"

// The sanitizer as either compiler announces it: GCC by a macro, clang only by its feature test.
#if defined(__SANITIZE_ADDRESS__)
#define LV_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test is nested and not joined to defined() with &&, because a preprocessor that
// lacks __has_feature could not parse the call even when the left side is false.
#define LV_TEST_ASAN 1
#endif
#endif
#if defined(LV_TEST_ASAN)
#include <sanitizer/asan_interface.h>
#endif

using kovolib::ContainerAllocator;
using kovolib::ErrorCapture;
using kovolib::MemoryManager;

namespace {

// The tests count reports by these texts, so a message reworded in the heap has to be changed here
// too.
constexpr const char* kShortage = "Couldn't Get NewMemory::Memory shortage!";
constexpr const char* kInvalid = "Couldn't DeleteMemory::This Address is Invalid!";
constexpr const char* kZero = "Couldn't Get NewMemory::HeapSize Zero or MemoryBlock Header is NULL!";

TEST(MemoryManager, FreshHeapLogsAndServesExactlyItsPayload) {
    kovolib::SystemLog::Release();
    ErrorCapture errors;
    MemoryManager heap(1048576);
    const std::string log = kovolib::SystemLog::Instance().Text();
    EXPECT_NE(log.find("\n=== MemoryManager Initialize ===\nMemoryManager size:1048576\n--- MemoryManager Initialize ok ---\n\n"),
              std::string::npos);
    // Offset 0 is a real block, the first one, so a failed search needs the separate value kNone.
    // The largest payload is the heap size less 24 bytes: 1048576 - 24 = 1048552.
    EXPECT_EQ(heap.FindBestFit(1048552), 0u);
    EXPECT_EQ(heap.FindBestFit(1048553), MemoryManager::kNone);

    EXPECT_EQ(heap.Alloc(1048553), nullptr);
    EXPECT_EQ(errors.Count(kShortage), 1u);
    void* p = heap.Alloc(1048552);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(heap.GetStats().freeBlocks, 0u);
    heap.Free(p);
    EXPECT_EQ(heap.GetStats().largestFree, 1048552u);
    EXPECT_EQ(heap.CheckInvariants(), "");
}

TEST(MemoryManager, SmallRequestsRoundToEightAndSplitOnlyWithRoomForABlock) {
    ErrorCapture errors;
    MemoryManager heap(4096);
    void* a = heap.Alloc(1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 8, 0u);
    EXPECT_EQ(heap.PayloadSize(a), 8u);  // a 16-byte block

    // Carve a hole of exactly 32 payload bytes between two used blocks.
    void* hole = heap.Alloc(32);
    // Without this used block the freed hole would merge with the free tail behind it, and its
    // size would no longer be 32.
    void* guard = heap.Alloc(8);
    ASSERT_NE(guard, nullptr);
    heap.Free(hole);
    // size + 8 spare bytes: taken whole.
    void* whole = heap.Alloc(24);
    EXPECT_EQ(whole, hole);
    EXPECT_EQ(heap.PayloadSize(whole), 32u);
    heap.Free(whole);
    // size + 16 spare bytes: split.
    void* split = heap.Alloc(16);
    EXPECT_EQ(split, hole);
    EXPECT_EQ(heap.PayloadSize(split), 16u);
    EXPECT_EQ(heap.CheckInvariants(), "");
    EXPECT_TRUE(errors.reports().empty());
}

TEST(MemoryManager, EqualFitsGoToTheBlockNearestTheListHead) {
    MemoryManager heap(4096);
    void* a = heap.Alloc(64);
    // The small blocks g1 and g2 keep a and b from coalescing with each other or with the tail, so
    // two separate 64-byte fits remain.
    void* g1 = heap.Alloc(8);
    void* b = heap.Alloc(64);
    void* g2 = heap.Alloc(8);
    ASSERT_TRUE(a && g1 && b && g2);
    heap.Free(a);
    heap.Free(b);  // now the head
    EXPECT_EQ(heap.Alloc(64), b);
    EXPECT_EQ(heap.Alloc(64), a);
}

TEST(MemoryManager, ThreeAdjacentFreesInAnyOrderCoalesceIntoOne) {
    // next_permutation stops after the last sorted order, so starting from the ascending one is
    // what covers all six. A new heap on each pass keeps the orders independent.
    std::array<int, 3> order = {0, 1, 2};
    do {
        MemoryManager heap(4096);
        void* p[3] = {heap.Alloc(40), heap.Alloc(48), heap.Alloc(56)};
        void* guard = heap.Alloc(8);
        ASSERT_NE(guard, nullptr);
        const uint32_t sizes = heap.PayloadSize(p[0]) + heap.PayloadSize(p[1]) + heap.PayloadSize(p[2]);
        for (int i : order) heap.Free(p[i]);
        EXPECT_EQ(heap.CheckInvariants(), "");
        // One block of the three payloads plus two headers, and the tail beyond the guard.
        EXPECT_EQ(heap.FreeListHead(), 0u);
        // The payloads 40 + 48 + 56 make 144, and the two headers swallowed by merging add 16. A
        // request for 160 therefore fits the merged block exactly and must return the first
        // address; an incomplete merge would send it to the tail.
        void* again = heap.Alloc(sizes + 16);
        EXPECT_EQ(again, p[0]);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(MemoryManager, MisuseIsReportedAndChangesNothing) {
    ErrorCapture errors;
    MemoryManager heap(4096);
    void* a = heap.Alloc(32);
    void* b = heap.Alloc(32);
    heap.Free(a);
    // The snapshot is taken after the one valid free, so any later difference comes from the bad
    // calls.
    const auto before = heap.GetStats();
    heap.Free(a);                                          // second free
    heap.Free(static_cast<char*>(b) + 8);                  // inside a payload
    heap.Free(static_cast<char*>(b) + 3);                  // misaligned
    int local = 0;
    heap.Free(&local);                                     // foreign
    heap.Free(static_cast<char*>(b) + 4096);               // above the heap
    heap.Free(nullptr);                                    // silent
    // Five of the six calls are reported: second free, inside a payload, misaligned, foreign and
    // above the heap. The null free adds nothing.
    EXPECT_EQ(errors.Count(kInvalid), 5u);
    EXPECT_EQ(heap.GetStats().freeBlocks, before.freeBlocks);
    EXPECT_EQ(heap.GetStats().freeBytes, before.freeBytes);
    EXPECT_EQ(heap.CheckInvariants(), "");

    EXPECT_EQ(heap.Alloc(0), nullptr);
    EXPECT_EQ(errors.Count(kZero), 1u);
    // Rounding SIZE_MAX - 3 up to a multiple of 8 would wrap to 0, so it has to be refused as a
    // shortage before it can look like a tiny request.
    EXPECT_EQ(heap.Alloc(SIZE_MAX - 3), nullptr);  // would wrap when rounded
    EXPECT_EQ(errors.Count(kShortage), 1u);

    MemoryManager empty;
    EXPECT_EQ(empty.Alloc(8), nullptr);
    empty.Free(b);  // a heap that was never set up ignores frees
    // One report comes from the zero-size request above and one from allocating on the heap that
    // was never set up.
    EXPECT_EQ(errors.Count(kZero), 2u);
}

#if defined(LV_TEST_ASAN)
TEST(MemoryManager, UnderTheSanitizerFreeSpaceAndTheTailBeyondARequestArePoisoned) {
    MemoryManager heap(4096);
    char* a = static_cast<char*>(heap.Alloc(20));
    char* b = static_cast<char*>(heap.Alloc(32));
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(__asan_address_is_poisoned(a + 19));
    // A request for 20 is rounded up to 24, yet only bytes 0 to 19 may be touched, so an overrun
    // of a single byte is caught.
    EXPECT_TRUE(__asan_address_is_poisoned(a + 20)) << "the rounding tail of a request";
    heap.Free(b);
    // The first 8 bytes of a free payload hold its free-list links.
    EXPECT_TRUE(__asan_address_is_poisoned(b + 8)) << "a freed payload";
    // Allocating again must lift the poison from the whole request, up to its last byte at index
    // 31.
    char* c = static_cast<char*>(heap.Alloc(32));
    EXPECT_FALSE(__asan_address_is_poisoned(c + 31));
    heap.Free(c);
    heap.Free(a);
}
#endif

TEST(MemoryManager, RandomRunKeepsEveryInvariant) {
    MemoryManager heap(65536);
    std::mt19937 rng(1234);
    std::vector<std::pair<uint8_t*, size_t>> live;
    ErrorCapture errors;  // shortage is expected now and then
    for (int step = 0; step < 4000; ++step) {
        // Two draws in three allocate, so live blocks pile up until the heap runs short and the
        // failure path is exercised too. The fixed seed makes a failing run repeatable.
        if (live.empty() || rng() % 3 != 0) {
            const size_t size = 1 + rng() % 700;
            auto* p = static_cast<uint8_t*>(heap.Alloc(size));
            if (p) {
                // The block is filled with one byte value taken from the step number. A neighbour
                // or a list link written into it later shows up as a mismatch when the block is
                // freed.
                std::fill(p, p + size, static_cast<uint8_t>(step));
                live.emplace_back(p, size);
            }
        } else {
            const size_t i = rng() % live.size();
            const auto [p, size] = live[i];
            for (size_t k = 0; k < size; ++k) {
                ASSERT_EQ(p[k], p[0]) << "block contents overwritten";
            }
            heap.Free(p);
            live.erase(live.begin() + static_cast<long>(i));
        }
        if (step % 50 == 0) {
            ASSERT_EQ(heap.CheckInvariants(), "") << "at step " << step;
        }
    }
    // Once everything is returned, coalescing must leave a single block with the full payload,
    // whatever order the frees came in.
    for (auto& [p, size] : live) heap.Free(p);
    EXPECT_EQ(heap.CheckInvariants(), "");
    EXPECT_EQ(heap.GetStats().freeBlocks, 1u);
    EXPECT_EQ(heap.GetStats().largestFree, 65536u - 24u);
    EXPECT_EQ(errors.Count(kInvalid), 0u);
}

struct Probe : kovolib::ObjectHeapAllocated {
    int value = 7;
};

TEST(MemoryManager, FrontEnds) {
    using Element24 = std::array<char, 24>;
    using Element60 = std::array<char, 60>;
    // The limit is 1048576 bytes divided by the element size, rounded down: 1048576 / 24 gives
    // 43690 and 1048576 / 60 gives 17476.
    EXPECT_EQ(ContainerAllocator<Element24>::max_size(), 43690u);
    EXPECT_EQ(ContainerAllocator<Element60>::max_size(), 17476u);
    EXPECT_EQ(ContainerAllocator<char16_t>::max_size(), 524288u);

    std::vector<int, ContainerAllocator<int>> v(100, 3);
    EXPECT_TRUE(kovolib::ContainerHeap().Owns(v.data()));

    // The base class supplies the operator new that places the object in the object heap, which is
    // why Owns must recognise a plain new expression.
    Probe* p = new Probe;
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(kovolib::ObjectHeap().Owns(p));
    EXPECT_EQ(p->value, 7);
    delete p;
}

}  // namespace
