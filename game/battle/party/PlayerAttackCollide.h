#pragma once
// The invisible hit box a party member's melee attack places in front of itself: after an optional start delay
// it is active for a given number of frames and hits its one target enemy when that enemy's body overlaps its
// screen rectangle. The owner word holds the attacking member; the struck enemy takes the damage from it.
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {

class BattleUnit;

class PlayerAttackCollide final : public kovolib::Object {
public:
    // Object (32, 200, 0): it draws nothing.
    PlayerAttackCollide();

    // Counters and offsets cleared, listed for collisions (mask 256, key 100).
    void Init() override;
    // Delay, re-hit pause, lifetime, then the screen rectangle around the position's screen point.
    void Update() override;
    // Its target's body against the rectangle.
    bool HitTest(kovolib::Object* other) override;
    void OnHit(kovolib::Object* other) override;

    // Set right after Create, in this order, after the position.
    // Not tested (collision bit 16) until that many updates have run.
    void SetStartDelay(int32_t frames);
    // Frames it lives once active; 0 until killed otherwise.
    void SetLifetime(int32_t frames);
    // The rectangle around the screen point: left x + a, bottom y - b, right x + c, top y + d.
    void SetOffsets(float a, float b, float c, float d);
    // The one enemy it can hit (kept by handle).
    void SetTarget(BattleUnit* unit);

    const kovolib::Rect& GetScreenRect() const { return screenRect_; }

private:
    int32_t rehitInterval_ = 0;
    int32_t rehitCountdown_ = 0;
    int32_t startDelay_ = 0;
    int32_t lifetime_ = 0;
    float offsets_[4] = {};
    kovolib::Rect screenRect_;
    kovolib::ObjectHandle<BattleUnit> target_;
};

}  // namespace palvo::battle
