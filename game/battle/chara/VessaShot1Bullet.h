#pragma once
// Vessa's effect shot (a party shot: kind 64, update key 200, draw key 4000), seen only through its own listed
// "eff_vessa_shot" effect: it starts at speed 3, speeds up by 5% a frame to 15, flies straight along its velocity
// and goes at the square +-500 or when it hits. It starts at its owner's position raised by the owner's hit
// radius (the caller usually moves it after). Its hit centre is the perspective camera's. Main thread only.
#include "game/battle/chara/EffectShot.h"

namespace palvo::battle {

class VessaShot1Bullet final : public EffectShot {
public:
    static constexpr int32_t kPoolSize = 100;

    VessaShot1Bullet() : EffectShot(Listing::kListed, Projection::kPerspective) {}
    // Preloads the effect.
    static void LoadResources();
    static void ReleaseResources() {}

    // Radius 10, speed 3, scale 1, hit effect 7, enemies as targets, hit sound 7, and its effect.
    void Init() override;
    // One step of the flight, the effect moved with it (not turned), then the square's test.
    void Fly() override;
};

}  // namespace palvo::battle
