#pragma once
// Ossia's familiar: it blinks through a cycle of five pictures (the second shown twice), each for its own time
// (25, 5, 15, 5 and 5 frames), on a 10 x 10 quad, and fires one stream shot at a time, three-quarter size,
// toward the target's centre moved up or down by up to 30. Pool of one, created by Ossia. Main thread only.
#include "game/battle/party/OptionUnitBase.h"

namespace palvo::battle {

class OssiaOptionUnit final : public OptionUnitBase {
public:
    static constexpr int32_t kCycle = 5;

    // The four pictures and the quad.
    static void LoadResources();
    static void ReleaseResources() {}

    // The time of the picture showing, then the base's update.
    void Update() override;
    void SetUp() override;
    // No shot when the pool is full or there is no target.
    void FireShot() override;

    uint32_t GetImageIndex() const { return imageIndex_; }
    // The time (frames) of picture i of the cycle.
    static uint32_t ImageFrames(uint32_t i);
};

}  // namespace palvo::battle
