#pragma once
// The runtime's shared state: where its memory comes from, the three name registries, the vertex ring
// instances write into, the renderer that draws their batches, the lighting of model particles, and the
// factory of instances. One per process, reached through Instance().
#include <cstddef>
#include <cstdint>

#include "effects/kit/Instance.h"
#include "effects/kit/KitTypes.h"
#include "effects/kit/NameRegistry.h"
#include "engine/base/Math.h"

namespace effects::kit {

class VertexRing;

// The runtime's memory source. The second words are an alignment or size hint that may be ignored;
// blocks must be aligned for any of the runtime's types (8 bytes).
class MemoryAllocator {
public:
    virtual ~MemoryAllocator() = default;
    virtual void* Alloc(size_t size, uint32_t hint) = 0;
    virtual void Free(void* p, uint32_t hint) = 0;
    virtual size_t GetMaxSize(uint32_t word) = 0;
};

// Draws the batches of a render pass. The game's implementation puts them on the device.
class BatchRenderer {
public:
    virtual ~BatchRenderer() = default;
    virtual void DrawBatch(const Batch& batch, const DrawInfo& info) = 0;
};

// Lighting of model particles: a directional light (the direction the light travels) and an ambient
// term. Four floats each; the fourth is kept but not used.
class EffectEnvironment {
public:
    void SetLightDirection(float x, float y, float z, float w) { lightDirection_ = {x, y, z, w}; }
    void SetLightColor(float r, float g, float b, float a) { lightColor_ = {r, g, b, a}; }
    void SetAmbient(float r, float g, float b, float a) { ambient_ = {r, g, b, a}; }
    const kovolib::Vec4& lightDirection() const { return lightDirection_; }
    const kovolib::Vec4& lightColor() const { return lightColor_; }
    const kovolib::Vec4& ambient() const { return ambient_; }

private:
    kovolib::Vec4 lightDirection_{1, 1, 1, 1};
    kovolib::Vec4 lightColor_{1, 1, 1, 1};
    kovolib::Vec4 ambient_{0.2f, 0.2f, 0.2f, 1};
};

class Runtime {
public:
    static Runtime& Instance();

    // Start-up: defaults everywhere (no registries, ring or renderer; the built-in allocator and
    // factory; default lighting; the instance seed restarted). Running it again changes nothing.
    void StaticInitialize();
    // Forgets the registries, ring, renderer, allocator and factory set from outside, and allows the
    // next StaticInitialize. Tests call it to start clean.
    void StaticFinalize();
    bool IsInitialized() const { return initialized_; }

    void SetAllocator(MemoryAllocator* allocator) { allocator_ = allocator; }
    MemoryAllocator& allocator();
    void SetRegistries(Registries* registries) { registries_ = registries; }
    Registries* registries() const { return registries_; }
    void SetVertexRing(VertexRing* ring) { ring_ = ring; }
    VertexRing* vertexRing() const { return ring_; }
    void SetRenderer(BatchRenderer* renderer) { renderer_ = renderer; }
    BatchRenderer* renderer() const { return renderer_; }
    // Null restores the built-in factory of particle instances.
    void SetFactory(InstanceFactory* factory) { factory_ = factory; }
    InstanceFactory& factory();
    EffectEnvironment& environment() { return environment_; }

    // A fresh seed for each new instance, so instances of one file differ and a run repeats exactly.
    uint32_t NextSeed();
    // The seeds start over as at start-up (replays of a whole game in one running program need each replay's
    // effects as a freshly started program makes them).
    void RestartSeeds() { seedCounter_ = 0; }

private:
    Runtime() = default;
    MemoryAllocator* allocator_ = nullptr;
    Registries* registries_ = nullptr;
    VertexRing* ring_ = nullptr;
    BatchRenderer* renderer_ = nullptr;
    InstanceFactory* factory_ = nullptr;
    EffectEnvironment environment_;
    uint32_t seedCounter_ = 0;
    bool initialized_ = false;
};

}  // namespace effects::kit
