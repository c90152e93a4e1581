// The battle's interface pictures and meshes: the status panels' underlay and name-plate meshes, the HP and spell
// meters, the attack pips, the hit counter, the damage total, the status and level-up labels, the score, the
// pickups, the result dialog, the menu's panel with its three entries and its item panel (the target cursor is the
// controller's).
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/SxFile.h"
#include "tools/Canvas.h"
#include "tools/DataTree.h"
#include "tools/DrawKit.h"
#include "tools/content/BattleArt.h"
#include "tools/content/BattleHudArt.h"

namespace datatool {
namespace {

constexpr uint32_t kClear = 0x00000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// clang-format off
// The HUD's numbers stand where the game puts them; the words keep clear of them (the layout tests check):
// - score.bmp (256 x 64 on a 281.6 x 70.4 quad at (-260, 250)): the eight digits fill pixels 70..172 across,
//   16..44 down; the word stands to their left.
// - bt_result_dialog.bmp (512 x 256 on the dialog rectangle): the numbers, right-aligned at x 68, reach left to
//   pixel 148 with eight digits; the experience, bonus and score rows fill pixels 40..99, 121..180 and 183..242
//   down; each word stands left of its row, the title in the band above them.
// - bt_menu_sitajiki_00.bmp (128 x 64 on the underlay rectangle): the numbers, right-aligned 73 right of the
//   panel's point, reach left to pixel 81; the name plate ends at pixel 61.
// - TotalDamage.bmp (128 x 64 at (-13, 180)): the total's digits reach up to pixel 29; the word stays above.
const std::vector<PictureWord> kWords = {
    {"interface/score.bmp", "SCORE", 6, 23, 2, true},
    {"battle/bt_result_dialog.bmp", "RESULT", 203, 7, 3, false},
    {"battle/bt_result_dialog.bmp", "EXP", 16, 55, 4, false},
    {"battle/bt_result_dialog.bmp", "BONUS", 16, 136, 4, false},
    {"battle/bt_result_dialog.bmp", "SCORE", 16, 198, 4, false},
    {"battle/bt_menu_sitajiki_00.bmp", "HP", 62, 13, 1, false},
    {"battle/bt_menu_sitajiki_00.bmp", "MAX", 62, 29, 1, false},
    {"battle/bt_menu_sitajiki_00.bmp", "POW", 62, 44, 1, false},
    {"interface/TotalDamage.bmp", "DAMAGE", 29, 3, 2, true},
};
// clang-format on

void DrawWord(Canvas& canvas, const PictureWord& word, uint32_t ink, uint32_t rim) {
    if (word.outlined)
        OutlinedText(canvas, word.x, word.y, word.text, ink, rim, word.scale);
    else
        canvas.Text(word.x, word.y, word.text, ink, word.scale);
}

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

std::vector<uint8_t> FlatMesh(const std::string& texture, const HudRect& r) {
    return FlatMesh(texture, r.left, r.bottom, r.right, r.top);
}

// The status panel's underlay: a dark glass plate, its labels in the strip between the name plate and the
// numbers.
Canvas Underlay() {
    Canvas canvas(128, 64, kClear);
    FillRoundRect(canvas, 0, 0, 128, 64, 6, 0xD0182438u);
    VerticalGradient(canvas, 3, 3, 122, 58, 0xD8344C70u, 0xD0142034u);
    canvas.FrameRect(0, 0, 128, 64, 1, 0xFF90A8D0u);
    for (const char* label : {"HP", "MAX", "POW"})
        DrawWord(canvas, FindHudWord("battle/bt_menu_sitajiki_00.bmp", label), 0xFFD8E4FFu, 0);
    return canvas;
}

// A name plate the member's own picture replaces.
Canvas NamePlate() {
    Canvas canvas(128, 32, kClear);
    FillRoundRect(canvas, 0, 0, 128, 32, 6, 0xE0203048u);
    return canvas;
}

// The result dialog: opaque, so nothing behind it shows through, the title in its band and each row's word to
// the left of the number the game writes there.
Canvas ResultDialog() {
    Canvas canvas(512, 256, kClear);
    FillRoundRect(canvas, 0, 0, 512, 256, 14, 0xFF8C7040u);
    FillRoundRect(canvas, 4, 4, 504, 248, 11, 0xFF1A2234u);
    VerticalGradient(canvas, 10, 34, 492, 214, 0xFF26344Eu, 0xFF141A28u);
    VerticalGradient(canvas, 10, 5, 492, 28, 0xFF4A6490u, 0xFF2C3C5Cu);
    canvas.FillRect(10, 33, 492, 1, 0xFFC8A860u);
    // A light lane behind each row of numbers.
    for (const int top : {42, 123, 185}) canvas.FillRect(12, top, 488, 56, 0xFF202C44u);
    DrawWord(canvas, FindHudWord("battle/bt_result_dialog.bmp", "RESULT"), 0xFFFFF0C0u, 0);
    for (const char* label : {"EXP", "BONUS", "SCORE"})
        DrawWord(canvas, FindHudWord("battle/bt_result_dialog.bmp", label), 0xFFE8D8A0u, 0);
    return canvas;
}

// The score: a dark plate under the word and the eight digits beside it.
Canvas Score() {
    Canvas canvas(256, 64, kClear);
    FillRoundRect(canvas, 2, 12, 184, 40, 8, 0xC0101828u);
    canvas.FrameRect(4, 14, 180, 36, 1, 0xA07090C0u);
    DrawWord(canvas, FindHudWord("interface/score.bmp", "SCORE"), 0xFFF0F0F0u, 0xFF2040A0u);
    return canvas;
}

// The damage total's word, above the number the game draws over the picture's lower part.
Canvas TotalDamage() {
    Canvas canvas(128, 64, kClear);
    DrawWord(canvas, FindHudWord("interface/TotalDamage.bmp", "DAMAGE"), 0xFFFF9070u, 0xFF401000u);
    return canvas;
}

// LEVEL UP on a bright plate with a heavy rim, so it stands out over the battle.
Canvas LevelUp() {
    Canvas canvas(128, 32, kClear);
    FillRoundRect(canvas, 8, 2, 112, 28, 8, 0xFF7A4A00u);
    FillRoundRect(canvas, 10, 4, 108, 24, 6, 0xFFE0A020u);
    VerticalGradient(canvas, 12, 6, 104, 9, 0xFFFFE070u, 0xFFF0B030u);
    OutlinedText(canvas, 17, 9, "LEVEL UP", 0xFFFFFFFFu, 0xFF603000u, 2);
    return canvas;
}


void Build(DataTree& tree) {
    kovolib::ArchiveWriter& game = tree.Archive("data/game.dat");
    // Status panels: the underlay spans the numbers to the right of the panel's point, the name plate (the
    // member's picture replaces the mesh's) stands 60 to the left of it.
    game.Add("game/battle/bt_menu_sitajiki_00.sx", FlatMesh("bt_menu_sitajiki_00.bmp", kUnderlayRect));
    game.Add("game/battle/bt_menu_sitajiki_00.sxa", kovolib::WriteSxCompanion(BlendingCompanion(1, false)));
    game.Add("game/battle/bt_menu_sitajiki_00.bmp", Bmp32(Underlay()));
    game.Add("game/battle/bt_menu_name_00.sx", FlatMesh("bt_menu_name_00.bmp", kNamePlateRect));
    game.Add("game/battle/bt_menu_name_00.sxa", kovolib::WriteSxCompanion(BlendingCompanion(1, false)));
    game.Add("game/battle/bt_menu_name_00.bmp", Bmp32(NamePlate()));
    // The result dialog: its numbers stand at y 160, 88 and 33, right-aligned at x 68.
    game.Add("game/battle/bt_result_dialog.sx", FlatMesh("bt_result_dialog.bmp", kResultDialogRect));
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
    game.Add(ui + "TotalDamage.bmp", Bmp32(TotalDamage()));
    game.Add(ui + "badstatus.bmp", Bmp32(Label(128, 32, "BAD STATUS", 0xFFD080FFu, 0xFF300040u, 2)));
    game.Add(ui + "goodstatus.bmp", Bmp32(Label(128, 32, "GOOD STATUS", 0xFF80FF90u, 0xFF004010u, 1)));
    game.Add(ui + "levelup.bmp", Bmp32(LevelUp()));
    game.Add(ui + "tile02.bmp", Bmp32(MenuPanel()));
    game.Add(ui + "score.bmp", Bmp32(Score()));

    game.Add("game/object/treasure.bmp", Bmp32(TreasureBox()));
    game.Add("game/object/power.bmp", Bmp32(Pickup(16, 0xFFE03030u, "P")));
    game.Add("game/object/point.bmp", Bmp32(Pickup(16, 0xFF3050E0u, "S")));
}

const ContentRegistrar registrar(46, "battle interface", Build);

}  // namespace

// The item list's panel: an opaque body over the rows (faint stripes every other row, so the eye follows a row
// to its count) and an inset for the description lines; no band over the first row, which stands at the top.
Canvas ItemPanel() {
    Canvas canvas(1024, 512, kClear);
    const InkBox body = kItemPanelBody, inset = kItemDescriptionInset;
    FillRoundRect(canvas, body.x, body.y, body.w, body.h, 6, 0xFF4A3A28u);
    FillRoundRect(canvas, body.x + 3, body.y + 2, body.w - 6, body.h - 4, 4, 0xFFF6F0E2u);
    // Rows k stand 12.5 picture rows apart from row 13 (their texts' tops are 25 interface units apart).
    for (int k = 0; k < 10; k += 2) {
        const int top = 12 + (25 * k) / 2;
        canvas.FillRect(body.x + 8, top, body.w - 16, 12, 0xFFEAE2CEu);
    }
    FillRoundRect(canvas, inset.x, inset.y, inset.w, inset.h, 4, 0xFF8A7050u);
    canvas.FillRect(inset.x + 2, inset.y + 1, inset.w - 4, inset.h - 2, 0xFFFFFAF0u);
    return canvas;
}

InkBox PictureWord::Box() const {
    InkBox box = TextBox(x, y, text, scale);
    if (outlined) box = {box.x - scale, box.y - scale, box.w + 2 * scale, box.h + 2 * scale};
    return box;
}

const std::vector<PictureWord>& BattleHudWords() { return kWords; }

const PictureWord& FindHudWord(const std::string& picture, const std::string& text) {
    for (const PictureWord& word : kWords)
        if (picture == word.picture && text == word.text) return word;
    throw std::out_of_range("no word " + text + " on " + picture);
}

}  // namespace datatool
