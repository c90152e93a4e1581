#pragma once
// The HP bar of the unit a member attacks (or of none). It slides in and out at the controller's request: 15
// frames each way between hidden and shown. Its bar shows the unit's share of HP; a loss drains the bar by one
// percent per frame during the attack window and shows at once outside it; a gain shows at once. Drawn in the
// post pass.
#include <cstdint>

#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {

class BattleUnit;

class HpMeter final : public kovolib::Object {
public:
    enum Mode : int32_t { kSlideIn = 0, kSlideOut = 1, kShown = 2, kHidden = 3 };
    static constexpr float kShownY = -160.0f;
    static constexpr float kHiddenY = -190.0f;

    HpMeter() : Object(kKindSceneRoot, kUpdateKeySceneRoot, kDrawKeySceneRoot) {}

    // The ground, bar, frame and OverAttack pictures; the bar quad and the two halves of OverAttack.
    static void LoadResources();
    static void ReleaseResources() {}

    // Hidden at (-125, -190), no unit, both percentages 100, offset 0, alpha 0; post-pass flag.
    void Init() override;
    // The slide of the mode, then the percentages of the unit (a slot filler is ignored).
    void Update() override;
    // Nothing after a victory. Ground, bar (by the shown share) and frame at the alpha; over a unit at 0 HP,
    // once fully shown, the blinking OverAttack picture.
    void Draw() override;

    // The mode and the vertical draw offset (the controller, a member's spell card).
    void SetMode(int32_t mode, float offset);
    int32_t GetMode() const { return mode_; }
    // Kept by handle; null: none.
    void SetUnit(BattleUnit* unit);
    BattleUnit* GetUnit() const;

    int32_t GetRealPercent() const { return realPercent_; }
    int32_t GetShownPercent() const { return shownPercent_; }
    float GetAlpha() const { return alpha_; }
    float GetOffset() const { return offset_; }
    int32_t GetFrameCounter() const { return frameCounter_; }

private:
    int32_t frameCounter_ = 0;  // 0..59
    kovolib::ObjectHandle<BattleUnit> unit_;
    int32_t realPercent_ = 100;
    int32_t shownPercent_ = 100;
    float offset_ = 0.0f;
    int32_t mode_ = kHidden;
    float alpha_ = 0.0f;
};

}  // namespace palvo::battle
