#pragma once
// Kalda's knife: the sword's flight, clearing and removal, with its own texture and a spin-up first: where it was
// made it turns in (30 degrees a frame, fading in by 0.2 a frame) until its spin passes its final angle (the
// base's draw rotation, held in degrees here), then flies. The thrower adds whole turns to the final angle, so a
// knife hangs for about final angle / 30 frames. Pool of 500. Main thread only.
#include "game/battle/chara/KaldaShot1Bullet.h"

namespace palvo::battle {

class KaldaShot2Bullet final : public KaldaShot1Bullet {
public:
    // "data/game/effect/knife2.bmp" and its 20 x 10 quad.
    static void LoadResources();
    static void ReleaseResources() {}

    // The sword's start, spin 0, alpha 0, spinning up.
    void Init() override;
    // The quad turned by the spin and drawn with the alpha.
    void Draw() override;
    // The spin-up; the knife stays where it is.
    void Fly() override;
    // The flight.
    void ExtraStateA() override { Move(); }

    float GetSpin() const { return spin_; }
    float GetAlpha() const { return alpha_; }
    bool IsSpinning() const { return IsInState(&BulletBase::Fly); }

private:
    float spin_ = 0.0f;   // degrees
    float alpha_ = 0.0f;  // 0 to 1
};

}  // namespace palvo::battle
