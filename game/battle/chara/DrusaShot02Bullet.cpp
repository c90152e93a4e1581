/*
 * Flies the card's spray shots straight on, at a velocity set elsewhere.
 */
#include "game/battle/chara/DrusaShot02Bullet.h"

namespace palvo::battle {

void DrusaShot02Bullet::Init() { InitQuad(4.0f); }

void DrusaShot02Bullet::Fly() {
    position_ += velocity_;
    EndIfGone(50.0f);
}

}  // namespace palvo::battle
