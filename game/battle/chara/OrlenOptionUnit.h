#pragma once
// Orlen's familiar: a small paper doll of twelve pictures (four frames each, a loop of 48) that fires her homing
// talisman, three-quarter size, at the target of her attack. Pool of one, created by Orlen. Main thread only.
#include "game/battle/party/OptionUnitBase.h"

namespace palvo::battle {

class OrlenOptionUnit final : public OptionUnitBase {
public:
    static constexpr int32_t kImageCount = 12;

    // The twelve pictures and the 10 x 10 quad.
    static void LoadResources();
    static void ReleaseResources() {}

    void SetUp() override;
    // A homing talisman owned by the familiar (so it starts here, at rest) aimed at the target's position; no
    // shot when its pool is full.
    void FireShot() override;
};

}  // namespace palvo::battle
