// The pictures of the shared interface widgets: the message window, the caption and choice panels,
// the four frames of the menu pointer, the scroll arrows and the nine digit sheets of the number fonts.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/assets/BmpFile.h"
#include "tools/Canvas.h"
#include "tools/DataTree.h"
#include "tools/DrawKit.h"
#include "tools/content/GlyphCanvas.h"

namespace datatool {
namespace {

constexpr uint32_t kClear = 0x00000000u;

std::vector<uint8_t> Bmp32(const Canvas& canvas) {
    return kovolib::WriteBmp32(canvas.Rgba().data(), canvas.width(), canvas.height());
}

// A light, opaque panel with a dark double frame, so the black texts written on it read well and nothing drawn
// before it (a portrait behind the dialogue box, a screen beneath) shows through.
// Drawn from the top-left corner of a canvas at least its size.
void DrawPanel(Canvas& canvas, int width, int height, uint32_t fill, uint32_t frame) {
    canvas.FillRect(2, 2, width - 4, height - 4, fill);
    canvas.FrameRect(0, 0, width, height, 2, frame);
    canvas.FrameRect(4, 4, width - 8, height - 8, 1, frame);
}
Canvas Panel(int width, int height, uint32_t fill, uint32_t frame) {
    Canvas canvas(width, height, kClear);
    DrawPanel(canvas, width, height, fill, frame);
    return canvas;
}

// The dialogue box: a name row on top, separated from the text lines below it. The sheet is drawn twice its
// size with its top at y -102; the name stands on y -145 and the first text line on y -195, some 22 high, so
// the rule goes at row 31 (y -164), clear of both, and the name's mark beside the name takes rows 8 to 27.
// The quad reaches past the screen's right and bottom edges (it spans x -382..642 and y -358..-102), so the
// box is drawn only on the part the screen shows and the rest of the sheet is left clear: 382 columns make its
// right edge x 382, as far from the screen's right edge as its left edge is from the left one; 97 rows put its
// bottom at y -296, 4 above the screen's edge and clear of the fourth text line, which ends near y -282.
constexpr int kMessageBoxWidth = 382, kMessageBoxHeight = 97;
std::vector<uint8_t> MessageWindow() {
    Canvas canvas(512, 128, kClear);
    DrawPanel(canvas, kMessageBoxWidth, kMessageBoxHeight, 0xFFF6F0E0u, 0xFF5A3A20u);
    canvas.Line(10, 31, 220, 31, 1, 0xFF5A3A20u);
    canvas.FillRect(10, 8, 6, 20, 0xFFC08040u);
    return Bmp32(canvas);
}

// The menu pointer: a right-pointing wedge whose tip moves two pixels further each frame. It stays in the left
// part of the picture: the widgets centre the picture 11 units left of an entry's start, so the furthest tip
// (pixel 40) still ends left of the entry's first character.
std::vector<uint8_t> Pointer(int frame) {
    Canvas canvas(64, 64, kClear);
    const float shift = static_cast<float>(frame == 3 ? 2 : frame * 2);
    const std::vector<Pt> wedge{{6 + shift, 18}, {36 + shift, 32}, {6 + shift, 46}};
    FillPolygon(canvas, wedge, 0xFF603000u);
    FillPolygon(canvas, {{8.5f + shift, 22}, {31 + shift, 32}, {8.5f + shift, 42}}, 0xFFFFE080u);
    FillPolygon(canvas, {{8.5f + shift, 22}, {31 + shift, 32}, {8.5f + shift, 32}}, 0xFFFFF4C0u);
    return Bmp32(canvas);
}

void Triangle(Canvas& canvas, int x, int y, int width, int height, bool up, uint32_t value) {
    for (int row = 0; row < height; ++row) {
        const int depth = up ? row : height - 1 - row;
        const int half = (width / 2) * (depth + 1) / height;
        canvas.FillRect(x + width / 2 - half, y + row, 2 * half, 1, value);
    }
}

// The cursor's arrows fill the left half (up above, down below, 64 x 32 each); the equipment page's smaller
// pair stands in the third and fourth quarter-columns of the top half.
std::vector<uint8_t> ScrollArrows() {
    Canvas canvas(128, 64, kClear);
    const uint32_t arrow = 0xFFFFD040u;
    Triangle(canvas, 16, 4, 32, 24, true, arrow);
    Triangle(canvas, 16, 36, 32, 24, false, arrow);
    // The equipment page draws these 10 left of a change's first digit, whose stat stands right-aligned 25 left
    // of that digit: 12 wide, outlined, they keep clear of both numbers.
    const uint32_t edge = 0xFF503808u;
    Triangle(canvas, 74, 8, 12, 16, true, edge);
    Triangle(canvas, 76, 11, 8, 11, true, arrow);
    Triangle(canvas, 106, 8, 12, 16, false, edge);
    Triangle(canvas, 108, 10, 8, 11, false, arrow);
    return Bmp32(canvas);
}

struct DigitStyle {
    const char* name;
    uint32_t ink;
    uint32_t outline;
};

// Style 0 to 8, each in colours of its own (5 normal, 6 increase and 7 decrease in the battle display).
constexpr DigitStyle kDigitStyles[] = {
    {"numberfont00", 0xFFFFFFFFu, 0xFF202020u},   {"numberfont01", 0xFFFFE040u, 0xFF604000u},
    {"numberfont02", 0xFF60E0FFu, 0xFF003050u},   {"numberfont00_1", 0xFFA0FF80u, 0xFF104010u},
    {"numberfont00_2", 0xFFFFA040u, 0xFF502000u}, {"numberfont03_0", 0xFFF0F0F0u, 0xFF2040A0u},
    {"numberfont03_1", 0xFF60FF60u, 0xFF005000u}, {"numberfont03_2", 0xFFFF5050u, 0xFF500000u},
    {"numberfont04", 0xFFFF90D0u, 0xFF500030u},
};

// The digits are the game's lettering, outlined, at a cell height whose ink (outline included) is at most 12
// pixels wide and 20 high: digits drawn 0.9 of a scale apart stand 14.4 pixels of a cell apart, so a clear
// column stays between neighbours even at scale 12, and rows of scale 12 drawn 20 apart (the camp menu's
// money over its VP) keep a gap between them. A digit quad stands on its bottom centre, so the ink sits low in
// its cell, its foot two pixels above the cell's.
constexpr int kDigitHeight = 24;
constexpr int kDigitFoot = 29;

// A 4 x 4 grid of 32-pixel cells; digits 0 to 9 fill the first ten cells row by row, each centred across its
// cell, all on one baseline.
std::vector<uint8_t> DigitSheet(const DigitStyle& style) {
    GlyphInk ink;
    ink.color = style.ink;
    ink.outline = style.outline;
    // The lowest ink of any digit drawn with its cell's top at row 0 sets the baseline.
    Canvas probe(32 * 10, 64, kClear);
    for (int d = 0; d < 10; ++d)
        DrawGlyphTextCentered(probe, 32 * d + 16, 0, std::string(1, static_cast<char>('0' + d)), kDigitHeight, ink);
    int bottom = 0;
    for (int y = 0; y < probe.height(); ++y)
        for (int x = 0; x < probe.width(); ++x)
            if ((probe.Get(x, y) >> 24) != 0) bottom = y;
    Canvas canvas(128, 128, kClear);
    for (int d = 0; d < 10; ++d)
        DrawGlyphTextCentered(canvas, (d % 4) * 32 + 16, (d / 4) * 32 + kDigitFoot - bottom,
                              std::string(1, static_cast<char>('0' + d)), kDigitHeight, ink);
    return Bmp32(canvas);
}

void Build(DataTree& tree) {
    kovolib::ArchiveWriter& game = tree.Archive("data/game.dat");
    game.Add("game/interface/mes_window_00.bmp", MessageWindow());
    // The caption's box: its quad reaches from x -186 to 326, over the attack counter (from x 200); the box
    // takes pixels 1 to 191 (to x 198), room for a caption of eighteen characters from x -170. Column 0 stays
    // clear: the quad's right end samples across the sheet's wrap, and an opaque left border showed there as a
    // thin line out in the open.
    Canvas caption(256, 32, kClear);
    const Canvas box = Panel(191, 32, 0xFFF6F0E0u, 0xFF5A3A20u);
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x) caption.Set(x + 1, y, box.Get(x, y));
    game.Add("game/interface/tile03.bmp", Bmp32(caption));
    // The choice box: its quad reaches from x -186 to 326 and y 16 to 144, and the two options stand from x -150
    // at y 68 and 100, each a line 18 high. The box keeps round them (x -184 to 22, y 52 to 136), room for
    // options of eight characters, instead of a wide empty panel; row and column 0 stay clear for the wrap.
    Canvas choice(256, 64, kClear);
    const Canvas choiceBox = Panel(103, 42, 0xFFF6F0E0u, 0xFF5A3A20u);
    for (int y = 0; y < choiceBox.height(); ++y)
        for (int x = 0; x < choiceBox.width(); ++x) choice.Set(x + 1, y + 4, choiceBox.Get(x, y));
    game.Add("game/interface/tile04.bmp", Bmp32(choice));
    for (int frame = 0; frame < 4; ++frame) {
        char name[64];
        std::snprintf(name, sizeof(name), "game/interface/cursor_02_%03d.bmp", frame);
        game.Add(name, Pointer(frame));
    }
    game.Add("game/interface/scroll_arrow.bmp", ScrollArrows());
    for (const DigitStyle& style : kDigitStyles)
        game.Add(std::string("game/interface/") + style.name + ".bmp", DigitSheet(style));
}

const ContentRegistrar registrar(20, "interface images", Build);

}  // namespace
}  // namespace datatool
