#pragma once
// Ossia's bouncing shot: it falls under gravity and bounces along the ground, keeping 80 to 90 per cent of its
// vertical speed at each bounce and never stopping on its own; it goes when it leaves the square +-500. Fired two
// at a time by her third step. Main thread only.
#include "game/battle/chara/OssiaShot.h"

namespace palvo::battle {

class OssiaShot3Bullet final : public OssiaShot {
public:
    static constexpr int32_t kPoolSize = 30;

    void Fly() override;
};

}  // namespace palvo::battle
