#pragma once
// Ossia's stream shot: straight along its direction, speeding up by a tenth a frame up to 15, until it leaves the
// square +-500. Fired four at a time by her first step and singly by her familiar. Main thread only.
#include "game/battle/chara/OssiaShot.h"

namespace palvo::battle {

class OssiaShot1Bullet final : public OssiaShot {
public:
    static constexpr int32_t kPoolSize = 50;

    void Fly() override;
};

}  // namespace palvo::battle
