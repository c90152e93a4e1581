#pragma once
// Small value types and free functions used everywhere: vectors, rectangles, 4x4 matrices (row vectors,
// left-handed, translation in the fourth row, clip z from 0 to 1) and the 2D hit tests.
#include <cstdint>

namespace kovolib {

float Sqrt(float v);
float Sin(float v);
float Cos(float v);
float Acos(float v);
float Clamp(float value, float low, float high);
int32_t ClampInt(int32_t value, int32_t low, int32_t high);

struct Vec3 {
    float x = 0, y = 0, z = 0;

    Vec3() = default;
    Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    void Set(float x_, float y_, float z_) { x = x_, y = y_, z = z_; }
    void Clear() { x = y = z = 0; }
    void Copy(const Vec3& o) { *this = o; }
    void Fill(float v) { x = y = z = v; }
    Vec3 Plus(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 Subtract(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 Negate() const { return {-x, -y, -z}; }
    Vec3 Scaled(float s) const { return {x * s, y * s, z * s}; }
    void Scale(float s) { x *= s, y *= s, z *= s; }
    void Divide(float s) { x /= s, y /= s, z /= s; }
    float LengthSquared() const;
    float Length() const { return Sqrt(LengthSquared()); }
    float Distance(const Vec3& o) const { return o.Subtract(*this).Length(); }
    float DistanceSquaredTo(const Vec3& o) const { return o.Subtract(*this).LengthSquared(); }
    // Leaves a zero vector unchanged.
    void Normalize();
    // A zero vector normalises to zero.
    Vec3 Normalized() const;
    void SetFromAngle(float angle, float zFactor, float length);
    bool IsInCube(const Vec3& centre, float halfSize) const;

    Vec3 operator+(const Vec3& o) const { return Plus(o); }
    Vec3 operator-(const Vec3& o) const { return Subtract(o); }
    Vec3 operator-() const { return Negate(); }
    Vec3 operator*(float s) const { return Scaled(s); }
    Vec3& operator+=(const Vec3& o) { return *this = Plus(o); }
    Vec3& operator-=(const Vec3& o) { return *this = Subtract(o); }
    bool operator==(const Vec3&) const = default;
};

struct Vec2 {
    float x = 0, y = 0;

    Vec2() = default;
    Vec2(float x_, float y_) : x(x_), y(y_) {}

    void Set(float x_, float y_) { x = x_, y = y_; }
    void Clear() { x = y = 0; }
    void Copy(const Vec2& o) { *this = o; }
    void Fill(float v) { x = y = v; }
    Vec2 Minus(const Vec2& o) const { return {x - o.x, y - o.y}; }
    void Scale(float s) { x *= s, y *= s; }
    Vec2 Divided(float s) const { return {x / s, y / s}; }
    float LengthSquared() const;
    float Length() const { return Sqrt(LengthSquared()); }
    float DistanceSquaredTo(const Vec2& o) const { return o.Minus(*this).LengthSquared(); }
    void Normalize();
    Vec2 Normalized() const;
    // Direction angle, 0 to 2 pi; (0, 0) gives pi / 2.
    float Angle() const;
    void SetPolar(float angle, float length);

    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return Minus(o); }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vec2&) const = default;
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    bool operator==(const Vec4&) const = default;
};

// left, top, right, bottom; y grows upwards, so a proper box has right > left and top > bottom.
struct Rect {
    Vec2 first;   // (left, top)
    Vec2 second;  // (right, bottom)

    Rect() = default;
    Rect(float left, float top, float right, float bottom) : first(left, top), second(right, bottom) {}

    float left() const { return first.x; }
    float top() const { return first.y; }
    float right() const { return second.x; }
    float bottom() const { return second.y; }

    void Clear() { first.Clear(), second.Clear(); }
    void Set(const Vec2& a, const Vec2& b) { first = a, second = b; }
    void Assign(const Rect& o) { *this = o; }
    void ResetSecond() { second.Clear(); }
    bool operator==(const Rect&) const = default;
};

struct Matrix {
    float m[4][4] = {};

    void SetIdentity();
    static Matrix Identity();
    float& operator()(int row, int col) { return m[row][col]; }
    float operator()(int row, int col) const { return m[row][col]; }
    bool operator==(const Matrix&) const = default;
};

// left x right; the result may be written over either operand.
Matrix MatrixMultiply(const Matrix& left, const Matrix& right);
void MatrixMultiply(Matrix* out, const Matrix& left, const Matrix& right);
Matrix MatrixTranspose(const Matrix& a);
// False (and out untouched) when the matrix is singular.
bool MatrixInverse(Matrix* out, const Matrix& a, float* determinant = nullptr);
Matrix MatrixTranslation(float x, float y, float z);
Matrix MatrixScaling(float x, float y, float z);
Matrix MatrixRotationX(float angle);
Matrix MatrixRotationY(float angle);
Matrix MatrixRotationZ(float angle);
Matrix MatrixRotationAxis(const Vec3& axis, float angle);
// Roll about z, then pitch about x, then yaw about y.
Matrix MatrixRotationYawPitchRoll(float yaw, float pitch, float roll);
Matrix MatrixLookAtLH(const Vec3& eye, const Vec3& at, const Vec3& up);
Matrix MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
Matrix MatrixOrthoLH(float width, float height, float zNear, float zFar);
Matrix MatrixOrthoOffCenterLH(float left, float right, float bottom, float top, float zNear, float zFar);

float Vec3Dot(const Vec3& a, const Vec3& b);
Vec3 Vec3Cross(const Vec3& a, const Vec3& b);
// (v, 1) x m.
Vec4 Vec3Transform(const Vec3& v, const Matrix& m);
// (v, 1) x m divided by w.
Vec3 Vec3TransformCoord(const Vec3& v, const Matrix& m);
// (v, 0) x m.
Vec3 Vec3TransformNormal(const Vec3& v, const Matrix& m);

// True when the boxes overlap (touching edges do not). With push, fills the push-out vector for a:
// an axis is pushed only when the penetration is below 0.4 of b's size on that axis (at most 10).
bool RectOverlap(const Rect& a, const Rect& b, Vec2* push = nullptr);
// True when the circles overlap or touch.
bool CircleOverlap(const Vec2& centreA, float radiusA, const Vec2& centreB, float radiusB);

}  // namespace kovolib
