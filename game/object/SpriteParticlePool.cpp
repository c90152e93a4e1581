/*
 * Ages a fixed array of particles through keyframes and draws the live ones as one batch. Allocate
 * hands out a slot, Update advances the live slots and packs the survivors into sprites_ for the
 * batch, and Draw shows what the last Update built. Draw changes device states according to modes_
 * and afterwards sets a fixed list of them for whatever is drawn next.
 */
#include "game/object/SpriteParticlePool.h"

#include "engine/render/RenderManager.h"
#include "platform/RenderDevice.h"

namespace palvo {

SpriteParticlePool::SpriteParticlePool(int32_t capacity, int32_t life, std::vector<SpriteParticleKey> keys,
                                       int32_t rows)
    : keys_(std::move(keys)) {
    // A negative capacity would turn into a huge size in the casts below.
    if (capacity < 0) capacity = 0;
    particles_.resize(static_cast<size_t>(capacity));
    sprites_.resize(static_cast<size_t>(capacity));
    // A particle reads the key of its age, so it cannot outlive the keys.
    const int32_t keyCount = static_cast<int32_t>(keys_.size());
    // With 10 keys a life of 15 becomes 10.
    life_ = life < 0 ? 0 : (life > keyCount ? keyCount : life);
    batch_.reset(new SpriteBatchModel(capacity, rows));
}

SpriteParticlePool::~SpriteParticlePool() { Release(); }

bool SpriteParticlePool::SetTexture(const char* name) {
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    // The old reference is given back before the same member takes the new one.
    if (texture_) textures.ReleaseShared(&texture_);
    return textures.LoadShared(name, &texture_, true);
}

SpriteParticle* SpriteParticlePool::Allocate() {
    // A reused slot keeps its old position, velocity and base values; the caller has to set them.
    // The pointer stays good until Release, as the array is not resized before then.
    for (SpriteParticle& p : particles_) {
        if (p.live) continue;
        p.live = 1;
        p.age = 0;
        // Set here: a particle given no life would be freed at its first update, or never.
        p.life = life_;
        return &p;
    }
    return nullptr;
}

void SpriteParticlePool::Update() {
    liveCount_ = 0;
    for (SpriteParticle& p : particles_) {
        if (!p.live) continue;
        // The age rises before the test, so key 0 is not read here: with a life of 3 the particle
        // shows keys 1 and 2 and is freed at its third update. The second test keeps the index
        // inside the keys even if the particle's own life was set higher.
        if (++p.age >= p.life || p.age >= static_cast<int32_t>(keys_.size())) {
            p.live = 0;
            continue;
        }
        const SpriteParticleKey& k = keys_[static_cast<size_t>(p.age)];
        for (int c = 0; c < 4; ++c) p.color[c] = k.color[c];
        // Acceleration adds up in the velocity and counts in the same update's move. Size and
        // angle are instead set afresh from the base values plus the key, so their additions do
        // not accumulate.
        p.velocity.x += k.accelerationX;
        p.velocity.y += k.accelerationY;
        p.position.x += p.velocity.x;
        p.position.y += p.velocity.y;
        p.size = kovolib::Vec3(p.baseSize + k.sizeAddX, p.baseSize + k.sizeAddY, 1.0f);
        p.angle = p.baseAngle + k.angleAdd;
        p.frame = k.frame;
        // Survivors are packed without gaps, in slot order. sprites_ is as long as particles_, so
        // the index cannot run past it.
        SpriteInstance& s = sprites_[static_cast<size_t>(liveCount_++)];
        s.position = p.position;
        s.size = p.size;
        s.angle = p.angle;
        for (int c = 0; c < 4; ++c) s.color[c] = p.color[c];
        s.frame = p.frame;
    }
    // Also called with a count of 0, which empties the batch after the last particle is freed.
    if (batch_) batch_->Build(sprites_.data(), liveCount_);
}

void SpriteParticlePool::Draw() {
    using namespace platform;
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    RenderDevice* d = renderer.GetDevice();
    if (liveCount_ == 0 || !batch_ || !d) return;
    switch (modes_.colorMode) {
        case 1: d->SetTextureStageState(0, TSS::ColorOp, TOP::Modulate); break;
        case 2: d->SetTextureStageState(0, TSS::ColorOp, TOP::Add); break;
        case 3: d->SetTextureStageState(0, TSS::ColorOp, TOP::Subtract); break;
        default: break;
    }
    // The factor pairs of blend modes 2 to 5 (and of alpha blend modes 1 to 5).
    const uint32_t pairs[6][2] = {{0, 0},
                                  {Blend::One, Blend::InvSrcAlpha},
                                  {Blend::One, Blend::One},
                                  {Blend::SrcAlpha, Blend::One},
                                  {Blend::Zero, Blend::InvSrcColor},
                                  {Blend::Zero, Blend::SrcColor}};
    // Mode 1 sets nothing here and relies on the blending already in force; the range test also
    // keeps the index inside the table.
    if (modes_.blendMode == 0) {
        d->SetRenderState(RS::AlphaBlendEnable, 0);
    } else if (modes_.blendMode >= 2 && modes_.blendMode <= 5) {
        d->SetRenderState(RS::SrcBlend, pairs[modes_.blendMode][0]);
        d->SetRenderState(RS::DestBlend, pairs[modes_.blendMode][1]);
    }
    d->SetRenderState(RS::BlendOpAlpha, BlendOp::Add);
    if (modes_.alphaBlendMode >= 1 && modes_.alphaBlendMode <= 5) {
        d->SetRenderState(RS::SeparateAlphaBlendEnable, 1);
        d->SetRenderState(RS::SrcBlendAlpha, pairs[modes_.alphaBlendMode][0]);
        d->SetRenderState(RS::DestBlendAlpha, pairs[modes_.alphaBlendMode][1]);
    }
    d->SetRenderState(RS::AlphaRef, modes_.alphaRef > 255 ? 255 : modes_.alphaRef);
    if (modes_.alphaTestMode == 0) {
        d->SetRenderState(RS::AlphaTestEnable, 0);
    } else if (modes_.alphaTestMode == 1 || modes_.alphaTestMode == 2) {
        d->SetRenderState(RS::AlphaTestEnable, 1);
        d->SetRenderState(RS::AlphaFunc, modes_.alphaTestMode == 1 ? Cmp::GreaterEqual : Cmp::LessEqual);
    }
    // Without depth writes, overlapping particles do not cut holes in each other.
    d->SetRenderState(RS::ZWriteEnable, 0);
    // The built vertices are world positions.
    renderer.SetWorld3D(kovolib::Matrix::Identity());
    kovolib::TextureManager::Instance().SetTexEntry(texture_);
    renderer.DrawModel(batch_.get());

    // These are fixed values, not the states found on entry, so a state newly changed above needs
    // its reset here. The alpha factors can stay as they are because separate alpha blending is
    // switched off.
    d->SetRenderState(RS::AlphaTestEnable, 1);
    d->SetRenderState(RS::AlphaRef, 1);
    d->SetRenderState(RS::AlphaFunc, Cmp::GreaterEqual);
    d->SetRenderState(RS::SeparateAlphaBlendEnable, 0);
    d->SetRenderState(RS::AlphaBlendEnable, 1);
    d->SetRenderState(RS::BlendOp, BlendOp::Add);
    d->SetRenderState(RS::SrcBlend, Blend::SrcAlpha);
    d->SetRenderState(RS::DestBlend, Blend::InvSrcAlpha);
    d->SetTextureStageState(0, TSS::ColorOp, TOP::SelectArg1);
    d->SetRenderState(RS::ZWriteEnable, 1);
}

void SpriteParticlePool::Release() {
    if (texture_) kovolib::TextureManager::Instance().ReleaseShared(&texture_);
    // Update and Draw test batch_ for null because it is gone from here on. The destructor runs
    // this again after an explicit call.
    batch_.reset();
    particles_.clear();
    sprites_.clear();
    keys_.clear();
    liveCount_ = 0;
}

}  // namespace palvo
