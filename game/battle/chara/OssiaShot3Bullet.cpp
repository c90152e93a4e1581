/*
 * Applies gravity before the move and the bounce, so a landing at -10 a frame sends the shot up at
 * between 8 and 9.
 */
#include "game/battle/chara/OssiaShot3Bullet.h"

#include "engine/base/Random.h"

namespace palvo::battle {

void OssiaShot3Bullet::Fly() {
    velocity_.y -= 0.4f;
    position_ += velocity_;
    if (position_.y <= 0.0f) {
        position_.y = 0.0f;
        velocity_.y = -kovolib::RandomFloatRange(0.8f, 0.9f) * velocity_.y;
    }
    AlignToFlight();
    KillOutsideSquare();
}

}  // namespace palvo::battle
