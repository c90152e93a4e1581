#pragma once
// Lappi's carrot (an enemy bullet seen through "eff_shot_pimm_00", hit radius 30, hit effect 1): it falls under
// a pull of 0.4 a frame and bounces on the ground, each bounce keeping 60 to 90% of its fall speed and turning
// it back toward its target point when it was flying away from it. It goes at once on its fifth bounce, or when
// it is 500 or more from the origin in x or y; it has no age limit. Pool of 30, reserved by Lappi. Main thread
// only.
#include <cstdint>

#include "game/battle/chara/EnemyEffectShot.h"

namespace palvo::battle {

class LappiShot1Bullet final : public EnemyEffectShot {
public:
    static constexpr int32_t kPoolSize = 30;
    static constexpr int32_t kBounces = 5;

    LappiShot1Bullet();
    // Preloads "eff_shot_pimm_00".
    static void LoadResources();
    static void ReleaseResources() {}

    // The effect shot's numbers with radius 30 and hit effect 1; five bounces left.
    void Init() override;
    void Fly() override;

    int32_t GetBouncesLeft() const { return bouncesLeft_; }

private:
    int32_t bouncesLeft_ = kBounces;
};

}  // namespace palvo::battle
