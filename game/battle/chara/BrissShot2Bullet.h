#pragma once
// Briss's ring shot: a straight shot that spins as it flies, seen through its own "eff_zako_shot" effect; it ends by the common rule
// of the battle shots. Pool of 200, reserved by Briss. Main thread only.
#include <cstdint>

#include "game/battle/chara/EnemyEffectShot.h"

namespace palvo::battle {

class BrissShot2Bullet final : public EnemyEffectShot {
public:
    static constexpr int32_t kPoolSize = 200;

    BrissShot2Bullet();
    // Preloads the effect.
    static void LoadResources();
    static void ReleaseResources() {}

    void Fly() override { SpinStraight(); }
};

}  // namespace palvo::battle
