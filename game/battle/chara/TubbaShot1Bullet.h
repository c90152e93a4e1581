#pragma once
// Tubba's bucket (an enemy bullet seen through "eff_oke_00", hit effect 0): dropped from above a member, it falls
// faster by 0.3 a frame from a start of 0.4 and goes on reaching the ground (y 0 or below). Pool of 5, reserved by
// Tubba. Main thread only.
#include <cstdint>

#include "game/battle/chara/EnemyEffectShot.h"

namespace palvo::battle {

class TubbaShot1Bullet final : public EnemyEffectShot {
public:
    static constexpr int32_t kPoolSize = 5;

    TubbaShot1Bullet();
    // Preloads "eff_oke_00".
    static void LoadResources();
    static void ReleaseResources() {}

    // The effect shot's numbers with hit effect 0, falling at 0.4.
    void Init() override;
    void Fly() override;
};

}  // namespace palvo::battle
