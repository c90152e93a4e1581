#pragma once
// Kelva's spiral shot (an enemy effect shot): it circles out from its centre on a widening spiral whose turn slows
// by 2% a frame, drifting in depth by its velocity's z, seen through its own yellow "eff_zako_shot" effect. It
// goes when its hit centre leaves the screen, its depth leaves -400..500, or at 120 frames. Main thread only.
#include "game/battle/chara/EnemyEffectShot.h"

namespace palvo::battle {

class KelvaShot1Bullet final : public EnemyEffectShot {
public:
    static constexpr int32_t kPoolSize = 200;

    KelvaShot1Bullet();
    // Preloads the effect.
    static void LoadResources();
    static void ReleaseResources() {}

    // The effect shot's numbers (radius 5, speed 1, party members as targets, hit effect 4, sound 7, its
    // effect, hit centre (100, 100) until the first draw); no spiral yet.
    void Init() override;
    // One step of the spiral, the effect moved with it, then the end tests.
    void Fly() override;

    // The spiral's angle (radians) and turn (degrees a frame); its centre is the base's target point.
    void SetAngle(float radians) { angle_ = radians; }
    void SetTurnSpeed(float degrees) { turnSpeed_ = degrees; }
    float GetAngle() const { return angle_; }
    float GetTurnSpeed() const { return turnSpeed_; }
    float GetRadius() const { return radius_; }

private:
    float turnSpeed_ = 0.0f;
    float angle_ = 0.0f;
    float radius_ = 0.0f;
};

}  // namespace palvo::battle
