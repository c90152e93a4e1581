#pragma once
// Ondra's soul shot: a straight shot seen through "eff_shot_soulbird" pointed along its flight (its speed field
// would scale a velocity above 3 each frame; at 1 it keeps it), ending by the common rule of the battle shots.
// Pool of 200, reserved by Ondra. Main thread only.
#include <cstdint>

#include "game/battle/chara/EnemyEffectShot.h"

namespace palvo::battle {

class OndraShot2Bullet final : public EnemyEffectShot {
public:
    static constexpr int32_t kPoolSize = 200;

    OndraShot2Bullet();
    // Preloads "eff_shot_soulbird".
    static void LoadResources();
    static void ReleaseResources() {}

    void Fly() override;
};

}  // namespace palvo::battle
