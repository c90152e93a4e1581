#pragma once
// Japanese labels on the data tool's pictures: text written in UTF-8, converted to cp932 and drawn with the
// game's own font face (IPA Gothic), anti-aliased over what the canvas holds, so menu pictures carry the same
// lettering the game's texts have.
#include <cstdint>
#include <string>

#include "tools/Canvas.h"

namespace datatool {

struct GlyphInk {
    uint32_t color = 0xFF000000u;   // ARGB of the letters
    uint32_t outline = 0;           // ARGB of a one-pixel outline around them; 0 for none
    bool bold = false;
};

// The width in pixels of the text as one line at the cell height.
int GlyphTextWidth(const std::string& utf8, int height, bool bold = false);
// Draws the text with its cell's top-left corner at (x, y). Nothing is drawn when the face cannot be opened.
void DrawGlyphText(Canvas& canvas, int x, int y, const std::string& utf8, int height, const GlyphInk& ink);
// The same centred on centerX.
void DrawGlyphTextCentered(Canvas& canvas, int centerX, int y, const std::string& utf8, int height,
                           const GlyphInk& ink);

// The text written downwards, one character under the other every `step` pixels, each centred on centerX, the
// first cell's top at y. The long-vowel mark stands upright, as in vertical writing.
void DrawGlyphTextVertical(Canvas& canvas, int centerX, int y, const std::string& utf8, int height, int step,
                           const GlyphInk& ink);

}  // namespace datatool
