#pragma once
// The level-up picture that rises over a member (its owner) for every level gained in a battle; the result
// releases them 20 updates apart. Lives 120 updates; drawn in the depth-sorted band just in front of the unit.
#include "game/battle/interface/RisingPicture.h"

namespace palvo::battle {

class LevelUpObject final : public RisingPicture {
public:
    // The picture and the rectangle.
    static void LoadResources();
    static void ReleaseResources();

    // At the owner, 0.1 in front of its depth.
    void Init() override;
    void Draw() override;
};

}  // namespace palvo::battle
