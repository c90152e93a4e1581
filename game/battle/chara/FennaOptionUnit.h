#pragma once
// Fenna's familiar: a tall see-through sword spirit of six pictures (the first three shown 7 frames each, the
// last three 9), drawn at alpha 0.6, throwing two of its shots along one line at the target of her attack.
// Pool of one, created by Fenna. Main thread only.
#include "game/battle/party/OptionUnitBase.h"

namespace palvo::battle {

class FennaOptionUnit final : public OptionUnitBase {
public:
    static constexpr int32_t kImageCount = 6;

    // The six pictures and the 30 x 60 quad; the pool of its shot (20).
    static void LoadResources();
    static void ReleaseResources() {}

    // Frames per image by the picture showing, then the base's update.
    void Update() override;
    void SetUp() override;
    // Two shots from here toward the target's hit centre on screen (screen y turned over); none when the pool is
    // full.
    void FireShot() override;

    uint32_t GetFramesPerImage() const { return framesPerImage_; }
};

}  // namespace palvo::battle
