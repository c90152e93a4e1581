/*
 * Rebuilds velocity from direction and speed each frame; from 2, the cap of 15 is reached on frame
 * 22.
 */
#include "game/battle/chara/OssiaShot1Bullet.h"

#include <cmath>

namespace palvo::battle {

void OssiaShot1Bullet::Fly() {
    speed_ = std::fmin(speed_ * 1.1f, 15.0f);
    velocity_ = velocity_.Normalized() * speed_;
    position_ += velocity_;
    AlignToFlight();
    KillOutsideSquare();
}

}  // namespace palvo::battle
