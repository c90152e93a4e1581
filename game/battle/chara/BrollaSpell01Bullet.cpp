/*
 * Flies a spell shot along a fixed direction, changing only its speed by speed_ before each move.
 */
#include "game/battle/chara/BrollaSpell01Bullet.h"

namespace palvo::battle {

void BrollaSpell01Bullet::Init() {
    InitQuad(4.0f);
    speed_ = 0.0f;
}

void BrollaSpell01Bullet::Fly() {
    const float speed = velocity_.Length() + speed_;
    velocity_ = velocity_.Normalized() * speed;
    position_ += velocity_;
    EndIfGone(50.0f);
}

}  // namespace palvo::battle
