#pragma once
// Object pools. Every pooled class T has one pool, ObjectFactory<T>::Instance(), reserved per scene with a
// fixed capacity: reserving runs T's load hook and builds all objects at once in one block of the object
// heap; Allocate and Free only move objects between free and handed out; Release (at the scene's end, through
// the FactoryRegistry) runs T's release hook and destroys the objects.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/base/MemoryManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectConstants.h"

namespace kovolib {

class FactoryBase {
public:
    virtual ~FactoryBase() = default;
    // A free object, marked handed out; null when none is free.
    virtual Object* Allocate() = 0;
    // Takes a handed-out object back.
    virtual void Free(Object* object) = 0;
    // Release hook, destroys every object, frees the block; the pool is empty afterwards.
    virtual void Release() = 0;

    // The object manager's update count of the last logged failure to hand out an object, so that a pool
    // that runs dry is logged once per frame, not once per attempt.
    uint64_t lastFailureLogFrame = ~uint64_t{0};
};

class UnCopy {
protected:
    UnCopy() = default;
    ~UnCopy() = default;
    UnCopy(const UnCopy&) = delete;
    UnCopy& operator=(const UnCopy&) = delete;
};

// The list of pools reserved in the current scene, in the order they were first reserved, so that a parent's
// pool is released before the pools its load hook reserved.
class FactoryRegistry {
public:
    static FactoryRegistry& Instance();

    // Appends the pool; a pool already listed stays where it is.
    void Register(FactoryBase* pool);
    // Releases every listed pool in registration order, then empties the list.
    void ReleaseAll();

    const std::vector<FactoryBase*>& pools() const { return pools_; }

private:
    FactoryRegistry() = default;
    std::vector<FactoryBase*> pools_;
};

namespace detail {
// A class's readable name for log lines.
std::string ClassName(const std::type_info& type);
// Log lines and reports of the pools, kept out of the template.
void ReportReserveAgain(const std::type_info& type, uint32_t live);
void LogCapacityRefused(const std::type_info& type, uint32_t count);
void LogForeignFree(const std::type_info& type, const void* object);
void LogHeapRefused(const std::type_info& type, uint32_t count);
}  // namespace detail

template <class T>
class ObjectFactory final : public FactoryBase, private UnCopy {
    static_assert(std::is_base_of_v<Object, T>, "pooled classes derive from kovolib::Object");
    static_assert(alignof(T) <= 8, "the object heap hands out 8-aligned blocks");

public:
    static ObjectFactory& Instance() {
        static ObjectFactory pool;
        return pool;
    }

    // Gives the pool n freshly built objects for the current scene.
    void Reserve(uint32_t n) {
        // The occupancy bits cover 1024 objects; a larger count (it may come from data) is refused whole.
        if (n > kMaxPoolCapacity) {
            detail::LogCapacityRefused(typeid(T), n);
            return;
        }
        if (reserved_) {
            detail::ReportReserveAgain(typeid(T), liveCount_);
            // Releasing would destroy objects the object manager's table still holds: keep the pool as it is.
            if (liveCount_ != 0) return;
            Release();
        } else {
            ClearState();
            FactoryRegistry::Instance().Register(this);
        }
        reserved_ = true;
        T::LoadResources();
        capacity_ = n;
        if (n == 0) return;

        void* block = ObjectHeap().Alloc(sizeof(T) * static_cast<size_t>(n));
        if (!block) {
            // The heap has reported the shortage; a pool without its block hands out nothing.
            detail::LogHeapRefused(typeid(T), n);
            capacity_ = 0;
            return;
        }
        built_ = 0;
        objects_ = static_cast<T*>(block);
        // Constructors may reserve other pools and create objects; the count built so far is what Release
        // destroys.
        for (uint32_t i = 0; i < n; ++i) {
            ::new (static_cast<void*>(objects_ + i)) T();
            ++built_;
        }
    }

    T* AllocateObject() {
        if (liveCount_ >= capacity_ || !objects_) return nullptr;
        for (uint32_t w = 0; w < kOccupancyWords; ++w) {
            if (occupancy_[w] == 0xFFFFFFFFu) continue;
            const uint32_t b = static_cast<uint32_t>(__builtin_ctz(~occupancy_[w]));
            const uint32_t i = w * 32 + b;
            if (i >= built_) return nullptr;
            occupancy_[w] |= 1u << b;
            ++liveCount_;
            return objects_ + i;
        }
        return nullptr;
    }

    Object* Allocate() override { return AllocateObject(); }

    void Free(Object* object) override {
        // Only an object this pool handed out and has not taken back; anything else is logged and ignored.
        // Compared by the address of each object's Object part, wherever T places it.
        const uintptr_t p = reinterpret_cast<uintptr_t>(object);
        const uintptr_t first = objects_ ? reinterpret_cast<uintptr_t>(static_cast<Object*>(objects_)) : 0;
        if (!objects_ || p < first || (p - first) % sizeof(T) != 0 || (p - first) / sizeof(T) >= built_) {
            detail::LogForeignFree(typeid(T), object);
            return;
        }
        const uint32_t i = static_cast<uint32_t>((p - first) / sizeof(T));
        const uint32_t bit = 1u << (i % 32);
        if ((occupancy_[i / 32] & bit) == 0) {
            detail::LogForeignFree(typeid(T), object);
            return;
        }
        occupancy_[i / 32] &= ~bit;
        --liveCount_;
    }

    void Release() override {
        T::ReleaseResources();
        if (objects_) {
            for (uint32_t i = built_; i-- > 0;) objects_[i].~T();
            ObjectHeap().Free(objects_);
        }
        ClearState();
    }

    bool IsReserved() const { return reserved_; }
    uint32_t capacity() const { return capacity_; }
    uint32_t liveCount() const { return liveCount_; }
    // Object i of the pool, or null beyond the objects built.
    T* ObjectAt(uint32_t i) const { return i < built_ ? objects_ + i : nullptr; }
    bool IsHandedOut(uint32_t i) const { return i < kMaxPoolCapacity && (occupancy_[i / 32] >> (i % 32)) & 1u; }

private:
    static constexpr uint32_t kOccupancyWords = kMaxPoolCapacity / 32;

    ObjectFactory() = default;
    // Nothing to give back: every pool is released when its scene ends, before the program exits.
    ~ObjectFactory() override = default;

    void ClearState() {
        objects_ = nullptr;
        built_ = 0;
        capacity_ = 0;
        liveCount_ = 0;
        reserved_ = false;
        for (uint32_t& w : occupancy_) w = 0;
    }

    T* objects_ = nullptr;     // the heap block holding the objects
    uint32_t capacity_ = 0;
    uint32_t liveCount_ = 0;
    uint32_t occupancy_[kOccupancyWords] = {};
    uint32_t built_ = 0;       // objects constructed in the block
    bool reserved_ = false;    // reserved since the last release, also with no objects
};

}  // namespace kovolib
