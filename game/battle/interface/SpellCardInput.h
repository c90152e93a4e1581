#pragma once
// The spell-card choice overlay: while the controller waits for a card, one card per party slot whose member can
// start its card now, each with the member's small figure, and a placeholder for every other slot. The cards
// and figures are chosen once, when the battle starts; a member who joins later shows the placeholder. Lives the
// whole battle; drawn in the post pass, only during the choice.
#include <cstdint>
#include <memory>

#include "engine/render/Model.h"
#include "engine/scene/Object.h"
#include "game/battle/BattleKeys.h"
#include "game/object/GameObjectKeys.h"

namespace kovolib {
struct SharedTexture;
}

namespace palvo::battle {

class SpellCardInput final : public kovolib::Object {
public:
    SpellCardInput() : Object(kKindWidget, kUpdateKeyWidget, kDrawKeyMenu) {}

    // The background, card and figure-frame meshes.
    static void LoadResources();
    static void ReleaseResources();

    // The background; per party slot a card model (only for a member with a spell card) and a figure model;
    // the placeholder last; post-pass flag.
    void Init() override;
    // Gives the pictures back and deletes the models.
    void OnRemove() override;
    // Advances the animation of the card models (looping).
    void Update() override;
    // Only during the spell-card choice, clockwise faces culled: the background, then at each slot's place the
    // card and figure of a member who can start the card now, else the placeholder.
    void Draw() override;

    // The slot has a card model (its member held a spell card at the start).
    bool HasCard(int32_t slot) const;
    const kovolib::Model3D* GetCardModel(int32_t slot) const;

    // The card picture of a character and spell-card index, or null: no card (the ids without one, an index
    // other than 0 and 1, an id outside the party's 0..8).
    static const char* CardPicture(int32_t charaId, int32_t cardIndex);
    // The figure picture of a character; "cos_dot_ff.tga" for ids without one and outside 0..8.
    static const char* FigurePicture(int32_t charaId);

private:
    std::unique_ptr<kovolib::Model3D> background_;
    std::unique_ptr<kovolib::Model3D> cards_[kPartySlots];
    std::unique_ptr<kovolib::Model3D> figures_[kPartySlots];
    std::unique_ptr<kovolib::Model3D> placeholder_;
    // One reference each, given back in OnRemove.
    kovolib::SharedTextureRef cardTextures_[kPartySlots] = {};
    kovolib::SharedTextureRef figureTextures_[kPartySlots] = {};
    kovolib::SharedTextureRef placeholderTexture_;
};

}  // namespace palvo::battle
