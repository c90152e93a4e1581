#pragma once
// The base of the party shots that are seen only through a particle effect of their own (Pimba's, Nivva's and
// Ossia's shots): a party bullet (kind 64, update key 200, draw key 4000) that makes its effect when it starts,
// steps and draws it itself, places it each frame as its subclass says, and destroys it when it leaves the
// scene. Its draw projects the shot's point to the 2D hit centre the collisions use. A shot whose effect could
// not be made flies and hits unseen. Main thread only.
#include "effects/BMEffect.h"
#include "game/object/BulletBase.h"

namespace palvo::battle {

class EffectShot : public palvo::BulletBase {
public:
    EffectShot();

    // Destroys the effect.
    void OnRemove() override;
    // The base's update (age + 1, the state), then one step of the effect.
    void Update() override;
    // The effect, then the projection of the position.
    void Draw() override;

    kovolib::BMEffect* effect() const { return effect_; }

protected:
    // The base's initialisation, then hit radius 10, enemies as targets, the hit effect and sound given, and a new
    // effect of that name (an earlier one destroyed first).
    void InitEffectShot(const char* effectName, EFFECT_ID hitEffect, int32_t hitSound);
    // The effect scaled by the shot's scale, turned about z (radians), moved to the position and applied;
    // nothing without an effect.
    void PlaceEffect(float turnZ);
    // The square -500 < x < 500, -500 < y < 500 left: the shot kills itself. True when it did.
    bool KillOutsideSquare();

    kovolib::BMEffect* effect_ = nullptr;  // unmanaged, owned: destroyed in OnRemove
};

}  // namespace palvo::battle
