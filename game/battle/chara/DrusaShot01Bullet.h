#pragma once
// The shot of Drusa's converging rings (an enemy bullet: kind 1024, update key 600, draw key 3000), seen through
// its "eff_zako_shot" effect (group 5000, its own: destroyed with it). It flies to its stop point, holds there 45
// frames, then strikes at its target point at speed 10. Moving, it goes when its hit centre leaves the screen
// (-100..800 x -100..600) or at age 120; holding, it waits. It never clears: no card fires it. Pool of 200.
// Main thread only.
#include <cstdint>

#include "effects/BMEffect.h"
#include "engine/base/Math.h"
#include "game/object/BulletBase.h"

namespace palvo::battle {

class DrusaShot01Bullet final : public palvo::BulletBase {
public:
    static constexpr int32_t kPoolSize = 200;
    static constexpr int32_t kHoldFrames = 45;
    static constexpr float kSpeed = 10.0f;

    DrusaShot01Bullet();
    static void LoadResources() {}
    static void ReleaseResources() {}

    // Radius 5, party members as targets, hit effect 1, sound 7, hit centre (100, 100) until the first draw, its
    // effect; approaching.
    void Init() override;
    void OnRemove() override;
    // Draws nothing (the effect player draws the effect); projects the position as the hit centre.
    void Draw() override;
    // The approach: on to the stop point, held once every axis is within 5 of it.
    void Fly() override;
    // The hold, then the strike at the target point.
    void ExtraStateA() override;
    // The strike: straight on.
    void ExtraStateB() override;

    void SetStopPoint(const kovolib::Vec3& at) { stopPoint_ = at; }
    const kovolib::Vec3& GetStopPoint() const { return stopPoint_; }
    // The effect's colour (the stronger table's tinted ring).
    void SetColor(float r, float g, float b, float a) const { effect_.SetColor(r, g, b, a); }
    bool IsHolding() const { return IsInState(&DrusaShot01Bullet::ExtraStateA); }
    bool IsStriking() const { return IsInState(&DrusaShot01Bullet::ExtraStateB); }

private:
    void MoveEffect() const;
    // The end of a moving shot: off the screen or too old.
    void EndIfGone();

    kovolib::Vec3 stopPoint_;
    kovolib::BMEffectHandle effect_;
};

}  // namespace palvo::battle
