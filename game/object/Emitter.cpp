#include "game/object/Emitter.h"

#include <cmath>

#include "engine/base/Random.h"

namespace palvo {
namespace {

// rand() mod trunc(range x scale + 1), times step: 0 to range in steps. The key was checked: range >= 0.
float Roll(float range, float scale, float step) {
    const int modulus = static_cast<int>(range * scale + 1.0f);
    return static_cast<float>(kovolib::CRand() % modulus) * step;
}

}  // namespace

bool EmitterKey::IsUsable() const {
    return spreadX >= 0 && spreadY >= 0 && angleRange >= 0 && sizeRange >= 0 && directionRange >= 0 &&
           speedRange >= 0 && intervalRange >= 0 && countRange >= 0 && kinds.size() == weights.size();
}

void Emitter::Init() {
    owner_ = GetOwner();
    position_ = GetOwner() ? GetOwner()->GetPosition() : kovolib::Vec3();
    frame_ = 0;
    spawnCounter_ = 0;
    basePosition_ = position_;
    offset_ = kovolib::Vec3();
}

void Emitter::OnRemove() {
    pools_.clear();
    keys_.clear();
}

void Emitter::AddPool(std::unique_ptr<SpriteParticlePool> pool) {
    if (pool) pools_.push_back(std::move(pool));
}

void Emitter::Update() {
    ++frame_;
    if (active_ == 0) {
        Kill();
        return;
    }
    // Without a period, or without a usable key for the frame, nothing is spawned (and so nothing is drawn).
    const EmitterKey* key = nullptr;
    if (period_ > 0) {
        frame_ %= period_;
        if (frame_ == 0) frame_ = 1;
        if (frame_ < static_cast<int32_t>(keys_.size()) && keys_[static_cast<size_t>(frame_)].IsUsable())
            key = &keys_[static_cast<size_t>(frame_)];
    }
    if (key) {
        kovolib::Object* owner = owner_.Get();
        if (followMode_ == kFollowOwner) {
            if (owner) basePosition_ = owner->GetPosition() + key->offset;
        } else if (frame_ == 1 && owner) {
            basePosition_ = owner->GetPosition();
        }
        ++spawnCounter_;
        const int32_t interval = key->minInterval + kovolib::CRand() % (key->intervalRange + 1);
        if (spawnCounter_ > interval) {
            // Counted again from 0, so bursts keep their interval instead of coming at every later update.
            spawnCounter_ = 0;
            Burst(*key);
        }
    }
    for (auto& pool : pools_) pool->Update();
    position_ = basePosition_ + offset_;
}

void Emitter::Burst(const EmitterKey& key) {
    const int32_t count = key.minCount + kovolib::CRand() % (key.countRange + 1);
    for (int32_t n = 0; n < count; ++n) {
        int32_t roll = kovolib::CRand() % 100;
        int32_t kind = 0;
        for (size_t j = 0; j < key.kinds.size(); ++j) {
            if (key.weights[j] > roll) {
                kind = key.kinds[j];
                break;
            }
            roll -= key.weights[j];
        }
        // A choice naming no pool spawns nothing, like a full pool.
        if (kind < 0 || kind >= GetPoolCount()) continue;
        SpriteParticle* p = pools_[static_cast<size_t>(kind)]->Allocate();
        if (!p) continue;
        const float direction = key.direction + Roll(key.directionRange, 2.0f, 0.5f);
        const float speed = key.speed + Roll(key.speedRange, 10.0f, 0.1f);
        p->position = position_;
        p->position.x += Roll(key.spreadX, 10.0f, 0.1f);
        p->position.y += Roll(key.spreadY, 10.0f, 0.1f);
        p->velocity.SetPolar(direction * 0.017453292f, speed);
        p->baseAngle = Roll(key.angleRange, 10.0f, 0.1f);
        p->baseSize = Roll(key.sizeRange, 10.0f, 0.1f);
    }
}

void Emitter::Draw() {
    for (auto& pool : pools_) pool->Draw();
}

}  // namespace palvo
