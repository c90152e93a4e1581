#pragma once
// Ossia's floating homing shot: it drifts up for 45 frames, then homes in on its target unit. Every third frame
// its heading turns 20 degrees toward the side the target lies on, and while the target is ahead (or during the
// first 20 frames of homing) the flight follows the heading; it speeds up by 5% a frame up to 8. A shot that has
// passed its target keeps turning its heading but flies on straight.
//
// It goes when it leaves the square +-500 or after 120 frames of homing: a shot circling a target it can no longer
// hit (the attack window over, the target gone) would otherwise live for ever and hold up the battle, which waits
// for the party's shots to end. Main thread only.
#include "engine/scene/Object.h"
#include "game/battle/chara/OssiaShot.h"

namespace palvo::battle {

class BattleUnit;

class OssiaShot2Bullet final : public OssiaShot {
public:
    static constexpr int32_t kPoolSize = 30;
    static constexpr int32_t kFloatFrames = 45;
    static constexpr int32_t kHomingFrames = 120;
    static constexpr float kTurnDegrees = 20.0f;

    // OssiaShot's, no heading, no target.
    void Init() override;
    // The float: straight up its direction, the effect turned a quarter turn; homing from age 45.
    void Fly() override;
    // The homing.
    void ExtraStateA() override;

    void SetTargetUnit(BattleUnit* unit);
    float GetHeading() const { return heading_; }
    bool IsHoming() const;

private:
    float heading_ = 0.0f;  // degrees
    kovolib::ObjectHandle<BattleUnit> targetUnit_;
};

}  // namespace palvo::battle
