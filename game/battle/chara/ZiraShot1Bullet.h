#pragma once
// Zira's ring shot: a straight shot that spins as it flies, seen through its own "eff_vessa_shot" effect; it ends by the common rule
// of the battle shots. Pool of 100, reserved by Zira. Main thread only.
#include <cstdint>

#include "game/battle/chara/EnemyEffectShot.h"

namespace palvo::battle {

class ZiraShot1Bullet final : public EnemyEffectShot {
public:
    static constexpr int32_t kPoolSize = 100;

    ZiraShot1Bullet();
    // Preloads the effect.
    static void LoadResources();
    static void ReleaseResources() {}

    void Fly() override { SpinStraight(); }
};

}  // namespace palvo::battle
