#pragma once
// The drawing kit the data tool's pictures share, on top of Canvas: colour arithmetic, polygons and ellipses,
// gradients, deterministic noise for textures, outlines, and the ink box of a picture (where anything is
// drawn), which the layout checks compare with the places the game draws the pictures at.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/Canvas.h"

namespace datatool {

// ---- colours (0xAARRGGBB) ----
constexpr uint32_t Opaque(uint32_t rgb) { return 0xFF000000u | (rgb & 0xFFFFFFu); }
constexpr uint32_t WithAlpha(uint32_t argb, uint32_t alpha) { return (alpha << 24) | (argb & 0xFFFFFFu); }
// Channel by channel, alpha included: a at t = 0, b at t = 1.
uint32_t Mix(uint32_t a, uint32_t b, float t);
// The colour's red, green and blue times k (clamped), alpha kept.
uint32_t Scale(uint32_t argb, float k);

// ---- noise: the same numbers on every run and machine ----
float Hash01(int32_t x, int32_t y, uint32_t seed);        // 0..1
float ValueNoise(float x, float y, uint32_t seed);        // smooth, 0..1, one feature a unit
float Fbm(float x, float y, uint32_t seed, int octaves);  // octaves of ValueNoise, 0..1

// ---- shapes; drawing outside the surface is clipped ----
struct Pt {
    float x, y;
};
void FillEllipse(Canvas& c, float cx, float cy, float rx, float ry, uint32_t value);
// Even-odd fill at pixel centres.
void FillPolygon(Canvas& c, const std::vector<Pt>& points, uint32_t value);
void FillRoundRect(Canvas& c, int x, int y, int w, int h, int radius, uint32_t value);
// Top to bottom, from one colour to the other.
void VerticalGradient(Canvas& c, int x, int y, int w, int h, uint32_t top, uint32_t bottom);
// Every clear pixel that touches (4-neighbour) an inked one that is not itself ink of the outline becomes
// outline; pixels for which skip returns true never cause an outline.
void Outline(Canvas& c, uint32_t clear, uint32_t outline, bool (*skip)(uint32_t) = nullptr);
// Text with a one-pixel-per-scale dark rim all round, so it reads on any background.
void OutlinedText(Canvas& c, int x, int y, const std::string& text, uint32_t ink, uint32_t rim, int scale);

// ---- ink boxes ----
struct InkBox {
    int x = 0, y = 0, w = 0, h = 0;  // w == 0: nothing drawn
    bool Empty() const { return w <= 0 || h <= 0; }
    bool Overlaps(const InkBox& o) const {
        return !Empty() && !o.Empty() && x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};
// The smallest box holding every pixel that differs from clear inside the region (the whole canvas when w is 0).
InkBox InkBounds(const Canvas& c, uint32_t clear, InkBox region = {});
// Where Text would put its ink.
InkBox TextBox(int x, int y, const std::string& text, int scale);

}  // namespace datatool
