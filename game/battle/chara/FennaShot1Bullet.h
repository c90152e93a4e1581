#pragma once
// The shot of Fenna's familiar: an effect shot ("eff_fenna_shot") that starts at 3 and speeds up to 15, fired
// in pairs along one line. Pool of 20, reserved by the familiar's class. Main thread only.
#include "game/battle/chara/PartyEffectShot.h"

namespace palvo::battle {

class FennaShot1Bullet final : public PartyEffectShot {
public:
    static constexpr int32_t kPoolSize = 20;

    // Preloads the effect.
    static void LoadResources();
    static void ReleaseResources() {}

    void Init() override;
};

}  // namespace palvo::battle
