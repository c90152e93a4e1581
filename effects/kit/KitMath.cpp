/*
 * Builds right-handed view and projection matrices for row vectors, with the translation in the
 * last row.
 */
#include "effects/kit/KitMath.h"

#include <cmath>

namespace effects::kit {

using kovolib::Matrix;
using kovolib::Vec3;

// The z axis points from the target back to the eye, so the camera looks along negative z. eye and
// at must differ, and up must not be parallel to the view direction.
Matrix MatrixLookAtRH(const Vec3& eye, const Vec3& at, const Vec3& up) {
    const Vec3 z = eye.Subtract(at).Normalized();
    const Vec3 x = kovolib::Vec3Cross(up, z).Normalized();
    const Vec3 y = kovolib::Vec3Cross(z, x);
    Matrix m = Matrix::Identity();
    m(0, 0) = x.x, m(0, 1) = y.x, m(0, 2) = z.x;
    m(1, 0) = x.y, m(1, 1) = y.y, m(1, 2) = z.y;
    m(2, 0) = x.z, m(2, 1) = y.z, m(2, 2) = z.z;
    m(3, 0) = -kovolib::Vec3Dot(x, eye);
    m(3, 1) = -kovolib::Vec3Dot(y, eye);
    m(3, 2) = -kovolib::Vec3Dot(z, eye);
    return m;
}

// View z of -zNear gives clip z 0, and -zFar gives zFar with w also zFar, so depth 1.
Matrix MatrixPerspectiveFovRH(float fovY, float aspect, float zNear, float zFar) {
    const float yScale = 1.0f / std::tan(fovY / 2.0f);
    Matrix m;
    m(0, 0) = yScale / aspect;
    m(1, 1) = yScale;
    m(2, 2) = zFar / (zNear - zFar);
    m(2, 3) = -1.0f;
    m(3, 2) = zNear * zFar / (zNear - zFar);
    return m;
}

}  // namespace effects::kit
