/*
 * Sets up the laser doll's beam: the base laser's Init first, then enemies as its targets.
 */
#include "game/battle/chara/MirelShot2Laser.h"

#include "game/object/GameObjectKeys.h"

namespace palvo::battle {

MirelShot2Laser::MirelShot2Laser() : BulletLaser(kKindPlayerBullet, kUpdateKeyPlayerBullet, kDrawKeyPlayerBullet) {}

void MirelShot2Laser::Init() {
    BulletLaser::Init();
    SetCharacterBeam(kKindEnemy);
}

}  // namespace palvo::battle
