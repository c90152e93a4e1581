#pragma once
// Harra's sweeping sickle: the thrown sickle's look, hits and cycle, but it rides a Bezier path of Harra's six
// points through the party's places for 120 frames (advanced one frame per update) and has come back when the
// path has run out. It neither hovers nor flies back. Pool of 2. Main thread only.
#include <memory>

#include "engine/base/Bezier.h"
#include "game/battle/chara/HarraShot1Bullet.h"

namespace palvo::battle {

class HarraShot2Bullet final : public HarraShot1Bullet {
public:
    static constexpr int32_t kPathFrames = 120;

    // The thrown sickle's start, radius 64 and a new empty path of 120 frames.
    void Init() override;
    // The path goes with it.
    void OnRemove() override;
    // One frame along the path; the sickle stands on its point.
    void Fly() override;
    void ExtraStateA() override {}
    void ExtraStateB() override {}
    // The path has run out.
    bool HasComeBack() const override;

    // A control point of the path, in the order the sickle passes them.
    void AddPathPoint(const kovolib::Vec3& p);

private:
    std::unique_ptr<kovolib::BezierCurve> path_;
};

}  // namespace palvo::battle
