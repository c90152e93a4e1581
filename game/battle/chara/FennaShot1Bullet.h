#pragma once
// The shot of Fenna's familiar: an effect shot ("eff_fenna_shot") that starts at 3 and speeds up to 15, fired
// in pairs along one line. Pool of 20, reserved by the familiar's class. Main thread only.
#include "game/battle/chara/EffectShot.h"

namespace palvo::battle {

class FennaShot1Bullet final : public EffectShot {
public:
    static constexpr int32_t kPoolSize = 20;

    // An effect listed with the player; the orthographic camera's hit centre.
    FennaShot1Bullet() : EffectShot(Listing::kListed, Projection::kOrthographic) {}

    // Preloads the effect.
    static void LoadResources();
    static void ReleaseResources() {}

    void Init() override;
};

}  // namespace palvo::battle
