#include "game/battle/SpellCardInput.h"

#include "engine/scene/ObjectConstants.h"

namespace palvo::battle {

void SpellCardInput::Init() { AddFlags(kovolib::kFlagPostPass); }

// The card models come with the overlay's pictures; without them there is nothing to advance.
void SpellCardInput::Update() {}

}  // namespace palvo::battle
