#pragma once
// The spell gauge bar, shown inside the attack window, standing upright at the left of the screen. It climbs
// one percent per frame toward the gauge (a gauge above 100 shows full) and drops to 0 at once when the gauge
// falls below it. Created only when some member holds a spell card. Drawn in the post pass.
#include <cstdint>

#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {

class SpellMeter final : public kovolib::Object {
public:
    SpellMeter() : Object(kKindSceneRoot, kUpdateKeySceneRoot, kDrawKeySceneRoot) {}

    // The ground, bar and frame pictures and the bar quad.
    static void LoadResources();
    static void ReleaseResources() {}

    // Both percentages 0; post-pass flag.
    void Init() override;
    void Update() override;
    // Only inside the attack window: ground, bar (by the shown share) and frame, turned upright.
    void Draw() override;

    int32_t GetTargetPercent() const { return target_; }
    int32_t GetShownPercent() const { return shown_; }

private:
    int32_t target_ = 0;
    int32_t shown_ = 0;
};

}  // namespace palvo::battle
