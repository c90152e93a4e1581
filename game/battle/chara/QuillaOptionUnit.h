#pragma once
// Quilla's familiar: a small fan of twelve pictures (four frames each, a loop of 48) that throws her knife, half
// size, at the target of her attack. Pool of one, created by Quilla. Main thread only.
#include "game/battle/party/OptionUnitBase.h"

namespace palvo::battle {

class QuillaOptionUnit final : public OptionUnitBase {
public:
    static constexpr int32_t kImageCount = 12;

    // The twelve pictures and the 12 x 12 quad.
    static void LoadResources();
    static void ReleaseResources() {}

    void SetUp() override;
    // A knife owned by the familiar, from its place toward the target's hit centre; no knife when the pool is full.
    void FireShot() override;
};

}  // namespace palvo::battle
