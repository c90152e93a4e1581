#pragma once
// The base of the named enemies' effect shots (enemy bullets: kind 1024, update key 600, draw key 3000): a shot
// seen through a particle effect of its own, made when the shot starts and destroyed with it. Its Init sets hit
// radius 5, speed 1, no turn, party members as targets, hit effect 4 ("eff_zako_shot_hit") and sound 7, and
// makes the effect (coloured when the class gives a colour); a subclass's Init calls it first and then changes
// what differs. Its draw projects the shot's point for the hit tests. A shot whose effect could not be made
// flies and hits unseen. Main thread only.
#include "effects/BMEffect.h"
#include "engine/base/Math.h"
#include "game/object/BulletBase.h"

namespace palvo::battle {

class EnemyEffectShot : public palvo::BulletBase {
public:
    void Init() override;
    // Destroys the effect.
    void OnRemove() override;
    // The base's update, then one step of the effect.
    void Update() override;
    // The effect, then the hit centre: the screen point of translation x turn about z x scale.
    void Draw() override;

    // The turn about z the draw and some effects use (radians).
    float GetTurn() const { return turn_; }
    kovolib::BMEffect* effect() const { return effect_; }

protected:
    // The effect by name, with its colour when hasColour.
    EnemyEffectShot(const char* effect, kovolib::Vec4 colour, bool hasColour);
    explicit EnemyEffectShot(const char* effect) : EnemyEffectShot(effect, {}, false) {}

    // The effect scaled and moved to the shot (turned about z by the turn when turned).
    void PlaceEffect(bool turned = false);
    // The effect pointed along the flight (AlignOwnedEffect).
    void AlignEffect();
    // Kills the shot by the common rule (IsShotOffField); true when it did.
    bool EndIfOffField();
    // One frame of a straight shot that spins: moved by its velocity, turned 0.017 radians more, the effect
    // placed and turned with it, then the end test.
    void SpinStraight();

    float turn_ = 0.0f;
    kovolib::BMEffect* effect_ = nullptr;  // unmanaged, owned: destroyed in OnRemove

private:
    const char* effectName_;
    kovolib::Vec4 colour_;
    bool hasColour_;
};

}  // namespace palvo::battle
