#pragma once
// The hit counter of the party's attack phase. When the count rises the number pulses to scale 60 for 30
// frames. The controller and a member's spell card move it up and down by an offset. Drawn in the post pass.
#include <cstdint>

#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace palvo {
class NumberFontParts;
}

namespace palvo::battle {

class HitCountDraw final : public kovolib::Object {
public:
    static constexpr float kScale = 50.0f;
    static constexpr float kPulseScale = 60.0f;
    static constexpr int32_t kPulseFrames = 30;
    static constexpr int32_t kStyle = 8;

    HitCountDraw() : Object(kKindWidget, kUpdateKeyWidget, kDrawKeyWidget) {}

    // The HitCount picture and its quad; the number fonts.
    static void LoadResources();
    static void ReleaseResources();

    // Count 0, scale 50, offset 0, at (-290, -130), its number; post-pass flag.
    void Init() override;
    // Deletes the number.
    void OnRemove() override;
    // Follows the battle's hit count; a rise starts the pulse. The number shows the count (none at 0) at
    // (-210, offset - 170).
    void Update() override;
    // Nothing while the count is 0; else the picture (moved by the offset) and the number.
    void Draw() override;

    void SetOffset(float y) { offset_ = y; }
    float GetOffset() const { return offset_; }
    int32_t GetShownCount() const { return shown_; }
    float GetScale() const { return scale_; }
    const NumberFontParts* GetNumber() const { return number_; }

private:
    int32_t pulseTimer_ = 0;
    NumberFontParts* number_ = nullptr;  // owned, deleted in OnRemove
    int32_t shown_ = 0;
    float scale_ = kScale;
    float offset_ = 0.0f;
};

}  // namespace palvo::battle
