#pragma once
// The beam of Mirel's laser doll (a party laser: kind 64, update key 200, draw key 4000): 40 wide and 20 high,
// growing 40 a frame, hitting enemies up to five times, ten frames apart. It draws nothing: the doll's laser
// effect is what is seen. Pool of 5, reserved by the doll class. Main thread only.
#include "game/battle/BulletLaser.h"

namespace palvo::battle {

class MirelShot2Laser final : public BulletLaser {
public:
    static constexpr int32_t kPoolSize = 5;

    MirelShot2Laser();
    static void LoadResources() {}
    static void ReleaseResources() {}
    void Init() override;
    void Draw() override {}
};

}  // namespace palvo::battle
