#pragma once
// Pimba's familiar: one picture on an 18 x 18 quad; it throws one bouncing shot at a time, at 8 a frame toward a
// point 30 to 59 above the target's centre, three-quarter size and steering. Pool of one, created by Pimba. Main
// thread only.
#include "game/battle/party/OptionUnitBase.h"

namespace palvo::battle {

class PimbaOptionUnit final : public OptionUnitBase {
public:
    // The picture and the quad.
    static void LoadResources();
    static void ReleaseResources() {}

    void SetUp() override;
    // No shot when the pool is full or there is no target.
    void FireShot() override;
};

}  // namespace palvo::battle
