#include "game/battle/chara/BrollaShot3Laser.h"

#include "game/object/GameObjectKeys.h"

namespace palvo::battle {

BrollaShot3Laser::BrollaShot3Laser() : BulletLaser(kKindEnemyBullet, kUpdateKeyEnemyBullet, kDrawKeyPlayerBullet) {}

void BrollaShot3Laser::Init() {
    BulletLaser::Init();
    halfSize_ = kovolib::Vec2(20.0f, 10.0f);
    speed_ = 40.0f;  // twice the half length: the segments meet end to end
    hitEffect_ = 6;
    targetKinds_ = kKindPlayerUnit;
    hitSound_ = 7;
    hitInterval_ = 10;
    hitsLeft_ = 5;
}

}  // namespace palvo::battle
