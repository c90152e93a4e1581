#include "engine/base/Bezier.h"

#include <cstddef>

namespace kovolib {

void BezierCurve::Advance(float dt) {
    const Vec3 previous = current_;
    elapsed_ += dt;
    const float rate = static_cast<float>(1.0f / duration_);
    const float t = rate * elapsed_;
    if (t > 1.0f) {
        finished_ = true;
        return;
    }
    const std::vector<Vec3> point = Evaluate(points_, t);
    if (point.empty()) return;  // a curve without control points stays where it is
    current_ = point.front();
    delta_ = current_.Subtract(previous);
}

std::vector<Vec3> BezierCurve::Evaluate(const std::vector<Vec3>& points, float t) {
    // In place: each round blends every point with the next and drops the last, until one point is left.
    std::vector<Vec3> level = points;
    const float u = 1.0f - t;
    for (std::size_t n = level.size(); n > 1; --n) {
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const Vec3& p = level[i];
            const Vec3& q = level[i + 1];
            level[i] = {t * q.x + u * p.x, t * q.y + u * p.y, t * q.z + u * p.z};
        }
    }
    if (level.size() > 1) level.resize(1);
    return level;
}

}  // namespace kovolib
