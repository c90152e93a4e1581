#pragma once
// Nivva's familiar: one picture on an 18 x 18 quad; it fires one of her shots at a time, three-quarter size,
// toward the target's centre moved up or down by up to 30. Pool of one, created by Nivva. Main thread only.
#include "game/battle/party/OptionUnitBase.h"

namespace palvo::battle {

class NivvaOptionUnit final : public OptionUnitBase {
public:
    // The picture and the quad.
    static void LoadResources();
    static void ReleaseResources() {}

    void SetUp() override;
    // No shot when the pool is full or there is no target.
    void FireShot() override;
};

}  // namespace palvo::battle
