#pragma once
// Quilla's waiting knife: thrown at speed 8 slowing by a tenth a frame, it hangs in the air from its fifth frame
// until its target unit is down at y 30 or lower, then dashes at speed 20 along its direction until the square
// +-500 (a hit leaves it dashing on out of the hit tests). A knife whose target has left the battle, or that has
// waited kWaitLimit frames, dashes at once rather than waiting with the scene. Main thread only.
#include <cstdint>

#include "engine/scene/Object.h"
#include "game/battle/chara/QuillaKnife.h"

namespace palvo::battle {

class BattleUnit;

class QuillaShot3Bullet final : public QuillaKnife {
public:
    static constexpr int32_t kPoolSize = 10;
    static constexpr int32_t kWaitLimit = 600;
    static constexpr float kLandedHeight = 30.0f;
    static constexpr float kDashSpeed = 20.0f;

    static void LoadResources() { LoadKnifeResources(); }
    static void ReleaseResources() {}

    // The knife with no target unit.
    void Init() override;
    // The throw; the wait after age 4.
    void Fly() override;
    // The wait for the target to come down.
    void ExtraStateA() override;
    // The dash.
    void ExtraStateB() override;
    // After a hit: the dash.
    void Vanish() override { ExtraStateB(); }

    void SetTargetUnit(BattleUnit* unit);
    bool IsWaiting() const { return IsInState(&BulletBase::ExtraStateA); }
    bool IsDashing() const { return IsInState(&BulletBase::ExtraStateB); }

private:
    void StartDash();

    kovolib::ObjectHandle<BattleUnit> targetUnit_;
    int32_t waited_ = 0;
};

}  // namespace palvo::battle
