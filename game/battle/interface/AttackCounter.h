#pragma once
// The attack pips of the party: three per party slot, each available, used or absent by the member's attacks
// per turn and attacks used, with the member's picture (by its attack type). Hidden while a member dodges,
// after a victory and while a spell card runs. Drawn in the post pass.
#include <cstdint>

#include "engine/render/TextureManager.h"
#include "engine/scene/Object.h"
#include "game/battle/BattleKeys.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {

class AttackCounter final : public kovolib::Object {
public:
    static constexpr int32_t kPipsPerSlot = 3;
    enum Pip : int32_t { kAbsent = -1, kUsed = 0, kAvailable = 1 };

    AttackCounter() : Object(kKindWidget, kUpdateKeyWidget, kDrawKeyWidget) {}

    // The background and the two pip pictures; the background and pip quads.
    static void LoadResources();
    static void ReleaseResources() {}

    // Every pip absent, the pictures by the party's members, at (280, 210); post-pass flag.
    void Init() override;
    // Pip j of slot i: absent when j >= attacks per turn, available while j < attacks per turn - attacks used,
    // used otherwise; the slot's picture follows its member (one who joins later shows his own). Without a
    // battle the pips stay as they are.
    void Update() override;
    // The background, then every pip that is not absent: the picture, or its dark silhouette when used.
    void Draw() override;

    // kAbsent outside the table.
    int32_t GetPip(int32_t slot, int32_t pip) const;
    // The picture of a slot's pips (the empty texture for a slot filler); the empty texture outside the table.
    kovolib::TEX_ID GetPipPicture(int32_t slot) const;
    // The picture for a member: the empty texture for id 0 (and ids outside the party), else by attack type.
    static kovolib::TEX_ID PictureFor(int32_t charaId, int32_t attackType);

private:
    void ChoosePictures();

    int32_t pips_[kPartySlots][kPipsPerSlot] = {};
    kovolib::TEX_ID pictures_[kPartySlots] = {};
};

}  // namespace palvo::battle
