#pragma once
// Mirel's familiar: the doll Pinnet standing still (one picture, 18 x 18), firing Mirel's shot, three-quarter
// size, at the target of her attack. Pool of one, created by Mirel. Main thread only.
#include "game/battle/party/OptionUnitBase.h"

namespace palvo::battle {

class MirelOptionUnit final : public OptionUnitBase {
public:
    // The picture and the quad.
    static void LoadResources();
    static void ReleaseResources() {}

    void SetUp() override;
    // A shot from here toward the target's centre, its height moved by -30..29; none without a target or when the
    // pool is full.
    void FireShot() override;
};

}  // namespace palvo::battle
