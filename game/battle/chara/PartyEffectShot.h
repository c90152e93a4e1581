#pragma once
// The base of the party's effect shots (a party bullet: kind 64, update key 200, draw key 4000): a shot seen only
// through its particle effect, which speeds up by a tenth a frame to 15 along its velocity, turns its effect to
// face the way it flies and goes once x or y reaches +-500. The effect is listed with the effect player (group
// 5000) and held by handle: the shot destroys it when it goes, and an effect the player has already let go (or
// never made) is simply left alone. Draw draws nothing itself; it only projects the shot to its 2D hit centre.
// Main thread only.
#include "effects/BMEffect.h"
#include "game/object/BulletBase.h"

namespace palvo::battle {

class PartyEffectShot : public palvo::BulletBase {
public:
    // The square the shot lives in.
    static constexpr float kFieldEdge = 500.0f;

    PartyEffectShot();

    // Destroys its effect.
    void OnRemove() override;
    void Draw() override;
    // Speed x 1.1 up to 15, the velocity rescaled to it, the move, the effect turned to face the flight and moved
    // with the shot, the draw rotation set to that angle (degrees); gone at +-500.
    void Fly() override;

    const kovolib::BMEffectHandle& effect() const { return effect_; }

protected:
    // The base's Init, then radius 10, speed 3, enemies as targets, hit effect 1, sound 7 and the named effect.
    void InitEffectShot(const char* effectName);

private:
    kovolib::BMEffectHandle effect_;
};

}  // namespace palvo::battle
