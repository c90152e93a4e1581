#pragma once
// Fixed heaps with a best-fit free list. Every block starts with an 8-byte header of two 32-bit words
// (the physically preceding block with bit 31 as the in-use flag, and the physically following block);
// a free block keeps its free-list links in the first 8 bytes of its payload. Links are 32-bit offsets
// from the heap's base, so the layout is the same on every platform.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <string>

namespace kovolib {

class MemoryManager {
public:
    static constexpr uint32_t kHeaderSize = 8;
    static constexpr uint32_t kMinBlock = 16;
    static constexpr uint32_t kNone = 0x7FFFFFFFu;  // a null link

    MemoryManager() = default;
    explicit MemoryManager(uint32_t size) { Initialize(size); }
    ~MemoryManager() { Release(); }
    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;

    // Sets the heap up with one free block; a heap already set up is released first.
    void Initialize(uint32_t size);
    // Returns the whole block to the system.
    void Release();
    // At least size bytes, 8-aligned, not cleared; null on failure (reported).
    void* Alloc(size_t size);
    // Returns a block; null is ignored; a pointer that is not a live block of this heap is reported.
    void Free(void* p);
    // Offset of the best-fitting free block for size bytes, or kNone.
    uint32_t FindBestFit(uint32_t size) const;

    uint32_t size() const { return size_; }
    bool IsSetUp() const { return base_ != nullptr; }
    bool Owns(const void* p) const;
    // Payload bytes of the block behind a pointer returned by Alloc.
    uint32_t PayloadSize(const void* p) const;

    // Inspection for tests and diagnostics.
    struct Stats {
        uint32_t freeBlocks = 0;
        uint32_t usedBlocks = 0;
        uint64_t freeBytes = 0;     // payload bytes of free blocks
        uint32_t largestFree = 0;   // largest free payload
    };
    Stats GetStats() const;
    // Walks the physical chain and the free list; empty when the heap is consistent, else what is wrong.
    std::string CheckInvariants() const;
    // Offset of the free-list head (kNone when not set up).
    uint32_t FreeListHead() const { return head_; }

private:
    uint32_t* Word(uint32_t block) const { return reinterpret_cast<uint32_t*>(base_ + block); }
    uint32_t PrevPhys(uint32_t b) const { return Word(b)[0] & 0x7FFFFFFFu; }
    bool InUse(uint32_t b) const { return (Word(b)[0] & 0x80000000u) != 0; }
    void SetPrevPhys(uint32_t b, uint32_t prev) { Word(b)[0] = (Word(b)[0] & 0x80000000u) | prev; }
    void SetInUse(uint32_t b, bool used) {
        Word(b)[0] = used ? (Word(b)[0] | 0x80000000u) : (Word(b)[0] & 0x7FFFFFFFu);
    }
    uint32_t NextPhys(uint32_t b) const { return Word(b)[1]; }
    uint32_t FreePrev(uint32_t b) const { return Word(b)[2]; }
    uint32_t FreeNext(uint32_t b) const { return Word(b)[3]; }
    uint32_t Payload(uint32_t b) const { return NextPhys(b) - b - kHeaderSize; }
    void Unlink(uint32_t b);

    uint8_t* base_ = nullptr;
    uint32_t size_ = 0;
    uint32_t sentinel_ = kNone;
    uint32_t head_ = kNone;
};

// Heap sizes. The object and container heaps hold structures whose pointers doubled in size in the
// 64-bit build; the sizes are named here so they can be raised in one place.
constexpr uint32_t kArchiveHeapSize = 268435456u;
constexpr uint32_t kContainerHeapSize = 1048576u;
constexpr uint32_t kGraphicsHeapSize = 33554432u;
// The object heap holds every pool of a scene (a battle with a boss reserves some 3,000 objects): 2 MB, since
// an object's base part grows from 72 to 96 bytes and a member-function state from 4 to 16 bytes in 64 bits.
constexpr uint32_t kObjectHeapSize = 2097152u;

// The four heaps, built on first use and kept to the end of the process, so every object that returns
// storage to them (in any static destructor) finds them alive.
MemoryManager& ArchiveHeap();
MemoryManager& ContainerHeap();
MemoryManager& GraphicsHeap();
MemoryManager& ObjectHeap();

// Base for classes allocated on the object heap with `new`; a failed allocation yields null without
// running the constructor.
struct ObjectHeapAllocated {
    static void* operator new(std::size_t size) noexcept { return ObjectHeap().Alloc(size); }
    static void* operator new[](std::size_t size) noexcept { return ObjectHeap().Alloc(size); }
    static void operator delete(void* p) noexcept { ObjectHeap().Free(p); }
    static void operator delete[](void* p) noexcept { ObjectHeap().Free(p); }
};

// Base for classes allocated on the graphics heap (models, meshes, render passes).
struct GraphicsHeapAllocated {
    static void* operator new(std::size_t size) noexcept { return GraphicsHeap().Alloc(size); }
    static void* operator new[](std::size_t size) noexcept { return GraphicsHeap().Alloc(size); }
    static void operator delete(void* p) noexcept { GraphicsHeap().Free(p); }
    static void operator delete[](void* p) noexcept { GraphicsHeap().Free(p); }
};

// Standard-container allocator on the container heap.
template <class T>
struct ContainerAllocator {
    using value_type = T;
    ContainerAllocator() noexcept = default;
    template <class U>
    ContainerAllocator(const ContainerAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > max_size()) throw std::bad_array_new_length();
        void* p = ContainerHeap().Alloc(n * sizeof(T));
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) noexcept { ContainerHeap().Free(p); }
    static constexpr std::size_t max_size() noexcept { return kContainerHeapSize / sizeof(T); }

    template <class U>
    bool operator==(const ContainerAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace kovolib
