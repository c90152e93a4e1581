#pragma once
// The part of a party member's spell card that Mirel's and Fenna's cards share: both fighters fade out while the
// camera moves halfway between the two formations, both reappear at their formation centres (the member facing
// the enemies, the card's effect at her), and at the end the member stands idle at home again. Main thread only.
#include "effects/BMEffect.h"
#include "game/battle/party/Player.h"

namespace palvo::battle {

class CentreStagePlayer : public Player {
protected:
    // The member and her target fade out; the camera follows the midpoint of the formation centres over 30
    // frames (at the given depth when ownDepth is set, else keeping its own).
    void GatherForCard(bool ownDepth, float depth);
    // The member at the party centre facing left, the target at the enemy centre, both fading in; the card's
    // effect (group 5000) at the member.
    kovolib::BMEffectHandle StageAtCentres(const char* effect);
    // Idle from the idle motion, at home, no knockback, the field's darkening lifted, the spell flag cleared.
    void EndCard();
};

}  // namespace palvo::battle
