// The pictures of the save and load list and of the key configuration, in the game archive: the save list's
// frame (the lower half of a 1024 x 1024 sheet, drawn at (110, -50) of the screen; the item lists take its upper
// half) with a band per row, and the
// key configuration's background (1024 x 512, drawn at (110, 0)) with the pad behind the character rows and
// the instructions, and the options' window. The screen texts stand over them, so each is laid out from the
// screen positions those texts use.
#include <vector>

#include "engine/assets/BmpFile.h"
#include "tools/Canvas.h"
#include "tools/DataTree.h"
#include "tools/content/BattleHudArt.h"
#include "tools/content/GlyphCanvas.h"

namespace datatool {
namespace {

constexpr uint32_t kClear = 0x00000000u;

std::vector<uint8_t> Bmp32(const Canvas& canvas) {
    return kovolib::WriteBmp32(canvas.Rgba().data(), canvas.width(), canvas.height());
}

// Screen (x right, y up, origin at the centre) to the pixel of a picture of the width and height whose centre
// is drawn at (cx, cy), with the picture's top row at sheet row top.
struct Placement {
    int width, height, top;
    float cx, cy;
    int X(float x) const { return static_cast<int>(x - cx) + width / 2; }
    int Y(float y) const { return top + height / 2 - static_cast<int>(y - cy); }
};

// The list frame: rows r = 0..3 carry their texts from 146 - 80 r down to 84 - 80 r and a thumbnail centred
// 380 right of x -200; the pointer stands left of x -200.
std::vector<uint8_t> SaveListFrame() {
    Canvas canvas(1024, 1024, kClear);
    const Placement at{1024, 512, 512, 110.0f, -50.0f};
    const int left = at.X(-268.0f), right = at.X(240.0f), top = at.Y(188.0f), bottom = at.Y(-186.0f);
    canvas.FillRect(left, top, right - left, bottom - top, 0xFFE8E0D0u);  // opaque over the camp menu
    canvas.FrameRect(left, top, right - left, bottom - top, 3, 0xFF4A3420u);
    canvas.FrameRect(left + 6, top + 6, right - left - 12, bottom - top - 12, 1, 0xFF4A3420u);
    for (int r = 0; r < 4; ++r) {
        const float rowTop = 152.0f - 80.0f * r, rowBottom = 80.0f - 80.0f * r;
        canvas.FillRect(at.X(-230.0f), at.Y(rowTop), at.X(228.0f) - at.X(-230.0f), at.Y(rowBottom) - at.Y(rowTop),
                        r % 2 == 0 ? 0xFFF8F4EAu : 0xFFEDE6D6u);
        // The thumbnail's sunken frame, 80 x 60 around (180, 110 - 80 r).
        const int tx = at.X(138.0f), ty = at.Y(142.0f - 80.0f * r);
        canvas.FillRect(tx, ty, 84, 64, 0xFF6A5A48u);
        canvas.FillRect(tx + 2, ty + 2, 80, 60, 0xFF2A2420u);
    }
    // The upper half is the item list's panel, whose 256 rows are shown twice as tall.
    const Canvas items = ItemPanel();
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 1024; ++x) canvas.Set(x, y, items.Get(x, y / 2));
    return Bmp32(canvas);
}

// The key configuration's background: a slate panel, the pad's body behind the character rows,
// two headings over the action columns and the instructions in the lower left.
std::vector<uint8_t> KeyConfigSheet() {
    Canvas canvas(1024, 512, kClear);
    const Placement at{1024, 512, 0, 110.0f, 0.0f};
    const int left = at.X(-340.0f), right = at.X(385.0f), top = at.Y(215.0f), bottom = at.Y(-230.0f);
    canvas.FillRect(left, top, right - left, bottom - top, 0xFF869CB4u);
    canvas.FrameRect(left, top, right - left, bottom - top, 3, 0xFF283848u);
    // The pad's body behind the four character rows (each text stands on its point and rises 21).
    canvas.FillRect(at.X(-250.0f), at.Y(200.0f), at.X(200.0f) - at.X(-250.0f), at.Y(70.0f) - at.Y(200.0f),
                    0xFF6C8098u);
    canvas.FrameRect(at.X(-250.0f), at.Y(200.0f), at.X(200.0f) - at.X(-250.0f), at.Y(70.0f) - at.Y(200.0f), 2,
                     0xFF283848u);
    const GlyphInk heading{0xFF10202Cu, 0, true};
    DrawGlyphText(canvas, at.X(-300.0f), at.Y(15.0f), "ボタン", 20, heading);
    DrawGlyphText(canvas, at.X(-20.0f), at.Y(15.0f), "ボタン", 20, heading);
    canvas.Line(at.X(-300.0f), at.Y(-8.0f), at.X(-40.0f), at.Y(-8.0f), 1, 0xFF283848u);
    canvas.Line(at.X(-20.0f), at.Y(-8.0f), at.X(330.0f), at.Y(-8.0f), 1, 0xFF283848u);
    const GlyphInk note{0xFF10202Cu, 0, false};
    DrawGlyphText(canvas, at.X(-325.0f), at.Y(-150.0f), "光っている項目のボタンを", 18, note);
    DrawGlyphText(canvas, at.X(-325.0f), at.Y(-172.0f), "パッドで押してください", 18, note);
    DrawGlyphText(canvas, at.X(-325.0f), at.Y(-198.0f), "Esc：変更を取り消して戻る", 18, note);
    return Bmp32(canvas);
}

// The options' window: an opaque dark plate with a light double frame (the title's plain labels' colours) in
// the top-left 320 x 240 of a 512 x 256 sheet, drawn with its top-left corner at (0, -2) of the screen. The
// seven entries stand on y -40 .. -220 from x 60 (their light letters rise about 16 and end before x 300); the
// pointer takes x 18 .. 52 beside them.
std::vector<uint8_t> OptionWindow() {
    Canvas canvas(512, 256, kClear);
    canvas.FillRect(0, 0, 320, 240, 0xFF1A1C30u);
    canvas.FrameRect(0, 0, 320, 240, 2, 0xFF808098u);
    canvas.FrameRect(5, 5, 310, 230, 1, 0xFF50506Au);
    return Bmp32(canvas);
}

void Build(DataTree& tree) {
    kovolib::ArchiveWriter& game = tree.Archive("data/game.dat");
    game.Add("game/interface/menu_item_seve.bmp", SaveListFrame());
    game.Add("game/interface/keyconfig.bmp", KeyConfigSheet());
    game.Add("game/interface/option_window.bmp", OptionWindow());
}

const ContentRegistrar registrar(20, "menu images", Build);

}  // namespace
}  // namespace datatool
