#pragma once
// Mirel's shot, fired by her shooting dolls and by her familiar: an effect shot ("eff_mirel_shot") that starts
// at 3 and speeds up to 15. Pool of 50. Main thread only.
#include "game/battle/chara/EffectShot.h"

namespace palvo::battle {

class MirelShot1Bullet final : public EffectShot {
public:
    static constexpr int32_t kPoolSize = 50;

    // An effect listed with the player; the orthographic camera's hit centre.
    MirelShot1Bullet() : EffectShot(Listing::kListed, Projection::kOrthographic) {}

    // Preloads the effect.
    static void LoadResources();
    static void ReleaseResources() {}

    // The effect shot's numbers, raised by its owner's hit radius (the caller then places it).
    void Init() override;
};

// A shot of Mirel's (owned by owner) at from, flying toward aim with its height moved by a random whole number
// from -30 to 29 (the runtime generator); null when the pool is full.
MirelShot1Bullet* FireMirelShot(kovolib::Object* owner, const kovolib::Vec3& from, const kovolib::Vec3& aim);

}  // namespace palvo::battle
