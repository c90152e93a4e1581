#pragma once
#include <vector>

#include "engine/base/Math.h"

namespace kovolib {

// Moves a point along a Bezier curve over a fixed duration; the owner advances it once per frame.
class BezierCurve {
public:
    void AddPoint(const Vec3& p) { points_.push_back(p); }
    void SetDuration(float duration) { duration_ = duration; }
    void Advance(float dt);
    const Vec3& GetPoint() const { return current_; }
    const Vec3& GetDirection() const { return delta_; }
    bool IsFinished() const { return finished_; }

    // de Casteljau's construction: the single point of the curve at t (empty for an empty list).
    static std::vector<Vec3> Evaluate(const std::vector<Vec3>& points, float t);

private:
    std::vector<Vec3> points_;
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
    Vec3 current_;
    Vec3 delta_;
    bool finished_ = false;
};

}  // namespace kovolib
