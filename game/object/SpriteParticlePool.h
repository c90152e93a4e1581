#pragma once
// One kind of sprite particle of an Emitter: a fixed array of particles that age along the pool's keyframes
// (colour, acceleration, size, angle and image row by age) and are drawn in one batch with the pool's own
// colour operation, blending and alpha test. The emitter allocates particles; the pool ages, frees and draws
// them. Main thread; nothing allocates after construction.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/MemoryManager.h"
#include "engine/render/TextureManager.h"
#include "game/object/SpriteBatchModel.h"

namespace palvo {

struct SpriteParticle {
    float baseAngle = 0.0f;  // radians
    float baseSize = 0.0f;
    kovolib::Vec3 position;
    kovolib::Vec3 size;  // z always 1
    float angle = 0.0f;
    float color[4] = {};
    int32_t frame = 0;
    uint8_t live = 0;
    int32_t age = 0;   // updates since allocation
    int32_t life = 0;  // the age at which the particle is freed
    kovolib::Vec2 velocity;
};

// What a particle of a given age looks like and how it moves.
struct SpriteParticleKey {
    float color[4] = {1, 1, 1, 1};
    float accelerationX = 0.0f, accelerationY = 0.0f;
    float sizeAddX = 0.0f, sizeAddY = 0.0f;
    float angleAdd = 0.0f;  // radians
    int32_t frame = 0;
};

// The pool's draw settings. Colour mode: 1 modulate, 2 add, 3 subtract, other values leave the texture stage
// alone. Blend mode 0 blending off, 1 the standing alpha blend, 2 one/one, 3 source alpha/one, 4 zero/inverse
// source colour, 5 zero/source colour; alpha blend mode 1 to 5 the same pairs (1 one/inverse source alpha) for
// the alpha channel, other values none. Alpha test mode 0 off, 1 at or above the reference, 2 at or below it.
struct SpriteDrawModes {
    int32_t colorMode = 0;
    int32_t blendMode = 1;
    int32_t alphaBlendMode = 0;
    int32_t alphaTestMode = 1;
    uint32_t alphaRef = 1;
};

class SpriteParticlePool : public kovolib::GraphicsHeapAllocated {
public:
    // capacity particles, none live, each living life updates once allocated; keys indexed by age (a life
    // beyond the keys is held to their count); the batch shows rows image rows of the texture.
    SpriteParticlePool(int32_t capacity, int32_t life, std::vector<SpriteParticleKey> keys, int32_t rows);
    ~SpriteParticlePool();
    SpriteParticlePool(const SpriteParticlePool&) = delete;
    SpriteParticlePool& operator=(const SpriteParticlePool&) = delete;

    // The particles' image, one reference of the shared entry held until Release. False (reported by the
    // texture manager) when it cannot be loaded.
    bool SetTexture(const char* name);
    void SetDrawModes(const SpriteDrawModes& modes) { modes_ = modes; }

    // The first particle that is not live, made live with age 0 and the pool's life; null when all are live.
    SpriteParticle* Allocate();
    // Ages every live particle by one update (freeing those that reach their life), moves it, takes its
    // key's looks and rebuilds the batch.
    void Update();
    // The batch with the pool's settings, then the standing state again; nothing while no particle lives.
    void Draw();
    // Gives back the texture, the batch and the arrays.
    void Release();

    int32_t GetLiveCount() const { return liveCount_; }
    int32_t GetCapacity() const { return static_cast<int32_t>(particles_.size()); }
    int32_t GetLife() const { return life_; }
    const SpriteParticle& GetParticle(int32_t i) const { return particles_[static_cast<size_t>(i)]; }
    const SpriteBatchModel* GetBatch() const { return batch_.get(); }
    const kovolib::SharedTexture* GetTextureEntry() const {
        return kovolib::TextureManager::Instance().GetShared(texture_);
    }

private:
    SpriteDrawModes modes_;
    kovolib::SharedTextureRef texture_;
    std::vector<SpriteParticle> particles_;
    std::vector<SpriteInstance> sprites_;
    int32_t liveCount_ = 0;
    int32_t life_ = 0;
    std::vector<SpriteParticleKey> keys_;
    std::unique_ptr<SpriteBatchModel> batch_;
};

}  // namespace palvo
