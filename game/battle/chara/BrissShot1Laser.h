#pragma once
// Briss's laser: Brolla's beam (40 wide, 20 high, growing 40 a frame, five hits ten frames apart, drawing
// nothing), seen through Briss's warning effect. Pool of one, reserved by Briss. Main thread only.
#include "game/battle/chara/BrollaShot3Laser.h"

namespace palvo::battle {

class BrissShot1Laser final : public BrollaShot3Laser {};

}  // namespace palvo::battle
