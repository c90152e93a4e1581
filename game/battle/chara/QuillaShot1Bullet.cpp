/*
 * Flies the knife straight at speed 12, normalizing its velocity each frame so callers supply only
 * a direction.
 */
#include "game/battle/chara/QuillaShot1Bullet.h"

#include "game/battle/chara/CharaFrames.h"

namespace palvo::battle {

void QuillaShot1Bullet::Init() { InitKnife(12.0f); }

void QuillaShot1Bullet::Fly() {
    velocity_ = velocity_.Normalized() * speed_;
    position_ += velocity_;
    if (IsOutsideShotSquare(position_)) Kill();
}

}  // namespace palvo::battle
