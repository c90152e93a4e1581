#pragma once
// Header constants of the engine: the resolution tables and multiples of pi.
#include <cstdint>

namespace kovolib {

// Size index 0..4: 640x480, 800x600, 1024x768, 1600x1200, 2048x1536.
constexpr int32_t RESOLUTION_WIDTHS[5] = {640, 800, 1024, 1600, 2048};
constexpr int32_t RESOLUTION_HEIGHTS[5] = {480, 600, 768, 1200, 1536};
constexpr int kResolutionCount = 5;

// Single-precision multiples of pi.
constexpr float PI = 3.14159265358979323846f;
constexpr float PI2 = 6.2831855f;  // 2 pi as a float
constexpr float HALF_PI = 1.57079632679489661923f;
constexpr float QUARTER_PI = 0.78539816339744830962f;

}  // namespace kovolib
