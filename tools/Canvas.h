#pragma once
// A small drawing surface for the pictures the data tool generates: filled shapes, lines and labels in a
// 5 x 7 pixel font. Each pixel is one 32-bit value: 0xAARRGGBB for true-colour pictures, or a palette index
// for 8-bit ones, so the same drawing calls serve both.
#include <cstdint>
#include <string>
#include <vector>

namespace datatool {

class Canvas {
public:
    Canvas(int width, int height, uint32_t fill = 0);

    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t Get(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    // Drawing outside the surface is clipped.
    void Set(int x, int y, uint32_t value);
    void FillRect(int x, int y, int w, int h, uint32_t value);
    void FrameRect(int x, int y, int w, int h, int thickness, uint32_t value);
    void FillCircle(float cx, float cy, float radius, uint32_t value);
    void Line(float x0, float y0, float x1, float y1, float thickness, uint32_t value);
    // Upper-case letters, digits and a little punctuation; other characters draw as blanks. Each character
    // takes 6 x scale pixels across (5 of glyph, 1 of gap) and 7 x scale down from y.
    void Text(int x, int y, const std::string& text, uint32_t value, int scale = 1);
    void TextCentered(int centerX, int y, const std::string& text, uint32_t value, int scale = 1);
    static int TextWidth(const std::string& text, int scale = 1);

    // Red, green, blue, alpha bytes of every pixel, top row first.
    std::vector<uint8_t> Rgba() const;
    // The low byte of every pixel (palette indices), top row first.
    std::vector<uint8_t> Indices() const;

private:
    int width_;
    int height_;
    std::vector<uint32_t> pixels_;
};

}  // namespace datatool
