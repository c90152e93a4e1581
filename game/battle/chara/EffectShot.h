#pragma once
// The base of the party shots seen only through a particle effect of their own (Vessa's, Fenna's, Mirel's,
// Pimba's, Nivva's and Ossia's shots): a party bullet (kind 64, update key 200, draw key 4000) that makes its
// effect when it starts, places it each frame as its subclass says, and destroys it when it leaves the scene. Two
// things differ between the characters and are given by the subclass:
//   where the effect lives: owned (made outside the effect player's lists; the shot steps it in its update and
//   draws it in its own draw) or listed with the effect player (group 5000, held by handle, so that one the player
//   has already let go is simply left alone);
//   which camera projects the shot's point to the 2D hit centre the collisions use: the battle's perspective one
//   or the orthographic one.
// A shot whose effect could not be made flies and hits unseen. Main thread only.
#include <cstdint>

#include "effects/BMEffect.h"
#include "game/object/BulletBase.h"

namespace palvo::battle {

class EffectShot : public palvo::BulletBase {
public:
    enum class Listing { kOwned, kListed };
    enum class Projection { kPerspective, kOrthographic };
    static constexpr float kTopSpeed = 15.0f;

    EffectShot(Listing listing, Projection projection);

    // Destroys the effect.
    void OnRemove() override;
    // The base's update (age + 1, the state), then one step of an owned effect.
    void Update() override;
    // An owned effect, then the projection of the position.
    void Draw() override;
    // The plain flight: speeding up by a tenth a frame to 15, the effect turned along the flight, gone outside
    // the square.
    void Fly() override;

    // The effect while it lives, else null; only for use within the call that asks.
    kovolib::BMEffect* effect() const;

protected:
    // The base's initialisation, then hit radius 10, enemies as targets, the hit effect and sound given, and a new
    // effect of that name (an earlier one destroyed first).
    void InitEffectShot(const char* effectName, EFFECT_ID hitEffect, int32_t hitSound);
    // Speed x factor up to 15, the velocity rescaled to it, the move.
    void Accelerate(float factor);
    // The effect scaled by the shot's scale, turned about z (radians), moved to the position and applied;
    // nothing without an effect.
    void PlaceEffect(float turnZ);
    // The same without the turn.
    void MoveEffect();
    // a := the angle of (velocity x, velocity y); the effect placed turned by a + pi; draw rotation a in degrees.
    void AlignToFlight();
    // The square -500 < x < 500, -500 < y < 500 left: the shot kills itself. True when it did.
    bool KillOutsideSquare();

private:
    Listing listing_;
    Projection projection_;
    kovolib::BMEffect* owned_ = nullptr;  // unmanaged, owned: destroyed in OnRemove
    kovolib::BMEffectHandle listed_;
};

}  // namespace palvo::battle
