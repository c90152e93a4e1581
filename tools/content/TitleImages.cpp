// The title screen's pictures in the title archive: the logo shown first (its upper three quarters fill the
// screen), the title picture (an 800 x 600 corner of a 1024 x 1024 sheet) and the sheet of the four menu labels,
// one row each, the highlighted form on the left half and the normal form on the right.
#include <cmath>
#include <vector>

#include "engine/assets/BmpFile.h"
#include "tools/Canvas.h"
#include "tools/DataTree.h"
#include "tools/content/GlyphCanvas.h"

namespace datatool {
namespace {

constexpr uint32_t kClear = 0x00000000u;

std::vector<uint8_t> Bmp32(const Canvas& canvas) {
    return kovolib::WriteBmp32(canvas.Rgba().data(), canvas.width(), canvas.height());
}

uint32_t Mix(uint32_t a, uint32_t b, double t) {
    const auto channel = [t](uint32_t x, uint32_t y) {
        return static_cast<uint32_t>(std::lround(static_cast<double>(x) + (static_cast<double>(y) - x) * t));
    };
    return 0xFF000000u | channel((a >> 16) & 0xFF, (b >> 16) & 0xFF) << 16 |
           channel((a >> 8) & 0xFF, (b >> 8) & 0xFF) << 8 | channel(a & 0xFF, b & 0xFF);
}

// A four-pointed star of light.
void Star(Canvas& canvas, float x, float y, float size, uint32_t color) {
    canvas.Line(x - size, y, x + size, y, std::max(1.0f, size / 6), color);
    canvas.Line(x, y - size, x, y + size, std::max(1.0f, size / 6), color);
    canvas.FillCircle(x, y, size / 4, color);
}

// The logo: a lantern of light over the name, on night blue, in the upper 800 x 600 of an 800 x 800 sheet.
std::vector<uint8_t> Logo() {
    Canvas canvas(800, 800, 0xFF000000u);
    for (int y = 0; y < 600; ++y) canvas.FillRect(0, y, 800, 1, Mix(0xFF0A1230u, 0xFF000000u, y / 600.0));
    // The lantern: a glow, the frame and its flame.
    for (int r = 90; r > 0; r -= 6) canvas.FillCircle(400, 230, static_cast<float>(r), Mix(0xFF0A1230u, 0xFFFFD880u, 1.0 - r / 90.0));
    canvas.FillRect(370, 180, 60, 100, 0xFFFFF0C0u);
    canvas.FrameRect(366, 176, 68, 108, 5, 0xFF3A2A18u);
    canvas.Line(400, 150, 400, 176, 5, 0xFF3A2A18u);
    canvas.FillCircle(400, 238, 16, 0xFFFF9020u);
    canvas.FillCircle(400, 232, 9, 0xFFFFF080u);
    const GlyphInk ink{0xFFF0E8D0u, 0xFF000000u, true};
    DrawGlyphTextCentered(canvas, 400, 350, "LUMIVANE", 72, ink);
    DrawGlyphTextCentered(canvas, 400, 440, "ルミヴェイン", 36, GlyphInk{0xFFB0C0E0u, 0, false});
    return Bmp32(canvas);
}

// The title picture: dusk over the hills with the chapel of the first place, the name large in the upper left,
// and the lower middle, where the menu labels stand, kept calm and dark.
std::vector<uint8_t> Title() {
    Canvas canvas(1024, 1024, 0xFF000000u);
    for (int y = 0; y < 600; ++y) {
        const double t = y / 600.0;
        canvas.FillRect(0, y, 800, 1, t < 0.55 ? Mix(0xFF1A2660u, 0xFFE08858u, t / 0.55)
                                               : Mix(0xFFE08858u, 0xFF402838u, (t - 0.55) / 0.45));
    }
    const float stars[][3] = {{80, 40, 6}, {210, 90, 4}, {520, 30, 7}, {690, 110, 5}, {760, 50, 4}, {330, 60, 3}};
    for (const auto& s : stars) Star(canvas, s[0], s[1], s[2], 0xFFFFF8E0u);
    // Far and near hills.
    for (int x = 0; x < 800; ++x) {
        const int far = 330 + static_cast<int>(30.0 * std::sin(x / 90.0) + 12.0 * std::sin(x / 31.0));
        canvas.FillRect(x, far, 1, 600 - far, 0xFF4A3050u);
        const int near = 390 + static_cast<int>(22.0 * std::sin(x / 130.0 + 1.0));
        canvas.FillRect(x, near, 1, 600 - near, 0xFF231A2Cu);
    }
    // The chapel on the right-hand hill: walls, roof, tower and a lit window.
    canvas.FillRect(600, 300, 110, 90, 0xFF17121Eu);
    for (int i = 0; i < 40; ++i) canvas.FillRect(594 + i, 300 - i, 122 - 2 * i, 1, 0xFF17121Eu);
    canvas.FillRect(622, 200, 30, 100, 0xFF17121Eu);
    canvas.Line(637, 168, 637, 200, 4, 0xFF17121Eu);
    canvas.Line(627, 180, 647, 180, 4, 0xFF17121Eu);
    canvas.FillRect(647, 330, 16, 26, 0xFFFFD070u);
    canvas.FillCircle(637, 225, 7, 0xFFFFD070u);
    const GlyphInk name{0xFFFFF4DCu, 0xFF2A1830u, true};
    DrawGlyphText(canvas, 60, 110, "LUMIVANE", 96, name);
    DrawGlyphText(canvas, 66, 212, "ルミヴェイン", 40, GlyphInk{0xFFFFE0B0u, 0xFF2A1830u, false});
    return Bmp32(canvas);
}

// The menu labels, 256 x 64 each: row i holds entry i (new game, continue, options, exit); the left half lit
// (gold letters on a bright plate), the right half plain (pale letters on a dark plate).
std::vector<uint8_t> Labels() {
    const char* entries[] = {"はじめから", "つづきから", "オプション", "ゲーム終了"};
    Canvas canvas(512, 256, kClear);
    for (int i = 0; i < 4; ++i) {
        const int top = i * 64;
        for (int half = 0; half < 2; ++half) {
            const int left = half * 256;
            const bool lit = half == 0;
            canvas.FillRect(left + 8, top + 10, 240, 44, lit ? 0xE0604018u : 0xB0101020u);
            canvas.FrameRect(left + 8, top + 10, 240, 44, 2, lit ? 0xFFFFE090u : 0xFF808098u);
            const GlyphInk ink = lit ? GlyphInk{0xFFFFF0A0u, 0xFF301800u, true} : GlyphInk{0xFFD8D8E8u, 0, false};
            DrawGlyphTextCentered(canvas, left + 128, top + 16, entries[i], 32, ink);
        }
    }
    return Bmp32(canvas);
}

void Build(DataTree& tree) {
    kovolib::ArchiveWriter& title = tree.Archive("data/title.dat");
    title.Add("title/logo.bmp", Logo());
    title.Add("title/title.bmp", Title());
    title.Add("title/title_mess.bmp", Labels());
}

const ContentRegistrar registrar(20, "title images", Build);

}  // namespace
}  // namespace datatool
