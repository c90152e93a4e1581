#pragma once
// The reference-counted base of the particle-effect wrapper, and the memory source the runtime is given.
#include <cstddef>
#include <cstdint>

#include "effects/kit/Runtime.h"
#include "engine/base/MemoryManager.h"

namespace kovolib {

// Every object of the wrapper that stands alone (manager, effects, effect files, textures, models) lives on
// the object heap and is deleted only by its last Release. A failed allocation gives null.
class BMObject : public ObjectHeapAllocated {
public:
    BMObject() = default;
    virtual ~BMObject() = default;
    BMObject(const BMObject&) = delete;
    BMObject& operator=(const BMObject&) = delete;

    int32_t AddRef() { return ++references_; }
    // Drops one reference; when fewer than one are left the object deletes itself. Returns the count left.
    int32_t Release();
    int32_t GetRefCount() const { return references_; }

private:
    int32_t references_ = 1;
};

// Hands the runtime its memory from the graphics heap, which images and meshes share. The hint words are not
// used: the heap hands out 8-aligned blocks, which is all the runtime needs. A member of the manager, never
// released on its own.
class BMAllocator final : public BMObject, public effects::kit::MemoryAllocator {
public:
    void* Alloc(size_t size, uint32_t hint) override;
    void Free(void* p, uint32_t hint) override;
    size_t GetMaxSize(uint32_t word) override;
};

}  // namespace kovolib
