#pragma once
// Kelva's spiral shot (an enemy bullet: kind 1024, update key 600, draw key 3000): it circles out from its centre
// on a widening spiral whose turn slows by 2% a frame, drifting in depth by its velocity's z, seen through its own
// yellow "eff_zako_shot" effect. It goes when its hit centre leaves the screen, its depth leaves -400..500, or at
// 120 frames. The effect is its own (destroyed with the shot); a shot whose effect could not be made flies and
// hits unseen. Main thread only.
#include "effects/BMEffect.h"
#include "game/object/BulletBase.h"

namespace palvo::battle {

class KelvaShot1Bullet final : public palvo::BulletBase {
public:
    static constexpr int32_t kPoolSize = 200;

    KelvaShot1Bullet();
    // Preloads the effect.
    static void LoadResources();
    static void ReleaseResources() {}

    // Radius 5, speed 1, party members as targets, hit effect 4, sound 7; its effect; hit centre (100, 100) until
    // the first draw.
    void Init() override;
    void OnRemove() override;
    // The base's update, then one step of the effect.
    void Update() override;
    void Draw() override;
    // One step of the spiral, the effect moved with it, then the end tests.
    void Fly() override;

    // The spiral's angle (radians) and turn (degrees a frame); its centre is the base's target point.
    void SetAngle(float radians) { angle_ = radians; }
    void SetTurnSpeed(float degrees) { turnSpeed_ = degrees; }
    float GetAngle() const { return angle_; }
    float GetTurnSpeed() const { return turnSpeed_; }
    float GetRadius() const { return radius_; }
    kovolib::BMEffect* effect() const { return effect_; }

private:
    float turnSpeed_ = 0.0f;
    float angle_ = 0.0f;
    float radius_ = 0.0f;
    kovolib::BMEffect* effect_ = nullptr;  // unmanaged, owned: destroyed in OnRemove
};

}  // namespace palvo::battle
