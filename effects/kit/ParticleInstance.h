#pragma once
// The runtime's own instances: emitters of billboard and model particles, and child effects, driven by
// the records of an effect file.
#include <cstdint>

#include "effects/kit/BmbFormat.h"
#include "effects/kit/Instance.h"
#include "engine/base/Math.h"

namespace effects::kit {

// Deepest nesting of child effects; deeper children are refused.
constexpr int kMaxChildDepth = 4;

class ParticleInstance final : public Instance {
public:
    // An instance of the effect, its particle memory and its child instances taken from the runtime's
    // allocator; null when that runs out. Children are found by name in the runtime's effect-file
    // registry: a missing child, or one that would contain itself, is logged and left out. An instance
    // reads its file's data while it lives: the file, and the child files found at creation, must stay
    // loaded until it is destroyed.
    static ParticleInstance* Create(const EffectData& effect, uint32_t seed);
    static void Destroy(ParticleInstance* instance);

    void SetRootMatrix(const kovolib::Matrix& m) override;
    void SetRootColor(const Color& c) override;
    void SetEndFlag(bool end) override;
    void Update(const UpdateInfo& info) override;
    bool IsFinished() const override;
    void VertexPass(const DrawInfo& info) override;
    void RenderPass(const DrawInfo& info) override;
    void OnLostDevice() override;
    void OnResetDevice() override;

    const kovolib::Matrix& rootMatrix() const { return root_; }
    const Color& rootColor() const { return color_; }
    bool endFlag() const { return end_; }
    // Frames played so far (the sum of the scaled deltas).
    float time() const { return time_; }
    // Living particles, those of the child instances included.
    uint32_t liveParticles() const;

private:
    struct Particle {
        kovolib::Vec3 position;
        kovolib::Vec3 velocity;
        float age;
        float life;
        float rotation;
        float spin;
        float scale;  // the root's scale at emission (world-space particles)
    };
    struct Emitter {
        const EmitterDesc* desc = nullptr;
        Particle* particles = nullptr;
        uint32_t alive = 0;
        float accumulator = 0;
        bool started = false;
        bool done = false;
        ParticleInstance* child = nullptr;
        Batch batch;
    };

    ParticleInstance(const EffectData& effect, uint32_t seed);
    static ParticleInstance* CreateNested(const EffectData& effect, uint32_t seed, const EffectData** chain, int depth);
    float Random01();
    float RandomRange(float low, float high) { return low + (high - low) * Random01(); }
    kovolib::Vec3 RandomUnit();
    kovolib::Vec3 ConeDirection(const kovolib::Vec3& axis, float spread);
    void Spawn(Emitter& emitter);
    void StepParticles(Emitter& emitter, float dt);
    void Emit(Emitter& emitter, float t0, float t1);
    Color LifeColor(const EmitterDesc& desc, float t) const;
    void WriteBillboards(Emitter& emitter, const DrawInfo& info);
    void WriteModels(Emitter& emitter);

    const EffectData* effect_;
    Emitter* emitters_ = nullptr;
    uint32_t emitterCount_ = 0;
    kovolib::Matrix root_ = kovolib::Matrix::Identity();
    Color color_;
    bool end_ = false;
    float time_ = 0;
    uint32_t random_;
};

// The built-in factory: particle instances of the file's prepared effect.
class ParticleFactory final : public InstanceFactory {
public:
    Instance* Create(const EffectFileHandle& file) override;
    void Destroy(Instance* instance) override;
};

}  // namespace effects::kit
