#pragma once
// Brolla's laser (an enemy laser: kind 1024, update key 600, draw key 4000): the laser base with a beam 40 wide
// and 20 high growing 40 a frame, hitting party members up to five times, ten frames apart. It draws nothing:
// the beam is seen through Brolla's laser effect. Pool of one. Briss's laser is the same beam in a pool of its
// own. Main thread only.
#include "game/battle/BulletLaser.h"

namespace palvo::battle {

class BrollaShot3Laser : public BulletLaser {
public:
    BrollaShot3Laser();
    static void LoadResources() {}
    static void ReleaseResources() {}
    void Init() override;
    void Draw() override {}
};

}  // namespace palvo::battle
