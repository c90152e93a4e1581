#pragma once
// Nocta's spiral-arm shot: it circles out from its centre (the base's target point) on a widening spiral, one
// degree a frame, drifting in depth by its velocity's z times the radius, seen through a yellow "eff_zako_shot";
// it ends by the common rule of the battle shots. Pool of 100, reserved by Nocta. Main thread only.
#include <cstdint>

#include "game/battle/chara/EnemyEffectShot.h"

namespace palvo::battle {

class NoctaShot1Bullet final : public EnemyEffectShot {
public:
    static constexpr int32_t kPoolSize = 100;

    NoctaShot1Bullet();
    // Preloads the effect.
    static void LoadResources();
    static void ReleaseResources() {}

    // The effect shot's numbers, angle and radius 0.
    void Init() override;
    void Fly() override;

    // The spiral's angle (radians).
    void SetAngle(float radians) { angle_ = radians; }
    float GetAngle() const { return angle_; }
    float GetRadius() const { return radius_; }

private:
    float angle_ = 0.0f;
    float radius_ = 0.0f;
};

}  // namespace palvo::battle
