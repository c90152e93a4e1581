/*
 * Draws UTF-8 text onto a Canvas by converting it to CP932, having the shared GlyphFace render a
 * buffer of coverage values, and blending that buffer into the pixels. Horizontal text is measured
 * first, because the measured extent sizes the buffer, and the same buffer then serves both
 * outline and letters. Centred text only shifts the start position, and vertical text goes through
 * the centred path one character at a time, except for the long vowel mark, which is drawn as a
 * line. If the face does not open, widths are 0 and no glyphs are drawn.
 */
#include "tools/content/GlyphCanvas.h"

#include <vector>

#include "platform/Cp932.h"
#include "platform/GlyphFont.h"

namespace datatool {
namespace {

platform::GlyphStyle Style(int height, bool bold) {
    platform::GlyphStyle style;
    style.height = height;
    style.weight = bold ? 700 : 500;
    return style;
}

// The colour laid over the pixel with the coverage (0..255) times the colour's own alpha. The canvas holds
// straight (not premultiplied) colour, so what lies under counts by its own alpha: over a clear pixel the
// letters keep their colour and only their alpha fades at the edges (no dark fringe where the picture is
// drawn blended).
uint32_t Blend(uint32_t under, uint32_t color, uint32_t coverage) {
    const uint32_t a = ((color >> 24) & 0xFF) * coverage / 255;
    // Leaving here also keeps outA above zero, so the division in mix is defined.
    if (a == 0) return under;
    const uint32_t underA = (under >> 24) & 0xFF;
    const uint32_t underWeight = underA * (255 - a) / 255;
    const uint32_t outA = a + underWeight;
    const auto mix = [a, underWeight, outA](uint32_t top, uint32_t bottom) {
        // Adding outA / 2 rounds to nearest. White at a = 64 over opaque black has underWeight 191
        // and outA 255, giving (255 * 64 + 127) / 255 = 64.
        return (top * a + bottom * underWeight + outA / 2) / outA;
    };
    const uint32_t r = mix((color >> 16) & 0xFF, (under >> 16) & 0xFF);
    const uint32_t g = mix((color >> 8) & 0xFF, (under >> 8) & 0xFF);
    const uint32_t b = mix(color & 0xFF, under & 0xFF);
    return outA << 24 | r << 16 | g << 8 | b;
}

void Stamp(Canvas& canvas, int x, int y, const std::vector<uint8_t>& cells, int width, int height, uint32_t color) {
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            // The face writes its rows from the bottom of the buffer up.
            const uint8_t coverage = cells[static_cast<size_t>(height - 1 - row) * width + column];
            const int px = x + column, py = y + row;
            // Clipping is per pixel, so text may start left of or above the canvas.
            if (coverage == 0 || px < 0 || py < 0 || px >= canvas.width() || py >= canvas.height()) continue;
            canvas.Set(px, py, Blend(canvas.Get(px, py), color, coverage));
        }
}

}  // namespace

// The width leaves out the outline, which reaches one pixel further on each side.
int GlyphTextWidth(const std::string& utf8, int height, bool bold) {
    platform::GlyphFace& face = platform::GlyphFace::Instance();
    if (!face.Open()) return 0;
    return face.Measure(platform::Utf8ToCp932(utf8), Style(height, bold)).width;
}

void DrawGlyphText(Canvas& canvas, int x, int y, const std::string& utf8, int height, const GlyphInk& ink) {
    platform::GlyphFace& face = platform::GlyphFace::Instance();
    if (!face.Open()) return;
    const std::string& text = platform::Utf8ToCp932(utf8);
    const platform::GlyphStyle style = Style(height, ink.bold);
    const platform::GlyphExtent extent = face.Measure(text, style);
    // Must come before the buffer is sized: a negative extent cast to size_t would become a huge
    // allocation.
    if (extent.width <= 0 || extent.height <= 0) return;
    std::vector<uint8_t> cells(static_cast<size_t>(extent.width) * extent.height, 0);
    face.Render(text, style, cells.data(), extent.width, extent.height);
    // An outline colour of 0 means none. Otherwise the text is stamped at its eight neighbouring
    // offsets, before the letters so that they end up on top.
    if (ink.outline != 0)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx != 0 || dy != 0) Stamp(canvas, x + dx, y + dy, cells, extent.width, extent.height, ink.outline);
    Stamp(canvas, x, y, cells, extent.width, extent.height, ink.color);
}

void DrawGlyphTextCentered(Canvas& canvas, int centerX, int y, const std::string& utf8, int height,
                           const GlyphInk& ink) {
    // Halving truncates: width 15 around 100 starts at 93 and covers 93 to 107.
    DrawGlyphText(canvas, centerX - GlyphTextWidth(utf8, height, ink.bold) / 2, y, utf8, height, ink);
}

void DrawGlyphTextVertical(Canvas& canvas, int centerX, int y, const std::string& utf8, int height, int step,
                           const GlyphInk& ink) {
    size_t at = 0;
    for (int cell = 0; at < utf8.size(); ++cell) {
        // One UTF-8 character: the lead byte and its continuation bytes.
        size_t end = at + 1;
        while (end < utf8.size() && (static_cast<uint8_t>(utf8[end]) & 0xC0) == 0x80) ++end;
        const std::string character = utf8.substr(at, end - at);
        at = end;
        // step is the distance between character tops, independent of height: with y = 10 and step
        // = 20 the third character starts at 50.
        const int top = y + cell * step;
        // The mark must run along the column, so a bar replaces its glyph. At height 20 it is 2.5
        // thick, from top + 2.4 to top + 17.6.
        if (character == "ー") {
            const float thickness = height / 10.0f + 0.5f;
            if (ink.outline != 0)
                canvas.Line(static_cast<float>(centerX), top + height * 0.12f - 1.0f, static_cast<float>(centerX),
                            top + height * 0.88f + 1.0f, thickness + 2.0f, ink.outline);
            canvas.Line(static_cast<float>(centerX), top + height * 0.12f, static_cast<float>(centerX),
                        top + height * 0.88f, thickness, ink.color);
            continue;
        }
        DrawGlyphTextCentered(canvas, centerX, top, character, height, ink);
    }
}

}  // namespace datatool
