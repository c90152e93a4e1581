#pragma once
// Nivva's shot, seen through its "eff_nivva_shot" effect: it speeds up by a tenth a frame up to 15 along a fixed
// direction, plus a sideways drift added every frame (the spreading fan's), and leaves the square +-500. Fired by
// all three of her steps and by her familiar. Main thread only.
#include "game/battle/chara/EffectShot.h"

namespace palvo::battle {

class NivvaShot1Bullet final : public EffectShot {
public:
    static constexpr int32_t kPoolSize = 50;

    // An owned effect; the perspective camera's hit centre.
    NivvaShot1Bullet() : EffectShot(Listing::kOwned, Projection::kPerspective) {}

    // Preloads the effect.
    static void LoadResources();
    static void ReleaseResources() {}

    // Radius 10, speed 2, no drift, hit effect 8, sound 7, its effect.
    void Init() override;
    void Fly() override;

    void SetDrift(const kovolib::Vec3& drift) { drift_ = drift; }
    const kovolib::Vec3& GetDrift() const { return drift_; }

private:
    kovolib::Vec3 drift_;
};

}  // namespace palvo::battle
