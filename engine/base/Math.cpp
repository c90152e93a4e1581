/*
 * Computes the engine's vector, matrix and 2D overlap results, keeping no state between calls.
 * Because points are row vectors, the left matrix of a product acts first, so a full transform
 * reads world, view, projection from left to right. The matrix builders start from the identity or
 * from an all-zero matrix and fill in just the cells that differ. Angles are in radians, and
 * trigonometry runs in double before rounding to float.
 */
#include "engine/base/Math.h"

#include <cmath>

#include "engine/base/Constants.h"

namespace kovolib {

// A negative input gives NaN here, as does an Acos argument outside -1..1.
float Sqrt(float v) { return static_cast<float>(std::sqrt(static_cast<double>(v))); }
float Sin(float v) { return static_cast<float>(std::sin(static_cast<double>(v))); }
float Cos(float v) { return static_cast<float>(std::cos(static_cast<double>(v))); }
float Acos(float v) { return static_cast<float>(std::acos(static_cast<double>(v))); }

// Needs low <= high. A NaN value fails both comparisons and is returned as it is.
float Clamp(float value, float low, float high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

int32_t ClampInt(int32_t value, int32_t low, int32_t high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

// ---- Vec3 ----

float Vec3::LengthSquared() const {
    const float xx = x * x, yy = y * y, zz = z * z;
    return xx + yy + zz;
}

void Vec3::Normalize() {
    const float len = Length();
    // Dividing by a zero length would turn the components into NaN.
    if (len == 0.0f) return;
    Divide(len);
}

Vec3 Vec3::Normalized() const {
    const float len = Length();
    if (len == 0.0f) return {};
    return {x / len, y / len, z / len};
}

// The angle lies in the xy plane and z is added on top, so the result is longer than length unless
// zFactor is 0: angle 0, zFactor 0.5 and length 2 give (2, 0, 1).
void Vec3::SetFromAngle(float angle, float zFactor, float length) {
    x = Cos(angle) * length;
    y = Sin(angle) * length;
    z = zFactor * length;
}

// h is half the edge length, and points on a face count as inside.
bool Vec3::IsInCube(const Vec3& c, float h) const {
    return x >= c.x - h && x <= c.x + h && y >= c.y - h && y <= c.y + h && z >= c.z - h && z <= c.z + h;
}

// ---- Vec2 ----

float Vec2::LengthSquared() const {
    const float xx = x * x, yy = y * y;
    return xx + yy;
}

void Vec2::Normalize() {
    const float len = Length();
    if (len == 0.0f) return;
    x /= len;
    y /= len;
}

Vec2 Vec2::Normalized() const {
    const float len = Length();
    if (len == 0.0f) return {};
    return {x / len, y / len};
}

// Acos covers only 0 to pi, so the sign of y selects the lower half turn: (0, -1) gives acos(0) =
// pi / 2, then 2 pi - pi / 2 = 3 pi / 2.
float Vec2::Angle() const {
    const Vec2 n = Normalized();
    const float a = Acos(n.x);
    return n.y < 0.0f ? PI2 - a : a;
}

void Vec2::SetPolar(float angle, float length) {
    x = Cos(angle) * length;
    y = Sin(angle) * length;
}

// ---- Matrices ----

void Matrix::SetIdentity() { *this = Identity(); }

Matrix Matrix::Identity() {
    Matrix r;
    for (int i = 0; i < 4; ++i) r.m[i][i] = 1.0f;
    return r;
}

// Cell (i, j) is row i of a times column j of b.
Matrix MatrixMultiply(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

void MatrixMultiply(Matrix* out, const Matrix& left, const Matrix& right) {
    const Matrix temp = MatrixMultiply(left, right);  // through a temporary: out may alias an operand
    *out = temp;
}

Matrix MatrixTranspose(const Matrix& a) {
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = a.m[j][i];
    return r;
}

// Builds the adjugate (the transposed cofactors) and divides it by the determinant. The input is
// copied to m first and out is written last, so out may be the same matrix as a. The determinant
// is stored even when the function returns false.
bool MatrixInverse(Matrix* out, const Matrix& a, float* determinant) {
    // Cofactor expansion in double, rounded once at the end.
    double inv[16];
    double m[16];
    // Flattens row by row: index 6 is row 1, column 2.
    for (int i = 0; i < 16; ++i) m[i] = a.m[i / 4][i % 4];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Expands along the first row; inv[0], inv[4], inv[8] and inv[12] are that row's cofactors
    // because inv is already transposed.
    const double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (determinant) *determinant = static_cast<float>(det);
    // Only an exact zero or a non-finite determinant is refused. A nearly singular matrix still
    // passes and can give very large entries.
    if (det == 0.0 || !std::isfinite(det)) return false;
    for (int i = 0; i < 16; ++i) out->m[i / 4][i % 4] = static_cast<float>(inv[i] / det);
    return true;
}

Matrix MatrixTranslation(float x, float y, float z) {
    Matrix r = Matrix::Identity();
    r.m[3][0] = x, r.m[3][1] = y, r.m[3][2] = z;
    return r;
}

// Starts from zeros, so the corner cell must be set to 1 to keep w unchanged.
Matrix MatrixScaling(float x, float y, float z) {
    Matrix r;
    r.m[0][0] = x, r.m[1][1] = y, r.m[2][2] = z, r.m[3][3] = 1.0f;
    return r;
}

// A positive angle turns +y towards +z: at a quarter turn (0, 1, 0) picks out row 1, which is (0,
// c, s) = (0, 0, 1).
Matrix MatrixRotationX(float angle) {
    const float c = Cos(angle), s = Sin(angle);
    Matrix r = Matrix::Identity();
    r.m[1][1] = c, r.m[1][2] = s;
    r.m[2][1] = -s, r.m[2][2] = c;
    return r;
}

// A positive angle turns +z towards +x, which is why the minus sign sits in row 0 here and in the
// lower row for the x and z rotations.
Matrix MatrixRotationY(float angle) {
    const float c = Cos(angle), s = Sin(angle);
    Matrix r = Matrix::Identity();
    r.m[0][0] = c, r.m[0][2] = -s;
    r.m[2][0] = s, r.m[2][2] = c;
    return r;
}

// A positive angle turns +x towards +y.
Matrix MatrixRotationZ(float angle) {
    const float c = Cos(angle), s = Sin(angle);
    Matrix r = Matrix::Identity();
    r.m[0][0] = c, r.m[0][1] = s;
    r.m[1][0] = -s, r.m[1][1] = c;
    return r;
}

// The axis may have any non-zero length, since it is normalised first. With (0, 0, 1) the cells
// reduce to those of MatrixRotationZ.
Matrix MatrixRotationAxis(const Vec3& axis, float angle) {
    const Vec3 n = axis.Normalized();
    const float c = Cos(angle), s = Sin(angle), t = 1.0f - c;
    Matrix r = Matrix::Identity();
    r.m[0][0] = t * n.x * n.x + c;
    r.m[0][1] = t * n.x * n.y + s * n.z;
    r.m[0][2] = t * n.x * n.z - s * n.y;
    r.m[1][0] = t * n.x * n.y - s * n.z;
    r.m[1][1] = t * n.y * n.y + c;
    r.m[1][2] = t * n.y * n.z + s * n.x;
    r.m[2][0] = t * n.x * n.z + s * n.y;
    r.m[2][1] = t * n.y * n.z - s * n.x;
    r.m[2][2] = t * n.z * n.z + c;
    return r;
}

Matrix MatrixRotationYawPitchRoll(float yaw, float pitch, float roll) {
    return MatrixMultiply(MatrixMultiply(MatrixRotationZ(roll), MatrixRotationX(pitch)), MatrixRotationY(yaw));
}

float Vec3Dot(const Vec3& a, const Vec3& b) {
    const float xx = a.x * b.x, yy = a.y * b.y, zz = a.z * b.z;
    return xx + yy + zz;
}

Vec3 Vec3Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Builds the camera's axes as columns, then moves the eye to the origin through the last row.
// Needs eye and at to differ and up not to be parallel to the view direction, or an axis collapses
// to zero. For eye (0, 0, -5), at the origin and up (0, 1, 0), the axes are the world axes and
// m[3][2] is 5, so the origin lands 5 units in front.
Matrix MatrixLookAtLH(const Vec3& eye, const Vec3& at, const Vec3& up) {
    const Vec3 zaxis = at.Subtract(eye).Normalized();
    const Vec3 xaxis = Vec3Cross(up, zaxis).Normalized();
    // Already of unit length, as zaxis and xaxis are perpendicular unit vectors.
    const Vec3 yaxis = Vec3Cross(zaxis, xaxis);
    Matrix r;
    r.m[0][0] = xaxis.x, r.m[0][1] = yaxis.x, r.m[0][2] = zaxis.x;
    r.m[1][0] = xaxis.y, r.m[1][1] = yaxis.y, r.m[1][2] = zaxis.y;
    r.m[2][0] = xaxis.z, r.m[2][1] = yaxis.z, r.m[2][2] = zaxis.z;
    r.m[3][0] = -Vec3Dot(xaxis, eye);
    r.m[3][1] = -Vec3Dot(yaxis, eye);
    r.m[3][2] = -Vec3Dot(zaxis, eye);
    r.m[3][3] = 1.0f;
    return r;
}

// fovY is the full vertical angle; aspect is width over height. zNear and zFar must differ. With
// planes 1 and 101, m[2][2] is 1.01 and m[3][2] is -1.01: z = 1 gives 0, and z = 101 gives 101,
// which becomes 1 after division by w.
Matrix MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar) {
    const float yScale = static_cast<float>(1.0 / std::tan(static_cast<double>(fovY) / 2.0));
    const float xScale = yScale / aspect;
    Matrix r;
    r.m[0][0] = xScale;
    r.m[1][1] = yScale;
    r.m[2][2] = zFar / (zFar - zNear);
    // Copies view z into w, so the later division by w shrinks distant points.
    r.m[2][3] = 1.0f;
    r.m[3][2] = -zNear * zFar / (zFar - zNear);
    return r;
}

// w stays 1, so size does not depend on depth. A width of 640 maps x = 320 to 1; planes 1 and 5
// map z = 1 to 0.25 - 0.25 = 0 and z = 5 to 1.
Matrix MatrixOrthoLH(float width, float height, float zNear, float zFar) {
    Matrix r;
    r.m[0][0] = 2.0f / width;
    r.m[1][1] = 2.0f / height;
    r.m[2][2] = 1.0f / (zFar - zNear);
    r.m[3][2] = zNear / (zNear - zFar);
    r.m[3][3] = 1.0f;
    return r;
}

// The x and y cells of the last row shift the box's centre to the origin. With l = 0 and rt = 640,
// m[3][0] is -1, so x = 0 maps to -1 and x = 640 to 1.
Matrix MatrixOrthoOffCenterLH(float l, float rt, float b, float t, float zNear, float zFar) {
    Matrix r;
    r.m[0][0] = 2.0f / (rt - l);
    r.m[1][1] = 2.0f / (t - b);
    r.m[2][2] = 1.0f / (zFar - zNear);
    r.m[3][0] = (l + rt) / (l - rt);
    r.m[3][1] = (t + b) / (b - t);
    r.m[3][2] = zNear / (zNear - zFar);
    r.m[3][3] = 1.0f;
    return r;
}

Vec4 Vec3Transform(const Vec3& v, const Matrix& m) {
    Vec4 r;
    r.x = v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0];
    r.y = v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1];
    r.z = v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2];
    r.w = v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + m.m[3][3];
    return r;
}

Vec3 Vec3TransformCoord(const Vec3& v, const Matrix& m) {
    const Vec4 r = Vec3Transform(v, m);
    // With w at zero there is no finite point to divide out, so the undivided coordinates are
    // returned.
    if (r.w == 0.0f) return {r.x, r.y, r.z};
    return {r.x / r.w, r.y / r.w, r.z / r.w};
}

// Leaves out row 3, so translation has no effect. The result is not renormalised: a scaling matrix
// changes its length.
Vec3 Vec3TransformNormal(const Vec3& v, const Matrix& m) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

// ---- Hit tests ----

namespace {
// 0.4 of a size, truncated towards zero and capped at 10; no lower limit. Capped before truncating, and
// truncated as a float: a huge or infinite box would overflow a conversion to int.
float PushThreshold(float size) {
    // A size of 12 gives 4.8, truncated to 4; a size of 30 gives 12, capped to 10; a size of 2
    // gives 0, so that axis is not pushed.
    const float scaled = size * 0.4f;
    return scaled >= 10.0f ? 10.0f : std::trunc(scaled);
}
}  // namespace

// Tests overlap first, then handles each axis independently, so push may receive x, y, both or
// neither. Components that are not triggered keep the caller's values, so push should be cleared
// before the call.
bool RectOverlap(const Rect& a, const Rect& b, Vec2* push) {
    if (!(b.right() > a.left() && b.left() < a.right() && b.bottom() < a.top() && b.top() > a.bottom())) return false;
    if (!push) return true;
    const float tx = PushThreshold(b.right() - b.left());
    const float ty = PushThreshold(b.top() - b.bottom());
    // A shallow overlap at a's bottom lifts a; otherwise a shallow one at its top lowers it. With
    // b from 0 to 10 and a's bottom at 9, ty is 4 and the depth is 1, so push->y = 1 sets a
    // exactly on b's top edge.
    if (ty > b.top() - a.bottom())
        push->y = b.top() - a.bottom();
    else if (ty > a.top() - b.bottom())
        push->y = -(a.top() - b.bottom());
    // The same on x: a shallow overlap at a's right edge pushes it left, and one at its left edge
    // pushes it right.
    if (tx > a.right() - b.left())
        push->x = -(a.right() - b.left());
    else if (tx > b.right() - a.left())
        push->x = b.right() - a.left();
    return true;
}

// Compares squares to avoid a square root. Centres (0, 0) and (3, 4) with radii 2 and 3 give 25 <=
// 25, so touching circles count.
bool CircleOverlap(const Vec2& centreA, float radiusA, const Vec2& centreB, float radiusB) {
    const float d2 = centreA.DistanceSquaredTo(centreB);
    const float r = radiusA + radiusB;
    return d2 <= r * r;
}

}  // namespace kovolib
