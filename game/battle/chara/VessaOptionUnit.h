#pragma once
// Vessa's familiar: one small picture that sprays her effect shots, three-quarter size, at the centre of the
// target of her attack, each scattered up or down by up to 30. Pool of one, created by Vessa. Main thread only.
#include "game/battle/party/OptionUnitBase.h"

namespace palvo::battle {

class VessaOptionUnit final : public OptionUnitBase {
public:
    // The picture and the 10 x 10 quad.
    static void LoadResources();
    static void ReleaseResources() {}

    void SetUp() override;
    // An effect shot owned by the familiar, from its position toward the target's centre moved up or down by a
    // whole number in -30..29 (the runtime generator); no shot when the pool is full.
    void FireShot() override;
};

}  // namespace palvo::battle
