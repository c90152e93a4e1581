#pragma once
// A scene object that throws out sprite particles in bursts. Its keys, one per emitter frame (1 to period - 1,
// cyclically), give where a burst starts, how often bursts come, how many particles each holds and how their
// direction, speed, position, angle and size spread; a weighted roll picks each particle's pool. The pools age
// and draw the particles. The random rolls come from the C library's generator (CRand), in a fixed order.
//
// No scene of the game makes one; whoever does fills it with SetPeriod, AddKey and AddPool after creating it.
// Main thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"
#include "game/object/SpriteParticlePool.h"

namespace palvo {

struct EmitterKey {
    kovolib::Vec3 offset;              // from the owner, in follow mode 1
    float spreadX = 0.0f, spreadY = 0.0f;  // a particle starts 0 to spread right of / above the emitter (0.1 steps)
    float angleRange = 0.0f;           // base angle 0 to range (0.1 steps)
    float sizeRange = 0.0f;            // base size 0 to range (0.1 steps)
    float direction = 0.0f;            // degrees: the lowest flight direction
    float directionRange = 0.0f;       // degrees above it (0.5 steps)
    float speed = 0.0f;
    float speedRange = 0.0f;           // 0.1 steps
    int32_t minInterval = 0, intervalRange = 0;  // updates between bursts
    int32_t minCount = 0, countRange = 0;        // particles per burst
    std::vector<int32_t> kinds;        // pool index of each choice
    std::vector<int32_t> weights;      // percent weight of each choice

    // A key with a negative range (or choices and weights of different lengths) spawns nothing.
    bool IsUsable() const;
};

class Emitter : public kovolib::Object {
public:
    static constexpr int32_t kFollowOwner = 1;

    Emitter() : Object(kKindEffect, kUpdateKeyEffect, kDrawKeyEffect) {}

    // At the owner's position, frame 0, no offset.
    void Init() override;
    // Gives the pools back (their particles, textures and batches) and forgets the keys.
    void OnRemove() override;
    // One emitter frame: the key, the burst when due, the pools' update; an inactive emitter kills itself.
    void Update() override;
    // Pools 0 to pool count - 1.
    void Draw() override;

    void SetPeriod(int32_t period) { period_ = period; }
    void SetActive(int32_t active) { active_ = active; }
    void SetFollowMode(int32_t mode) { followMode_ = mode; }
    void SetOffset(const kovolib::Vec3& offset) { offset_ = offset; }
    // Key i belongs to frame i; key 0 is never read.
    void AddKey(EmitterKey key) { keys_.push_back(std::move(key)); }
    // Pools are the particle kinds, in the order added; the emitter owns them.
    void AddPool(std::unique_ptr<SpriteParticlePool> pool);

    int32_t GetFrame() const { return frame_; }
    int32_t GetSpawnCounter() const { return spawnCounter_; }
    int32_t GetPoolCount() const { return static_cast<int32_t>(pools_.size()); }
    SpriteParticlePool* GetPool(int32_t i) const { return pools_[static_cast<size_t>(i)].get(); }
    const kovolib::Vec3& GetBasePosition() const { return basePosition_; }

private:
    void Burst(const EmitterKey& key);

    int32_t frame_ = 0;
    int32_t followMode_ = 0;
    int32_t active_ = 1;
    int32_t spawnCounter_ = 0;
    std::vector<std::unique_ptr<SpriteParticlePool>> pools_;
    int32_t period_ = 0;
    std::vector<EmitterKey> keys_;
    kovolib::Vec3 basePosition_;
    kovolib::Vec3 offset_;
    kovolib::ObjectHandle<kovolib::Object> owner_;
};

}  // namespace palvo
