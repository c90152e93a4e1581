#pragma once
// What Ossia's three shots share: the "eff_ossia_shot_00" effect they are seen through, their numbers, and their
// look along the flight (the effect turned half a turn past the flight's angle, the draw rotation that angle).
// Main thread only.
#include "game/battle/chara/EffectShot.h"

namespace palvo::battle {

class OssiaShot : public EffectShot {
public:
    // Preloads the effect (each class's load hook).
    static void LoadResources();
    static void ReleaseResources() {}

    // An owned effect; the perspective camera's hit centre.
    OssiaShot() : EffectShot(Listing::kOwned, Projection::kPerspective) {}

    // Radius 10, speed 2, hit effect 1, sound 7, its effect.
    void Init() override;
};

}  // namespace palvo::battle
