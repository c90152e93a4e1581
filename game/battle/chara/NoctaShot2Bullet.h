#pragma once
// Nocta's spray shot: a straight shot that speeds up by 1% a frame, seen through a blue "eff_vessa_shot"; it
// ends by the common rule of the battle shots. Pool of 100, reserved by Nocta. Main thread only.
#include <cstdint>

#include "game/battle/chara/EnemyEffectShot.h"

namespace palvo::battle {

class NoctaShot2Bullet final : public EnemyEffectShot {
public:
    static constexpr int32_t kPoolSize = 100;

    NoctaShot2Bullet();
    // Preloads the effect.
    static void LoadResources();
    static void ReleaseResources() {}

    void Fly() override;
};

}  // namespace palvo::battle
