// The skating mini-game's pictures, in the skating archive: the title with its three entries, the rules page,
// the stage background, the stage panel, the result panel with the three rank messages, the tiles and the
// skater's two frames.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/BmpFile.h"
#include "game/data/CharaId.h"
#include "tools/Canvas.h"
#include "tools/content/CharacterTable.h"
#include "tools/DataTree.h"

namespace datatool {
namespace {

constexpr uint32_t kClear = 0x00000000u;
constexpr uint32_t kInk = 0xFF1A2850u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

std::vector<uint8_t> Bmp32(const Canvas& canvas) {
    return kovolib::WriteBmp32(canvas.Rgba().data(), canvas.width(), canvas.height());
}

uint32_t Mix(uint32_t a, uint32_t b, double t) {
    auto channel = [&](int shift) {
        const double x = ((a >> shift) & 0xFF) * (1.0 - t) + ((b >> shift) & 0xFF) * t;
        return static_cast<uint32_t>(std::lround(x)) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// Text with a one-pixel-per-scale shadow, so it reads on any background.
void Label(Canvas& canvas, int x, int y, const std::string& text, uint32_t ink, uint32_t shadow, int scale) {
    canvas.Text(x + scale / 2 + 1, y + scale / 2 + 1, text, shadow, scale);
    canvas.Text(x, y, text, ink, scale);
}
void LabelCentred(Canvas& canvas, int cx, int y, const std::string& text, uint32_t ink, uint32_t shadow, int scale) {
    Label(canvas, cx - Canvas::TextWidth(text, scale) / 2, y, text, ink, shadow, scale);
}

void Panel(Canvas& canvas, int x, int y, int w, int h) {
    canvas.FillRect(x, y, w, h, 0xE0E8F4FFu);
    canvas.FrameRect(x, y, w, h, 3, 0xFF3A5A90u);
    canvas.FrameRect(x + 6, y + 6, w - 12, h - 12, 1, 0xFF3A5A90u);
}

// A frozen lake under a night sky, filling w x h: the sky, two ranges of snowy hills and the ice.
void WinterScene(Canvas& canvas, int w, int h) {
    for (int y = 0; y < h; ++y) {
        const double t = static_cast<double>(y) / h;
        canvas.FillRect(0, y, w, 1, Mix(0xFF1C2C5Cu, 0xFF8CB4E0u, t));
    }
    for (int i = 0; i < 60; ++i) canvas.FillCircle(static_cast<float>((i * 397) % w), static_cast<float>((i * 211) % (h / 3)), 1.5f, 0xFFF0F4FFu);
    for (int x = 0; x < w; ++x) {
        const double far = h * 0.45 + std::sin(x * 0.011) * h * 0.06 + std::sin(x * 0.027) * h * 0.02;
        canvas.FillRect(x, static_cast<int>(far), 1, h, 0xFFB8CCE8u);
        const double near = h * 0.6 + std::sin(x * 0.007 + 1.0) * h * 0.05;
        canvas.FillRect(x, static_cast<int>(near), 1, h, 0xFFE8F0FAu);
    }
    for (int y = static_cast<int>(h * 0.72); y < h; ++y)
        canvas.FillRect(0, y, w, 1, Mix(0xFFA8D4F0u, 0xFF78B0E0u, (y - h * 0.72) / (h * 0.28)));
}

// A 1024 x 1024 sheet with the winter scene in its top-left w x h, the part the screen quads show.
Canvas SceneSheet(int w, int h) {
    Canvas sheet(1024, 1024, 0xFF000000u);
    Canvas scene(w, h);
    WinterScene(scene, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) sheet.Set(x, y, scene.Get(x, y));
    return sheet;
}

// ---- tiles, 64 x 64 ----
Canvas Ice() {
    Canvas c(64, 64, 0xFFB8E0F8u);
    c.FrameRect(0, 0, 64, 64, 1, 0xFF90C4E8u);
    c.Line(10, 50, 30, 30, 2, 0xFFE8F8FFu);
    c.Line(36, 22, 50, 10, 2, 0xFFE8F8FFu);
    return c;
}

std::vector<uint8_t> Wall(int frame) {
    Canvas c(64, 64, 0xFF6A7080u);
    for (int row = 0; row < 4; ++row) {
        const int offset = row % 2 ? 16 : 0;
        for (int col = -1; col < 3; ++col) {
            const int x = col * 32 + offset;
            c.FillRect(x + 2, row * 16 + 2, 28, 12, row % 2 ? 0xFF8A90A0u : 0xFF8088A0u);
        }
    }
    // A glint of frost that moves from one frame to the other.
    c.FillRect(frame ? 40 : 8, frame ? 6 : 38, 10, 3, 0xFFE0F0FFu);
    return Bmp32(c);
}

std::vector<uint8_t> Land() {
    Canvas c(64, 64, 0xFF8A6A40u);
    c.FillRect(0, 0, 64, 18, 0xFF5A9A40u);
    for (int i = 0; i < 12; ++i) c.FillCircle(static_cast<float>((i * 23) % 60 + 2), static_cast<float>(24 + (i * 17) % 36), 2.0f, 0xFF6A5030u);
    c.FrameRect(0, 0, 64, 64, 1, 0xFF5A4020u);
    return Bmp32(c);
}

std::vector<uint8_t> Goal(int frame) {
    Canvas c = Ice();
    c.FillCircle(32, 34, 22, 0xFFFFE060u);
    c.FillCircle(32, 34, 16, 0xFFFF9A30u);
    c.FillCircle(32, 34, 8, 0xFFFFF4C0u);
    // The flag waves between the two frames.
    c.Line(32, 6, 32, 34, 2, 0xFF402010u);
    const float tip = frame ? 52.0f : 48.0f;
    for (int y = 6; y < 18; ++y) c.Line(33, static_cast<float>(y), tip - std::abs(y - 12) * 1.2f, static_cast<float>(y + (frame ? 1 : 0)), 1, 0xFFE03030u);
    return Bmp32(c);
}

std::vector<uint8_t> CrackWhole() {
    Canvas c = Ice();
    c.Line(8, 12, 30, 30, 2, 0xFF5080B0u);
    c.Line(30, 30, 56, 20, 2, 0xFF5080B0u);
    c.Line(30, 30, 26, 58, 2, 0xFF5080B0u);
    c.Line(30, 30, 50, 50, 1, 0xFF5080B0u);
    return Bmp32(c);
}

std::vector<uint8_t> CrackBroken(int frame) {
    Canvas c(64, 64, 0xFF1E3C64u);
    c.FrameRect(0, 0, 64, 64, 5, 0xFF9CC8E8u);
    // Dark water ripples in the hole.
    c.Line(14, frame ? 26.0f : 30.0f, 50, frame ? 26.0f : 30.0f, 2, 0xFF3A6494u);
    c.Line(20, frame ? 42.0f : 38.0f, 44, frame ? 42.0f : 38.0f, 2, 0xFF3A6494u);
    return Bmp32(c);
}

std::vector<uint8_t> SnowWhole() {
    Canvas c = Ice();
    c.FillCircle(32, 40, 28, 0xFFF4F8FFu);
    c.FillCircle(20, 30, 16, 0xFFFFFFFFu);
    c.FillCircle(42, 28, 14, 0xFFFFFFFFu);
    c.Line(8, 56, 56, 56, 2, 0xFFC8D8F0u);
    return Bmp32(c);
}

std::vector<uint8_t> SnowThin() {
    Canvas c = Ice();
    c.FillCircle(20, 44, 9, 0xFFF0F6FFu);
    c.FillCircle(42, 40, 7, 0xFFF0F6FFu);
    return Bmp32(c);
}

// The skater, in her own colours, gliding with one leg back; the two frames swap the legs.
std::vector<uint8_t> Skater(int frame) {
    const CharaPlan& plan = GetCharaPlan(palvo::chara::NIVVA);
    const uint32_t coat = 0xFF000000u | plan.colour, hair = 0xFF000000u | plan.accent;
    Canvas c(64, 64, kClear);
    c.FillCircle(32, 14, 8, 0xFFF8D8B8u);
    c.FillCircle(32, 10, 8, hair);
    c.FillRect(25, 22, 14, 20, coat);
    c.Line(25, 26, frame ? 14.0f : 16.0f, 36, 3, coat);
    c.Line(39, 26, frame ? 50.0f : 48.0f, 34, 3, coat);
    c.Line(29, 42, frame ? 22.0f : 30.0f, 56, 3, 0xFF303040u);
    c.Line(35, 42, frame ? 38.0f : 44.0f, 56, 3, 0xFF303040u);
    c.Line(frame ? 16.0f : 24.0f, 58, frame ? 28.0f : 36.0f, 58, 2, 0xFFC0C8D0u);
    c.Line(frame ? 32.0f : 38.0f, 58, frame ? 44.0f : 50.0f, 58, 2, 0xFFC0C8D0u);
    return Bmp32(c);
}

// ---- screens ----
// The title: 800 x 600 in the top-left of a 1024 sheet, the entries at their menu places (screen x 460, centred
// 12 above each entry's point).
std::vector<uint8_t> Title() {
    Canvas c = SceneSheet(800, 600);
    LabelCentred(c, 400, 110, "ICE SLIDE", kWhite, 0xFF1A2850u, 10);
    LabelCentred(c, 400, 200, "SLIDE TO THE GOAL", 0xFFFFF0A0u, 0xFF1A2850u, 3);
    const char* entries[] = {"START", "RULES", "QUIT"};
    for (int i = 0; i < 3; ++i) {
        const int centreY = 400 - 12 + i * 60;
        Label(c, 460, centreY - 14, entries[i], kWhite, 0xFF1A2850u, 4);
    }
    return Bmp32(c);
}

// The rules page: 1024 x 768 of the sheet, shown squeezed to the screen.
std::vector<uint8_t> Rules() {
    Canvas c = SceneSheet(1024, 768);
    Panel(c, 80, 60, 864, 648);
    LabelCentred(c, 512, 100, "RULES", kInk, 0xFFB0C8E8u, 7);
    const char* lines[] = {
        "ARROW KEYS: SLIDE ACROSS THE ICE",  "YOU SLIDE UNTIL SOMETHING STOPS YOU",
        "STOP ON THE GOAL TO CLEAR THE STAGE", "LAND STOPS YOU AT ONCE",
        "CRACKED ICE BREAKS AFTER YOU CROSS IT", "SNOW WALLS MELT EACH TIME YOU HIT THEM",
        "FEWER MOVES GIVE A BETTER RANK",     "CANCEL: TRY AGAIN    ESCAPE: TITLE",
    };
    int y = 200;
    for (const char* line : lines) {
        LabelCentred(c, 512, y, line, kInk, 0xFFC8D8F0u, 3);
        y += 56;
    }
    return Bmp32(c);
}

std::vector<uint8_t> Background() {
    return Bmp32(SceneSheet(1024, 768));
}

// The stage panel: a 256 x 1024 strip whose top 600 rows stand on the right of the screen (screen x 227 to
// 483, y 300 down). The numbers stand on their bottom with their last digit centred at screen x 380 (stage, y
// 240) and 300 (steps, y 180; limit, y 90); a digit's ink reaches 12 to the right of its centre, so the two
// labels begin 20 right of it (panel column 92) and sit on the numbers' baselines (rows 120 and 210).
std::vector<uint8_t> StagePanel() {
    Canvas c(256, 1024, kClear);
    Panel(c, 0, 0, 173, 600);
    Label(c, 14, 14, "STAGE", kInk, 0xFFB0C8E8u, 3);
    Label(c, 92, 120 - 14, "STEPS", kInk, 0xFFB0C8E8u, 2);
    Label(c, 92, 210 - 14, "LIMIT", kInk, 0xFFB0C8E8u, 2);
    Label(c, 14, 290, "ARROWS: SLIDE", kInk, 0xFFB0C8E8u, 1);
    Label(c, 14, 306, "CANCEL: RETRY", kInk, 0xFFB0C8E8u, 1);
    Label(c, 14, 322, "ESCAPE: TITLE", kInk, 0xFFB0C8E8u, 1);
    return Bmp32(c);
}

// The result panel, 512 x 512 centred at screen (0, -70): only its top 486 rows are on screen. The title sits
// at the top, above where the prize notice appears; the large step count stands at (120, 10) with its label left
// of it, and the rank band at (0, -60) below them.
std::vector<uint8_t> ResultPanel() {
    Canvas c(512, 512, kClear);
    c.FillRect(16, 2, 480, 440, 0xFFE8F4FFu);
    c.FrameRect(16, 2, 480, 440, 3, 0xFF3A5A90u);
    c.FrameRect(22, 8, 468, 428, 1, 0xFF3A5A90u);
    LabelCentred(c, 256, 16, "STAGE CLEAR", kInk, 0xFFB0C8E8u, 5);
    // On the baseline of the step count (screen y 290, row 176).
    Label(c, 110, 176 - 28, "STEPS", kInk, 0xFFB0C8E8u, 4);
    return Bmp32(c);
}

// Rank messages: rows 256..383 rank 0, 128..255 rank 1, 0..127 rank 2.
std::vector<uint8_t> RankMessages() {
    Canvas c(512, 512, kClear);
    LabelCentred(c, 256, 256 + 40, "EXCELLENT!", 0xFFFFD040u, 0xFF603000u, 7);
    LabelCentred(c, 256, 128 + 40, "GOOD", 0xFF60C0FFu, 0xFF103060u, 7);
    LabelCentred(c, 256, 0 + 28, "TOO MANY MOVES", 0xFFFF7070u, 0xFF500000u, 4);
    LabelCentred(c, 256, 0 + 72, "TRY AGAIN", 0xFFFF7070u, 0xFF500000u, 4);
    return Bmp32(c);
}

void Build(DataTree& tree) {
    AddDataFile(tree, "data/skate/title.bmp", Title());
    AddDataFile(tree, "data/skate/rule.bmp", Rules());
    AddDataFile(tree, "data/skate/bg.bmp", Background());
    AddDataFile(tree, "data/skate/skate_ui.bmp", StagePanel());
    AddDataFile(tree, "data/skate/result.bmp", ResultPanel());
    AddDataFile(tree, "data/skate/mess.bmp", RankMessages());
    AddDataFile(tree, "data/skate/object/mini_tile_000.bmp", Bmp32(Ice()));
    AddDataFile(tree, "data/skate/object/mini_wall_000.bmp", Wall(0));
    AddDataFile(tree, "data/skate/object/mini_wall_001.bmp", Wall(1));
    AddDataFile(tree, "data/skate/object/land.bmp", Land());
    AddDataFile(tree, "data/skate/object/mini_goal_000.bmp", Goal(0));
    AddDataFile(tree, "data/skate/object/mini_goal_001.bmp", Goal(1));
    AddDataFile(tree, "data/skate/object/mini_crack_tile1_000.bmp", CrackWhole());
    AddDataFile(tree, "data/skate/object/mini_crack_tile2_000.bmp", CrackBroken(0));
    AddDataFile(tree, "data/skate/object/mini_crack_tile2_001.bmp", CrackBroken(1));
    AddDataFile(tree, "data/skate/object/mini_snow_wall1_000.bmp", SnowWhole());
    AddDataFile(tree, "data/skate/object/mini_snow_wall2_000.bmp", SnowThin());
    AddDataFile(tree, "data/skate/mini_nivva_000.bmp", Skater(0));
    AddDataFile(tree, "data/skate/mini_nivva_001.bmp", Skater(1));
}

const ContentRegistrar registrar(40, "skating pictures", Build);

}  // namespace
}  // namespace datatool
