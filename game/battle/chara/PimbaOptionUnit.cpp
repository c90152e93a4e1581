/*
 * Gives the familiar its look and its shot: LoadResources fills one shared picture, SetUp attaches
 * it to the unit, and FireShot hands the throw to a common template.
 */
#include "game/battle/chara/PimbaOptionUnit.h"

#include "game/battle/chara/FamiliarShot.h"
#include "game/battle/chara/PimbaShot1Bullet.h"

namespace palvo::battle {
namespace {

FamiliarPicture gPicture;

}  // namespace

void PimbaOptionUnit::LoadResources() {
    gPicture.Load("data/character/pimba/option_unit.bmp", 18.0f);
}

void PimbaOptionUnit::SetUp() {
    UseSinglePicture(gPicture);
}

void PimbaOptionUnit::FireShot() { FireFamiliarShot<PimbaShot1Bullet>(*this, 30, 30, 8.0f); }

}  // namespace palvo::battle
