// The shop's three window meshes, each a flat panel of the 2D space that opens by growing from 85 % to its size
// over eight frames and then holds: the top menu with the money (left column), the list window with its
// description box, and the quantity window. The goods themselves are written with the item tables.
#include <string>
#include <vector>

#include "engine/assets/SxFile.h"
#include "engine/base/Math.h"
#include "tools/Canvas.h"
#include "tools/DataTree.h"
#include "tools/content/BattleArt.h"
#include "tools/content/GlyphCanvas.h"

namespace datatool {
namespace {

constexpr uint32_t kClear = 0x00000000u;
// Opaque: the windows stand over the field and the dialogue box, whose texts must not show through.
constexpr uint32_t kPaper = 0xFFF6F0E0u;
constexpr uint32_t kFrame = 0xFF5A4630u;
constexpr uint32_t kInk = 0xFF302418u;
constexpr uint32_t kBand = 0xFFC8D8E8u;
constexpr int kOpeningFrames = 8;

struct Window {
    float left, bottom, right, top;  // in the 2D space
};

// A window picture: the paper and frame over the whole picture, one pixel per unit of the 2D space.
Canvas Paper(const Window& w) {
    const int width = static_cast<int>(w.right - w.left), height = static_cast<int>(w.top - w.bottom);
    Canvas c(width, height, kClear);
    c.FillRect(0, 0, width, height, kPaper);
    c.FrameRect(0, 0, width, height, 4, kFrame);
    return c;
}

// A label in the game's lettering with its cell's top at (x, y).
void Label(Canvas& c, int x, int y, const char* utf8, int height) {
    GlyphInk ink;
    ink.color = kInk;
    DrawGlyphText(c, x, y, utf8, height, ink);
}

// Pixel of the point (x, y) of the 2D space on the window's picture.
int Px(const Window& w, float x) { return static_cast<int>(x - w.left); }
int Py(const Window& w, float y) { return static_cast<int>(w.top - y); }

// The top menu: buy, sell, leave beside the cursor points (-295, 206 / 170 / 134); the money at (-210, -190).
const Window kMenu = {-340.0f, -225.0f, -130.0f, 235.0f};
Canvas MenuPicture() {
    Canvas c = Paper(kMenu);
    static const char* const kEntries[] = {"買う", "売る", "やめる"};
    const float ys[] = {206.0f, 170.0f, 134.0f};
    for (int i = 0; i < 3; ++i) Label(c, Px(kMenu, -280.0f), Py(kMenu, ys[i] + 13.0f), kEntries[i], 26);
    // The money's digits (size 18, right-aligned) stand on y -190 and reach about 23 up: the heading above
    // them, the unit beside them.
    c.FillRect(8, Py(kMenu, -140.0f), 194, 80, kBand);
    Label(c, Px(kMenu, -330.0f), Py(kMenu, -143.0f), "所持金", 18);
    Label(c, Px(kMenu, -197.0f), Py(kMenu, -166.0f), "円", 20);
    return c;
}

// The list window: ten rows from y 190 to -62 (names at x -100, prices from x 170; each text stands on its row
// and rises 20), the description below.
const Window kList = {-145.0f, -255.0f, 390.0f, 222.0f};
Canvas ListPicture() {
    Canvas c = Paper(kList);
    static const float kRows[] = {190.0f, 162.0f, 134.0f, 106.0f, 78.0f, 50.0f, 22.0f, -4.0f, -34.0f, -62.0f};
    for (int row = 1; row < 10; row += 2) c.FillRect(8, Py(kList, kRows[row] + 23.0f), 519, 26, 0xFFE4E0D0u);
    c.FillRect(8, Py(kList, -168.0f), 519, 80, kBand);
    return c;
}

// The quantity window: the money before (220, 10), price x quantity = total (-90 / 10 / 220, -30), after
// (220, -80).
const Window kQuantity = {-170.0f, -115.0f, 270.0f, 55.0f};
Canvas QuantityPicture() {
    Canvas c = Paper(kQuantity);
    // Digits of size 20 stand on their points and reach about 25 up: each label and sign beside their middle.
    Label(c, Px(kQuantity, -155.0f), Py(kQuantity, 33.0f), "所持金", 18);
    Label(c, Px(kQuantity, -82.0f), Py(kQuantity, -7.0f), "×", 20);
    c.FillRect(Px(kQuantity, 30.0f), Py(kQuantity, -12.0f), 14, 3, kInk);  // "="
    c.FillRect(Px(kQuantity, 30.0f), Py(kQuantity, -19.0f), 14, 3, kInk);
    c.FillRect(8, Py(kQuantity, -43.0f), 424, 3, kFrame);  // between the total and the money after
    Label(c, Px(kQuantity, -155.0f), Py(kQuantity, -58.0f), "取引後", 18);
    return c;
}

std::vector<uint8_t> WindowMesh(const Window& w, const std::string& texture) {
    kovolib::SxPartData part = TexturedMeshPart(texture);
    AddFlatQuad(part, w.left, w.bottom, w.right, w.top);
    const float cx = (w.left + w.right) / 2.0f, cy = (w.bottom + w.top) / 2.0f;
    for (int f = 0; f <= kOpeningFrames; ++f) {
        const float s = 0.85f + 0.15f * static_cast<float>(f) / kOpeningFrames;
        part.matrices.push_back(kovolib::MatrixMultiply(
            kovolib::MatrixMultiply(kovolib::MatrixTranslation(-cx, -cy, 0.0f), kovolib::MatrixScaling(s, s, 1.0f)),
            kovolib::MatrixTranslation(cx, cy, 0.0f)));
    }
    return kovolib::WriteSx({part});
}

void Build(DataTree& tree) {
    kovolib::ArchiveWriter& game = tree.Archive("data/game.dat");
    const struct {
        const char* name;
        const Window* window;
        Canvas picture;
    } windows[] = {{"menu_00", &kMenu, MenuPicture()}, {"menu_01", &kList, ListPicture()},
                   {"menu_02", &kQuantity, QuantityPicture()}};
    for (const auto& w : windows) {
        const std::string base = std::string("game/shop/") + w.name;
        game.Add(base + ".sx", WindowMesh(*w.window, std::string(w.name) + ".bmp"));
        game.Add(base + ".sxa", kovolib::WriteSxCompanion(BlendingCompanion(kOpeningFrames + 1, false)));
        game.Add(base + ".bmp", Bmp32(w.picture));
    }
}

const ContentRegistrar registrar(48, "shop windows", Build);

}  // namespace
}  // namespace datatool
