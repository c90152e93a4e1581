#pragma once
// Ondra's curving shot: it follows a curve of three points over 20 frames, waits at the curve's end while its
// effect stretches (scale x + 0.1 a frame), then flies straight on with its velocity, its life starting again;
// it ends by the common rule of the battle shots. Pool of 200, reserved by Ondra. Main thread only.
#include <cstdint>

#include "engine/base/Bezier.h"
#include "game/battle/chara/EnemyEffectShot.h"

namespace palvo::battle {

class OndraShot1Bullet final : public EnemyEffectShot {
public:
    static constexpr int32_t kPoolSize = 200;
    static constexpr float kPathFrames = 20.0f;

    OndraShot1Bullet();
    // Preloads "eff_zako_shot".
    static void LoadResources();
    static void ReleaseResources() {}

    // The effect shot's numbers, an empty path, no wait; following the path.
    void Init() override;
    // The effect and the path.
    void OnRemove() override;
    // Along the path, then the wait at its end; then straight on (ExtraStateA).
    void Fly() override;
    void ExtraStateA() override;

    // The path's points (start, bend, end), and the frames to wait at its end.
    void SetPath(const kovolib::Vec3& start, const kovolib::Vec3& bend, const kovolib::Vec3& end);
    void SetWait(int32_t frames) { wait_ = frames; }
    int32_t GetWait() const { return wait_; }
    bool IsFlyingStraight() const { return IsInState(&BulletBase::ExtraStateA); }

private:
    int32_t wait_ = 0;
    kovolib::BezierCurve path_;
};

}  // namespace palvo::battle
