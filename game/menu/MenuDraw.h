#pragma once
// Drawing steps the camp menu's screens and the shop share: a part of a picture sheet on a centred 2D quad,
// the switch between point and linear sampling around menu pictures, and a black panel text placed once.
#include <cstdint>
#include <string>

#include "engine/base/Math.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/text/FontManager.h"

namespace palvo::menu {

// A rectangle of a picture sheet (u and v from 0 to 1, v down) on a centred quad of the half sizes.
struct SheetQuad {
    kovolib::TEX_ID picture = kovolib::kFailedTexture;
    kovolib::MDL_ID quad = kovolib::kNoModel;

    void Load(const char* path, float halfWidth, float halfHeight, float uLeft, float uRight, float vTop,
              float vBottom);
    // The same picture (already loaded by another quad) on another region.
    void Cut(kovolib::TEX_ID sheet, float halfWidth, float halfHeight, float uLeft, float uRight, float vTop,
             float vBottom);
    // Centred on the point of the 2D interface space, at the alpha (1 opaque).
    void Draw(float x, float y, float alpha = 1.0f) const;
    // Every vertex in the colour (ARGB), the picture modulated by it.
    void DrawColour(float x, float y, uint32_t argb) const;
};

// Point sampling for the menu's pictures (crisp at their pixel size); linear again afterwards.
void PointSampling();
void LinearSampling();

// The font height of the camp screens' names, counts and descriptions. Texts are drawn at half their font
// height: letters 14 pixels high, readable at 800 x 600 and within rows 20 apart.
constexpr int32_t kMenuTextHeight = 28;

// A new black text without shadow, of the height, at the point (the load hooks make them).
kovolib::FONT_ID NewMenuText(float x, float y, int32_t height);
// The text shown as it is (never a format).
void SetMenuText(kovolib::FONT_ID font, const std::string& text);

}  // namespace palvo::menu
