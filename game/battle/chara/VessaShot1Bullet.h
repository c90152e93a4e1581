#pragma once
// Vessa's effect shot (a party shot: kind 64, update key 200, draw key 4000), seen only through its own listed
// "eff_vessa_shot" effect: it starts at speed 3, speeds up by 5% a frame to 15, flies straight along its velocity
// and goes at the square +-500 or when it hits. It starts at its owner's position raised by the owner's hit
// radius (the caller usually moves it after). The effect is held by handle and destroyed when the shot goes back
// to its pool; an effect the player has already ended is left alone. Main thread only.
#include "effects/BMEffect.h"
#include "game/object/BulletBase.h"

namespace palvo::battle {

class VessaShot1Bullet final : public palvo::BulletBase {
public:
    static constexpr int32_t kPoolSize = 100;

    VessaShot1Bullet();
    // Preloads the effect.
    static void LoadResources();
    static void ReleaseResources() {}

    // Radius 10, speed 3, scale 1, hit effect 7, enemies as targets, hit sound 7, and its effect.
    void Init() override;
    void OnRemove() override;
    // Draws nothing itself (the effect is the picture); the screen point of its position is the hit centre.
    void Draw() override;
    // One step of the flight, the effect moved with it, then the square's test.
    void Fly() override;

    const kovolib::BMEffectHandle& effect() const { return effect_; }

private:
    kovolib::BMEffectHandle effect_;
};

}  // namespace palvo::battle
