#include "game/battle/chara/VessaShot2Laser.h"

#include "game/object/GameObjectKeys.h"

namespace palvo::battle {

VessaShot2Laser::VessaShot2Laser() : BulletLaser(kKindPlayerBullet, kUpdateKeyPlayerBullet, kDrawKeyPlayerBullet) {}

void VessaShot2Laser::Init() {
    BulletLaser::Init();
    halfSize_ = kovolib::Vec2(20.0f, 10.0f);
    speed_ = 40.0f;  // twice the half length: the segments meet end to end
    hitEffect_ = 6;  // "eff_laser_n_damege_00"
    targetKinds_ = kKindEnemy;
    hitSound_ = 7;
    hitInterval_ = 10;
    hitsLeft_ = 5;
}

}  // namespace palvo::battle
