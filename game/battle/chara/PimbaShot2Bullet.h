#pragma once
// Pimba's tiger: a lingering party shot (kind 0x80000, so the controller sweeps it away when the attack window
// ends) that flies a 60-frame curve onto the target and ends at the ground point below it. When it strikes an
// enemy it does not vanish: it takes hold, shows its holding picture, leaves the hit tests and pins the enemy
// where it hangs (no fall, no knockback) until the next spell-card choice or spell card, when it goes. A tiger
// that misses goes at the end of its curve. The enemies and its target are kept by handle. Main thread only.
#include "engine/base/Bezier.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/Object.h"
#include "game/object/BulletBase.h"

namespace palvo::battle {

class BattleUnit;

class PimbaShot2Bullet final : public palvo::BulletBase {
public:
    static constexpr int32_t kPoolSize = 2;
    static constexpr float kCurveFrames = 60.0f;

    PimbaShot2Bullet();
    // The two pictures and the 32 x 32 quad.
    static void LoadResources();
    static void ReleaseResources() {}

    // Radius 4, flying picture, a new empty curve of 60 frames, enemies as targets, hit effect 1, sound 7.
    void Init() override;
    // Along the curve, turned along its last step; gone when the curve ends.
    void Fly() override;
    // An enemy struck: hold (no vanish, no hit effect), out of the hit tests. Anything else: nothing.
    void OnHit(kovolib::Object* other) override;
    // Pins the held enemy; goes at the spell-card choice or while a card runs.
    void ExtraStateB() override;
    // The picture of its state, turned by the rotation (radians); the 2D hit centre.
    void Draw() override;

    // The curve's four points, in order, and the unit it was released at.
    void SetCurve(const kovolib::Vec3& p0, const kovolib::Vec3& p1, const kovolib::Vec3& p2, const kovolib::Vec3& p3);
    void SetTargetUnit(BattleUnit* unit);

    bool IsHolding() const { return imageIndex_ == 1; }
    kovolib::Object* GetHeld() const { return held_.Get(); }

private:
    int32_t imageIndex_ = 0;  // 0 flying, 1 holding
    kovolib::BezierCurve curve_;
    kovolib::ObjectHandle<kovolib::Object> held_;
    kovolib::ObjectHandle<BattleUnit> targetUnit_;
};

}  // namespace palvo::battle
