#pragma once
// The spell-card choice overlay: while the controller waits for a card, one card per party slot whose member can
// start its card now (a placeholder otherwise). Lives the whole battle; drawn in the post pass, only during the
// choice.
#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {

class SpellCardInput final : public kovolib::Object {
public:
    SpellCardInput() : Object(kKindWidget, kUpdateKeyWidget, kDrawKeyMenu) {}

    // Post-pass flag.
    void Init() override;
    // Advances the animation of the card models the slots have.
    void Update() override;
};

}  // namespace palvo::battle
