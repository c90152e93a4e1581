/*
 * Sets up the laser base as an enemy beam against party units; the beam settings follow the base's
 * Init.
 */
#include "game/battle/chara/BrollaShot3Laser.h"

#include "game/object/GameObjectKeys.h"

namespace palvo::battle {

BrollaShot3Laser::BrollaShot3Laser() : BulletLaser(kKindEnemyBullet, kUpdateKeyEnemyBullet, kDrawKeyPlayerBullet) {}

void BrollaShot3Laser::Init() {
    BulletLaser::Init();
    SetCharacterBeam(kKindPlayerUnit);
}

}  // namespace palvo::battle
