// The battle's interface pictures and meshes: the status panels' underlay and name-plate meshes, the HP and spell
// meters, the attack pips, the hit counter, the damage total, the status and level-up labels, the score, the
// pickups, the result dialog, the menu's panel with its three entries and its item panel (the target cursor is the
// controller's).
#include <string>
#include <vector>

#include "engine/assets/SxFile.h"
#include "tools/Canvas.h"
#include "tools/DataTree.h"
#include "tools/content/BattleArt.h"

namespace datatool {
namespace {

constexpr uint32_t kClear = 0x00000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kInk = 0xFF202020u;

// A label in large letters, outlined, centred on a clear picture.
Canvas Label(int width, int height, const std::string& text, uint32_t ink, uint32_t outline, int scale) {
    Canvas canvas(width, height, kClear);
    const int y = (height - 7 * scale) / 2;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0) canvas.TextCentered(width / 2 + dx * 2, y + dy * 2, text, outline, scale);
    canvas.TextCentered(width / 2, y, text, ink, scale);
    return canvas;
}

// A meter's bar: its colour from left to right, a light stripe along the top.
Canvas Bar(uint32_t from, uint32_t to) {
    Canvas canvas(256, 32, kClear);
    for (int x = 0; x < 256; ++x) {
        const auto mix = [x](uint32_t a, uint32_t b, int shift) {
            const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
            return static_cast<uint32_t>(ca + (cb - ca) * x / 255) << shift;
        };
        canvas.FillRect(x, 4, 1, 24, 0xFF000000u | mix(from, to, 16) | mix(from, to, 8) | mix(from, to, 0));
    }
    canvas.FillRect(0, 6, 256, 3, 0x80FFFFFFu);
    return canvas;
}

Canvas MeterFrame() {
    Canvas canvas(256, 32, kClear);
    canvas.FrameRect(0, 2, 256, 28, 3, 0xFFE8E0C0u);
    canvas.FrameRect(3, 5, 250, 22, 1, 0xFF403020u);
    return canvas;
}

// OverAttack: the same words twice, red on top and yellow below, so the picture blinks between the halves.
Canvas OverAttack() {
    Canvas canvas(256, 128, kClear);
    const Canvas top = Label(256, 64, "OVER ATTACK", 0xFFFF3030u, kWhite, 3);
    const Canvas bottom = Label(256, 64, "OVER ATTACK", 0xFFFFE040u, 0xFF802000u, 3);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x) {
            canvas.Set(x, y, top.Get(x, y));
            canvas.Set(x, y + 64, bottom.Get(x, y));
        }
    return canvas;
}

// The round plate behind the pips.
Canvas AttackPlate() {
    Canvas canvas(160, 160, kClear);
    canvas.FillCircle(80, 80, 78, 0xA0182030u);
    canvas.FillCircle(80, 80, 70, 0xA0283850u);
    canvas.TextCentered(80, 140, "ATTACK", 0xFFC0D0F0u, 1);
    return canvas;
}

// A pip: a blade for the members who strike, a star for those who shoot.
Canvas Pip(bool blade) {
    Canvas canvas(32, 32, kClear);
    if (blade) {
        canvas.Line(6, 26, 26, 6, 5, 0xFFE0F0FFu);
        canvas.Line(6, 26, 26, 6, 2, 0xFF6080C0u);
        canvas.Line(8, 16, 16, 24, 3, 0xFFC09040u);
    } else {
        canvas.FillCircle(16, 16, 11, 0xFFFFD040u);
        canvas.FillCircle(16, 16, 6, 0xFFFFF0B0u);
    }
    return canvas;
}

Canvas Pickup(int size, uint32_t fill, const char* letter) {
    Canvas canvas(size, size, kClear);
    canvas.FillCircle(static_cast<float>(size) / 2.0f, static_cast<float>(size) / 2.0f,
                      static_cast<float>(size) / 2.0f - 1.0f, fill);
    canvas.TextCentered(size / 2, (size - 7) / 2, letter, kWhite, 1);
    return canvas;
}

Canvas TreasureBox() {
    Canvas canvas(32, 32, kClear);
    canvas.FillRect(3, 12, 26, 17, 0xFF8A5020u);
    canvas.FillRect(3, 6, 26, 8, 0xFFA86428u);
    canvas.FrameRect(3, 6, 26, 23, 2, 0xFFFFD040u);
    canvas.FillRect(14, 13, 4, 6, 0xFFFFD040u);
    return canvas;
}

// A panel of panelWidth x panelHeight in the top left corner of the picture, with a title band.
Canvas TitledPanel(int width, int height, int panelWidth, int panelHeight, const char* title) {
    Canvas canvas(width, height, kClear);
    canvas.FillRect(4, 4, panelWidth - 8, panelHeight - 8, 0xE8F4F0E4u);
    canvas.FrameRect(0, 0, panelWidth, panelHeight, 4, 0xFF4A3A28u);
    canvas.FillRect(4, 4, panelWidth - 8, 20, 0xF0A8C0D8u);
    canvas.Text(16, 8, title, 0xFF203040u, 2);
    return canvas;
}

// The battle menu's panel: drawn 1:1 with its centre at (-120, 70) of the HUD, so its top left corner stands at
// (-248, 134) and the entries at y 100, 70 and 40 fall on rows 34, 64 and 94. The pointer, raised 5 above its
// entry, ends left of x -184 (column 64); each label starts just right of it, centred on the pointer's row.
Canvas MenuPanel() {
    Canvas canvas(256, 128, kClear);
    canvas.FillRect(2, 2, 252, 124, 0xE8F6F0E0u);
    canvas.FrameRect(0, 0, 256, 128, 2, 0xFF5A3A20u);
    canvas.FrameRect(4, 4, 248, 120, 1, 0xFF5A3A20u);
    const char* const labels[] = {"ITEM", "ESCAPE", "END TURN"};
    constexpr int kScale = 3;
    for (int i = 0; i < 3; ++i) canvas.Text(72, 29 + 30 * i - 7 * kScale / 2, labels[i], 0xFF302010u, kScale);
    return canvas;
}

// ---- meshes of the 2D interface ----

std::vector<uint8_t> FlatMesh(const std::string& texture, float left, float bottom, float right, float top) {
    kovolib::SxPartData part = TexturedMeshPart(texture);
    AddFlatQuad(part, left, bottom, right, top);
    return kovolib::WriteSx({part});
}

Canvas Underlay() {
    Canvas canvas(128, 64, kClear);
    canvas.FillRect(2, 2, 124, 60, 0xC0405878u);
    canvas.FrameRect(0, 0, 128, 64, 2, 0xFF8090B0u);
    canvas.Text(70, 8, "HP", 0xFFC0D0F0u, 1);
    canvas.Text(70, 28, "MAX", 0xFFC0D0F0u, 1);
    canvas.Text(70, 46, "POW", 0xFFC0D0F0u, 1);
    return canvas;
}

// The result dialog: the experience share, the bonus share and the score, their numbers right-aligned at x 68.
Canvas ResultDialog() {
    Canvas canvas = TitledPanel(512, 256, 512, 256, "RESULT");
    canvas.Text(40, 62, "EXP", 0xFF203040u, 3);
    canvas.Text(40, 134, "BONUS", 0xFF203040u, 3);
    canvas.Text(40, 190, "SCORE", 0xFF203040u, 3);
    return canvas;
}

void Build(DataTree& tree) {
    kovolib::ArchiveWriter& game = tree.Archive("data/game.dat");
    // Status panels: the underlay spans the numbers to the right of the panel's point, the name plate (the
    // member's picture replaces the mesh's) stands 60 to the left of it.
    game.Add("game/battle/bt_menu_sitajiki_00.sx", FlatMesh("bt_menu_sitajiki_00.bmp", -100, -70, 100, 45));
    game.Add("game/battle/bt_menu_sitajiki_00.sxa", kovolib::WriteSxCompanion(BlendingCompanion(1, false)));
    game.Add("game/battle/bt_menu_sitajiki_00.bmp", Bmp32(Underlay()));
    game.Add("game/battle/bt_menu_name_00.sx", FlatMesh("bt_menu_name_00.bmp", -64, -16, 64, 16));
    game.Add("game/battle/bt_menu_name_00.sxa", kovolib::WriteSxCompanion(BlendingCompanion(1, false)));
    game.Add("game/battle/bt_menu_name_00.bmp", Bmp32(Label(128, 32, "NAME", kWhite, kInk, 2)));
    // The result dialog: from x -210 to 210, y -10 to 250 (the numbers stand at y 160, 88 and 33).
    game.Add("game/battle/bt_result_dialog.sx", FlatMesh("bt_result_dialog.bmp", -210, -10, 210, 250));
    game.Add("game/battle/bt_result_dialog.sxa", kovolib::WriteSxCompanion(BlendingCompanion(1, false)));
    game.Add("game/battle/bt_result_dialog.bmp", Bmp32(ResultDialog()));

    const std::string ui = "game/interface/";
    game.Add(ui + "meter_ground.bmp", Bmp32(Bar(0xFF101010u, 0xFF303030u)));
    game.Add(ui + "meter_01.bmp", Bmp32(Bar(0xFFE03020u, 0xFFF0E040u)));
    game.Add(ui + "meter_02.bmp", Bmp32(Bar(0xFF2040E0u, 0xFF60F0FFu)));
    game.Add(ui + "meter_frame.bmp", Bmp32(MeterFrame()));
    game.Add(ui + "OverAttack.bmp", Bmp32(OverAttack()));
    game.Add(ui + "attack_counter.bmp", Bmp32(AttackPlate()));
    game.Add(ui + "orlen_1.bmp", Bmp32(Pip(true)));
    game.Add(ui + "orlen_2.bmp", Bmp32(Pip(false)));
    game.Add(ui + "HitCount.bmp", Bmp32(Label(128, 64, "HITS", 0xFFFFE040u, 0xFF804000u, 3)));
    game.Add(ui + "TotalDamage.bmp", Bmp32(Label(128, 64, "DAMAGE", 0xFFFF8060u, 0xFF401000u, 2)));
    game.Add(ui + "badstatus.bmp", Bmp32(Label(128, 32, "BAD STATUS", 0xFFD080FFu, 0xFF300040u, 2)));
    game.Add(ui + "goodstatus.bmp", Bmp32(Label(128, 32, "GOOD STATUS", 0xFF80FF90u, 0xFF004010u, 1)));
    game.Add(ui + "levelup.bmp", Bmp32(Label(128, 32, "LEVEL UP", 0xFFFFF060u, 0xFF805000u, 2)));
    game.Add(ui + "tile02.bmp", Bmp32(MenuPanel()));
    game.Add(ui + "score.bmp", Bmp32(Label(256, 64, "SCORE", 0xFFF0F0F0u, 0xFF2040A0u, 4)));
    // Its upper half is stretched over a 1024 x 512 quad whose left edge lies just off the screen's: the panel
    // takes the part that shows.
    game.Add(ui + "menu_item_seve.bmp", Bmp32(TitledPanel(1024, 512, 800, 250, "ITEMS")));

    game.Add("game/object/treasure.bmp", Bmp32(TreasureBox()));
    game.Add("game/object/power.bmp", Bmp32(Pickup(16, 0xFFE03030u, "P")));
    game.Add("game/object/point.bmp", Bmp32(Pickup(16, 0xFF3050E0u, "S")));
}

const ContentRegistrar registrar(46, "battle interface", Build);

}  // namespace
}  // namespace datatool
