#pragma once
// The hit counter of the party's attack phase. When the count rises the number pulses to scale 60 for 30
// frames. The controller and a member's spell card move it up and down by an offset. Drawn in the post pass.
#include <cstdint>

#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {

class HitCountDraw final : public kovolib::Object {
public:
    static constexpr float kScale = 50.0f;
    static constexpr float kPulseScale = 60.0f;
    static constexpr int32_t kPulseFrames = 30;

    HitCountDraw() : Object(kKindWidget, kUpdateKeyWidget, kDrawKeyWidget) {}

    // Count 0, scale 50, offset 0, at (-290, -130); post-pass flag.
    void Init() override;
    // Follows the battle's hit count; a rise starts the pulse.
    void Update() override;

    void SetOffset(float y) { offset_ = y; }
    float GetOffset() const { return offset_; }
    int32_t GetShownCount() const { return shown_; }
    float GetScale() const { return scale_; }

private:
    int32_t pulseTimer_ = 0;
    int32_t shown_ = 0;
    float scale_ = kScale;
    float offset_ = 0.0f;
};

}  // namespace palvo::battle
