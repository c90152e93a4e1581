#pragma once
// Pimba's bouncing shot, seen through its "eff_shot_pimm_00" effect: it falls under gravity and bounces off the
// ground losing 10 to 30 per cent of its vertical speed each time; with its steer flag set it turns back toward
// its target point's x at a bounce whenever it is flying away from it. It is gone at its fifth ground contact or
// when it leaves the square +-500. Fired by her jumping steps and her familiar. Main thread only.
#include "game/battle/chara/EffectShot.h"

namespace palvo::battle {

class PimbaShot1Bullet final : public EffectShot {
public:
    static constexpr int32_t kPoolSize = 50;
    static constexpr int32_t kBounces = 5;

    // An owned effect; the perspective camera's hit centre.
    PimbaShot1Bullet() : EffectShot(Listing::kOwned, Projection::kPerspective) {}

    // Preloads the effect.
    static void LoadResources();
    static void ReleaseResources() {}

    // Radius 10, five bounces left, steering, hit effect 1, sound 7, its effect.
    void Init() override;
    // Gravity, the bounce, the effect turned along the flight, the square.
    void Fly() override;

    void SetSteer(bool steer) { steer_ = steer; }
    bool GetSteer() const { return steer_; }
    int32_t GetBouncesLeft() const { return bouncesLeft_; }

private:
    int32_t bouncesLeft_ = kBounces;
    bool steer_ = true;
};

}  // namespace palvo::battle
