#pragma once
// The game's screen constants: one fixed 800 x 600 screen, size index 1 of the resolution tables.
#include <cstdint>

#include "engine/base/Constants.h"

namespace palvo {

constexpr int kScreenSizeIndex = 1;
constexpr const char* WINDOW_CLASS_NAME = "lumivane";
// The window title, cp932.
extern const char* const WINDOW_TITLE;

constexpr int32_t SCREEN_WIDTH = kovolib::RESOLUTION_WIDTHS[kScreenSizeIndex];
constexpr int32_t SCREEN_HEIGHT = kovolib::RESOLUTION_HEIGHTS[kScreenSizeIndex];
constexpr int32_t SCREEN_HALF_WIDTH = SCREEN_WIDTH / 2;
constexpr int32_t SCREEN_HALF_HEIGHT = SCREEN_HEIGHT / 2;

// Perspective aspect ratio, computed in float as the cameras do.
constexpr float kScreenAspect = static_cast<float>(SCREEN_WIDTH) / static_cast<float>(SCREEN_HEIGHT);

// A pixel position (origin top-left, y down) to the centred 2D coordinates (origin at the centre, y up).
constexpr float PixelToScreenX(float x) { return x - SCREEN_HALF_WIDTH; }
constexpr float PixelToScreenY(float y) { return SCREEN_HALF_HEIGHT - y; }

}  // namespace palvo
