/*
 * Gives the familiar its one shared picture and fires Mirel's shot from it at the target's centre.
 */
#include "game/battle/chara/MirelOptionUnit.h"

#include "game/battle/BattleUnit.h"
#include "game/battle/chara/MirelShot1Bullet.h"

namespace palvo::battle {
namespace {

FamiliarPicture gPicture;
constexpr float kShotScale = 0.75f;

}  // namespace

void MirelOptionUnit::LoadResources() {
    gPicture.Load("data/character/mirel/option_unit.bmp", 18.0f);
}

void MirelOptionUnit::SetUp() {
    UseSinglePicture(gPicture);
}

void MirelOptionUnit::FireShot() {
    const BattleUnit* target = GetTarget();
    if (!target) return;
    kovolib::Vec3 centre;
    target->GetCenter(centre);
    // The shot is null when the pool is full, so only a real one is scaled.
    if (MirelShot1Bullet* shot = FireMirelShot(this, position_, centre))
        shot->SetScale({kShotScale, kShotScale, kShotScale});
}

}  // namespace palvo::battle
