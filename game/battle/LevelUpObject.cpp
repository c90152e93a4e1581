/*
 * Starts the picture at its owner's z less 0.1, or at depth 0 without an owner.
 */
#include "game/battle/LevelUpObject.h"

namespace palvo::battle {

void LevelUpObject::Init() { Begin(GetOwner() ? GetOwner()->GetPosition().z - 0.1f : 0.0f); }

}  // namespace palvo::battle
