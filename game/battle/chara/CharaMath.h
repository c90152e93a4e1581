#pragma once
// The angle conversions of the battle characters and their shots (single precision, as their patterns are
// tuned to), and the world transform of a flat shot: scaled, turned about z, then moved to its point.
#include "engine/base/Math.h"

namespace palvo::battle {

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.295776f;

// Scaling by s, then the turn about z (radians), then the translation to at.
inline kovolib::Matrix ScaleTurnMove(const kovolib::Vec3& s, float turn, const kovolib::Vec3& at) {
    return kovolib::MatrixMultiply(
        kovolib::MatrixMultiply(kovolib::MatrixScaling(s.x, s.y, s.z), kovolib::MatrixRotationZ(turn)),
        kovolib::MatrixTranslation(at.x, at.y, at.z));
}

// The angle (0 to 2 pi) from one 2D hit centre to another in the world's plane: screen y grows downward, so the
// difference in y is turned over.
inline float ScreenAimAngle(const kovolib::Vec2& from, const kovolib::Vec2& to) {
    return kovolib::Vec2(to.x - from.x, -(to.y - from.y)).Angle();
}

}  // namespace palvo::battle
