#include "game/battle/chara/NivvaOptionUnit.h"

#include "game/battle/chara/FamiliarShot.h"
#include "game/battle/chara/NivvaShot1Bullet.h"

namespace palvo::battle {
namespace {

FamiliarPicture gPicture;

}  // namespace

void NivvaOptionUnit::LoadResources() {
    gPicture.Load("data/character/nivva/option_unit.bmp", 18.0f);
}

void NivvaOptionUnit::SetUp() {
    UseSinglePicture(gPicture);
}

// A unit direction: the shot starts at speed 2 like every one of hers.
void NivvaOptionUnit::FireShot() { FireFamiliarShot<NivvaShot1Bullet>(*this, -30, 60, 1.0f); }

}  // namespace palvo::battle
