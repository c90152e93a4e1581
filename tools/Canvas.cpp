/*
 * Draws simple shapes and 5 x 7 pixel lettering into a row-by-row buffer of 32-bit values and
 * exports it as bytes. Every drawing call overwrites pixels without blending, so later calls cover
 * earlier ones, and whatever falls outside the canvas is clipped. Text is built from small filled
 * rectangles and so shares their clipping. What a value means is settled only at export: either a
 * colour with alpha in the top byte, or an index in the lowest byte.
 */
#include "tools/Canvas.h"

#include <algorithm>
#include <cmath>

namespace datatool {
namespace {

struct Glyph {
    char c;
    // For example 0x11 is 10001 in binary and lights the two outer columns.
    uint8_t rows[7];  // five bits a row, bit 4 the leftmost pixel
};

// clang-format off
constexpr Glyph kGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}}, {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}}, {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
};
// clang-format on

const Glyph* FindGlyph(char c) {
    // The table has capitals only, so small letters are folded onto them; 'a' finds the glyph of
    // 'A'.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return &g;
    // Null for a character without a glyph, the space included; Text leaves its cell blank.
    return nullptr;
}

}  // namespace

// The width is widened to size_t before the multiplication, so a large canvas does not overflow
// int. Neither dimension may be negative.
Canvas::Canvas(int width, int height, uint32_t fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

void Canvas::Set(int x, int y, uint32_t value) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = value;
}

// The loop bounds do the clipping: x = -2 with w = 5 fills columns 0 to 2. A zero or negative size
// draws nothing.
void Canvas::FillRect(int x, int y, int w, int h, uint32_t value) {
    for (int j = std::max(y, 0); j < std::min(y + h, height_); ++j)
        for (int i = std::max(x, 0); i < std::min(x + w, width_); ++i)
            pixels_[static_cast<size_t>(j) * width_ + i] = value;
}

// The four bars lie inside the rectangle: with x = 10, w = 20 and thickness 2 the right one covers
// columns 28 and 29. The corners are painted twice with the same value. The thickness must not
// exceed w or h, or the far bars start outside the rectangle.
void Canvas::FrameRect(int x, int y, int w, int h, int thickness, uint32_t value) {
    FillRect(x, y, w, thickness, value);
    FillRect(x, y + h - thickness, w, thickness, value);
    FillRect(x, y, thickness, h, value);
    FillRect(x + w - thickness, y, thickness, h, value);
}

// Only the rows and columns the shape can reach are visited; the test at pixel centres decides as before.
void Canvas::FillCircle(float cx, float cy, float radius, uint32_t value) {
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - radius)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(cy + radius)));
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - radius)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(cx + radius)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Measured from the pixel's centre: radius 1 about (2, 2) paints the 2 x 2 block of
            // pixels 1 and 2, whose offsets are all half a pixel.
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            if (dx * dx + dy * dy <= radius * radius) pixels_[static_cast<size_t>(y) * width_ + x] = value;
        }
}

// Paints each pixel whose centre lies within half the thickness of the nearest point on the
// segment, which gives round ends. The bounds are widened by that half so the ends and edges are
// not cut off.
void Canvas::Line(float x0f, float y0f, float x1f, float y1f, float thickness, uint32_t value) {
    const float lx = x1f - x0f, ly = y1f - y0f;
    const float length2 = lx * lx + ly * ly;
    const float half = thickness / 2;
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(y0f, y1f) - half)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max(y0f, y1f) + half)));
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(x0f, x1f) - half)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max(x0f, x1f) + half)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float px = x + 0.5f - x0f, py = y + 0.5f - y0f;
            // t is the position along the segment of the point nearest the pixel, 0 at the start
            // and 1 at the end. A segment of no length would divide by zero, so t stays 0 and a
            // round dot results.
            float t = length2 > 0 ? (px * lx + py * ly) / length2 : 0.0f;
            // Without the clamp the line would run on past its ends. On a line from (0, 0) to (10,
            // 0) of thickness 4, pixel (11, 0) gives t = 1.15, clamped to 1; its offset of (1.5,
            // 0.5) is within 2, so it belongs to the round end.
            t = std::clamp(t, 0.0f, 1.0f);
            const float dx = px - t * lx, dy = py - t * ly;
            if (dx * dx + dy * dy <= half * half) pixels_[static_cast<size_t>(y) * width_ + x] = value;
        }
}

void Canvas::Text(int x, int y, const std::string& text, uint32_t value, int scale) {
    for (size_t k = 0; k < text.size(); ++k) {
        const Glyph* g = FindGlyph(text[k]);
        if (!g) continue;
        // A cell is five columns and one blank, taken from the character's index, so skipped
        // characters still take up room. At scale 2 the fourth character starts 36 pixels after x.
        const int left = x + static_cast<int>(k) * 6 * scale;
        // Bit 0x10 is column 0, so the mask moves right with col: a row of 0x04 lights column 2
        // only. Each lit bit becomes a square of scale x scale pixels.
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (g->rows[row] & (0x10 >> col)) FillRect(left + col * scale, y + row * scale, scale, scale, value);
    }
}

void Canvas::TextCentered(int centerX, int y, const std::string& text, uint32_t value, int scale) {
    // The halves are whole pixels: "AB" at scale 2 is 22 wide, so about centre 100 it starts at
    // 89.
    Text(centerX - TextWidth(text, scale) / 2, y, text, value, scale);
}

int Canvas::TextWidth(const std::string& text, int scale) {
    // The blank column after the last character is not counted. Empty text is handled apart
    // because the formula would give a negative width.
    return text.empty() ? 0 : (static_cast<int>(text.size()) * 6 - 1) * scale;
}

// Reorders each value to red, green, blue, alpha bytes: 0x80FF4020 becomes FF 40 20 80.
std::vector<uint8_t> Canvas::Rgba() const {
    std::vector<uint8_t> out;
    out.reserve(pixels_.size() * 4);
    for (uint32_t p : pixels_) {
        out.push_back(static_cast<uint8_t>(p >> 16));
        out.push_back(static_cast<uint8_t>(p >> 8));
        out.push_back(static_cast<uint8_t>(p));
        out.push_back(static_cast<uint8_t>(p >> 24));
    }
    return out;
}

std::vector<uint8_t> Canvas::Indices() const {
    std::vector<uint8_t> out;
    out.reserve(pixels_.size());
    // Only the low byte survives, so a canvas meant for indices must hold values up to 255; 0x102
    // would come out as 2.
    for (uint32_t p : pixels_) out.push_back(static_cast<uint8_t>(p));
    return out;
}

}  // namespace datatool
