/*
 * Keeps the process-wide settings that instances draw on, and falls back to a built-in allocator
 * and factory while none is set.
 */
#include "effects/kit/Runtime.h"

#include <cstdlib>

#include "effects/kit/ParticleInstance.h"

namespace effects::kit {
namespace {

// Used until the game hands the runtime its own memory source.
class SystemAllocator final : public MemoryAllocator {
public:
    // A zero-byte request still gets a block, because callers take null to mean that memory ran
    // out.
    void* Alloc(size_t size, uint32_t) override { return std::malloc(size ? size : 1); }
    void Free(void* p, uint32_t) override { std::free(p); }
    size_t GetMaxSize(uint32_t) override { return 0x7fffffff; }
};

SystemAllocator& BuiltInAllocator() {
    static SystemAllocator allocator;
    return allocator;
}

ParticleFactory& BuiltInFactory() {
    static ParticleFactory factory;
    return factory;
}

}  // namespace

Runtime& Runtime::Instance() {
    static Runtime runtime;
    return runtime;
}

void Runtime::StaticInitialize() {
    if (initialized_) return;
    // Settings made before the first StaticInitialize are discarded here, so setters belong after
    // it.
    StaticFinalize();
    initialized_ = true;
}

// Lighting and the seed counter return to their defaults as well.
void Runtime::StaticFinalize() { *this = Runtime(); }

MemoryAllocator& Runtime::allocator() {
    return allocator_ ? *allocator_ : BuiltInAllocator();
}

InstanceFactory& Runtime::factory() {
    return factory_ ? *factory_ : BuiltInFactory();
}

uint32_t Runtime::NextSeed() {
    // Golden-ratio steps keep successive seeds far apart.
    seedCounter_ += 0x9E3779B9u;
    return seedCounter_;
}

}  // namespace effects::kit
