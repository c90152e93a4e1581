#pragma once
// Vessa's laser (a party laser: kind 64, update key 200, draw key 4000): the laser base with a beam 40 wide and 20
// high growing 40 a frame, hitting enemies up to five times, ten frames apart. It draws nothing: the beam is seen
// through her laser effect. Pool of one. Main thread only.
#include "game/battle/BulletLaser.h"

namespace palvo::battle {

class VessaShot2Laser final : public BulletLaser {
public:
    VessaShot2Laser();
    static void LoadResources() {}
    static void ReleaseResources() {}
    void Init() override;
    void Draw() override {}
};

}  // namespace palvo::battle
