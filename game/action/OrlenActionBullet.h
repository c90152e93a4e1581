#pragma once
// The heroine's talisman in the field: flies straight ahead at 10 a frame with a three-quad trail, stuns the
// first field enemy it meets (the enemy decides), vanishes at a wall or once it is 200 or more away from her
// horizontally. Main thread; pooled 5.
#include <cstdint>

#include "game/object/BulletBase.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::action {

class OrlenActionBullet final : public BulletBase {
public:
    static constexpr float kSpeed = 10.0f;
    static constexpr float kRange = 200.0f;
    static constexpr int32_t kFadeFrames = 5;
    static constexpr int32_t kTrailCount = 3;

    OrlenActionBullet() : BulletBase(kKindPlayerBullet, kUpdateKeyPlayerBullet, kDrawKeyPlayerBullet) {}
    // The talisman picture and its 16 x 16 quad.
    static void LoadResources();
    static void ReleaseResources() {}

    void Init() override;
    void Draw() override;
    bool HitTest(kovolib::Object* other) override;
    void OnHit(kovolib::Object* other) override;

    void Fly() override;
    void Vanish() override;
    bool IsVanishing() const { return IsInState(&OrlenActionBullet::Vanish); }
    int32_t fade() const { return fade_; }

private:
    int32_t fade_ = kFadeFrames;
    kovolib::Vec3 trail_[kTrailCount];
};

}  // namespace palvo::action
