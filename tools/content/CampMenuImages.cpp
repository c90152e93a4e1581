// The camp menu's pictures: the top screen's backdrop, the status and equipment backdrops, the formation
// backdrop, the entry labels, the tab and action labels, the member panel, the name plates, the attack-type
// icons and labels and the attack-order labels. Each is laid out for the positions the screens draw at: a
// screen point (x, y) of the 2D space (origin at the centre, y up) falls on pixel (x + 400, top - y) of its
// picture.
#include <string>

#include "tools/Canvas.h"
#include "tools/DataTree.h"
#include "tools/content/BattleArt.h"
#include "tools/content/CharacterTable.h"
#include "tools/content/GlyphCanvas.h"

namespace datatool {
namespace {

constexpr uint32_t kClear = 0x00000000u;
// Opaque: the screens stand over the top menu, whose play time and labels must not show through.
constexpr uint32_t kPaper = 0xFFF4EEDCu;
constexpr uint32_t kPaperDark = 0xFFE2D8BCu;
constexpr uint32_t kFrame = 0xFF5A4630u;
constexpr uint32_t kInk = 0xFF302418u;
constexpr uint32_t kBand = 0xFFA8C0D8u;

// A label in the game's lettering with its cell's top at y (the letters sit a little lower than the cell top).
void Label(Canvas& c, int x, int y, const char* utf8, int height, uint32_t color = kInk) {
    GlyphInk ink;
    ink.color = color;
    DrawGlyphText(c, x, y, utf8, height, ink);
}
void LabelCentered(Canvas& c, int centerX, int y, const char* utf8, int height, uint32_t color = kInk) {
    GlyphInk ink;
    ink.color = color;
    DrawGlyphTextCentered(c, centerX, y, utf8, height, ink);
}

// A framed paper box.
void Box(Canvas& c, int x, int y, int w, int h, uint32_t fill = kPaper) {
    c.FillRect(x, y, w, h, fill);
    c.FrameRect(x, y, w, h, 3, kFrame);
}

// A backdrop of the sky blue the menus share, 800 x 600 of a larger sheet from its top-left corner.
void Sky(Canvas& c, int top, int height) {
    for (int y = 0; y < height; ++y) {
        const uint32_t shade = static_cast<uint32_t>(0x50 + 0x40 * y / height);
        c.FillRect(0, top + y, 800, 1, 0xFF000000u | (shade / 2) << 16 | (shade * 3 / 4) << 8 | shade);
    }
}

// A screen point of a backdrop drawn centred at (0, centreY) with the given height.
int Px(float x) { return static_cast<int>(x + 400.0f); }
int Py(float y, float centreY, int height) { return static_cast<int>(centreY + height / 2.0f - y); }

Canvas MenuTop() {
    Canvas c(1024, 1024, kClear);
    Sky(c, 0, 600);
    // the band behind the seven entry labels (x -256..136, their letters from y 272 down to 177 at most): from
    // y 284, so its frame stands clear above the first letters, to y 167, clear below the longest label and
    // above the member panels' boxes (from y 163 down), which are drawn over it
    Box(c, Px(-262), Py(284, 0, 600), 404, 118, kPaperDark);
    // the money, VP and play-time box. The numbers end at x 277 and stand on y 225 (money) and 205 (VP), digits
    // of scale 12 about 16 high; the play time's letters stand on y 180, the label of each row beside it
    Box(c, Px(140), Py(250, 0, 600), 250, 90);
    Label(c, Px(148), Py(243, 0, 600), "所持金", 16);
    Label(c, Px(288), Py(243, 0, 600), "円", 16);
    Label(c, Px(148), Py(223, 0, 600), "VP", 16);
    return c;
}

// Upper half: the equipment page (drawn centred at (0, -50)); lower half: the status page (centred at 0, 0).
// Numbers stand on their points: digits of scale 12 reach about 17 above, so each label sits beside the ink of
// its number, not under its point.
Canvas MenuStatus() {
    Canvas c(1024, 1024, kClear);
    const auto ey = [](float y) { return Py(y, -50.0f, 512); };
    // Drawn centred at y -50, the picture's last rows lie below the screen (y -300 is row 506): the page ends at
    // y -292, its frame whole on the screen.
    Box(c, 4, 4, 792, ey(-292) - 4);
    // spell card, weapon, accessories; the heading at the box's right, clear of the member's figure at (-260, 100)
    Box(c, Px(-300), ey(132), 280, ey(-36) - ey(132), kPaperDark);
    const char* const heading = "スペルカード・武器・アクセサリ";
    Label(c, Px(-28) - GlyphTextWidth(heading, 13), ey(127), heading, 13);
    // attack, int, power, defence: numbers right-aligned at x -215 and -100 on y -65 and -88, the changes from
    // x -190 and -75
    Box(c, Px(-300), ey(-42), 280, ey(-107) - ey(-42), kPaperDark);
    Label(c, Px(-295), ey(-49), "攻撃", 14);
    Label(c, Px(-165), ey(-49), "知力", 14);
    Label(c, Px(-295), ey(-72), "パワー", 14);
    Label(c, Px(-165), ey(-72), "防御", 14);
    Box(c, Px(30), ey(205), 300, ey(-135) - ey(205), kPaperDark);  // candidates
    Box(c, Px(-300), ey(-158), 600, 80, kPaperDark);  // description: lines standing on y -180, -200, -220
    Label(c, Px(-300), ey(-113), "ガード", 14);                       // beside the guard icons on y -120
    // The status page. The member's portrait stands at (200, -350), from beyond the screen's foot, as the
    // dialogue portraits stand at it: a page round it would end 44 above the screen's edge with the portrait
    // running on out of it. So the page leaves the right side open below its top band (down to y 150, over the
    // top menu's money and play time) and the portrait stands there over the shaded menu: the page reaches to
    // x 116 beside the name, the level and the bonus lines, steps back to x 88 round the attack .. defence box
    // below y -36 and to x 24 below y -82, clear of the portrait's shoulders, down to its foot at y -252.
    const int top = 512;
    const auto sy = [top](float y) { return top + Py(y, 0.0f, 512); };
    // Each part begins on the frame's rows of the one above it; where they meet, the frames are painted over so
    // that the page is one sheet.
    const struct {
        float right, foot;
    } parts[] = {{396.0f, 150.0f}, {116.0f, -36.0f}, {88.0f, -82.0f}, {24.0f, -252.0f}};
    int from = top + 4;
    for (size_t i = 0; i < sizeof(parts) / sizeof(parts[0]); ++i) {
        const int right = i == 0 ? 796 : Px(parts[i].right);
        Box(c, 4, from, right - 4, sy(parts[i].foot) - from);
        if (i > 0) c.FillRect(7, from, right - 3 - 7, 3, kPaper);
        from = sy(parts[i].foot) - 3;
    }
    // name (standing on y 130, 20 high), level, HP and lives (on y 35)
    Box(c, Px(-160), sy(156), 240, sy(28) - sy(156), kPaperDark);
    Label(c, Px(-157), sy(96), "Lv", 13);
    Label(c, Px(-157), sy(71), "HP", 13);
    c.Text(Px(-62), sy(72), "/", kInk, 2);
    Box(c, Px(-230), sy(22), 220, sy(-110) - sy(22), kPaperDark);  // weapon (on y 5) and accessories
    // attack, int, power, defence: numbers right-aligned at x 65 standing on y 0, -23, -46 and -69
    Box(c, Px(0), sy(22), 80, sy(-78) - sy(22), kPaperDark);
    Label(c, Px(4), sy(16), "攻撃", 14);
    Label(c, Px(4), sy(-7), "知力", 14);
    Label(c, Px(4), sy(-30), "パワー", 14);
    Label(c, Px(4), sy(-53), "防御", 14);
    return c;
}

// The formation backdrop: 800 x 512 drawn centred at (0, -50).
Canvas RegularStatus() {
    Canvas c(1024, 512, kClear);
    const auto fy = [](float y) { return Py(y, -50.0f, 512); };
    Box(c, 4, 4, 792, fy(-292) - 4);  // whole on the screen, as the equipment page
    // The four slots: the figures stand at y -160 to -10 and reach some 105 above their places, below the
    // action labels (from y 147 down to 121).
    Box(c, Px(-290), fy(118), 330, fy(-220) - fy(118), kPaperDark);
    // The reserve, its caption above the names (rows of 28-high text from (110, 50) down, 20 apart).
    Box(c, Px(90), fy(104), 220, fy(-150) - fy(104), kPaperDark);
    Label(c, Px(100), fy(100), "控え", 16);
    return c;
}

// One vertical label of 32 x 128 per entry, written downwards from 2 below its top (drawn at y 274), 19 apart:
// the longest, five characters, ends 97 pixels down (y 177), so every label keeps clear of the band's frame
// above and below it.
Canvas MenuList() {
    static const char* const kEntries[] = {"アイテム", "装備", "ステータス", "隊列", "セーブ", "ロード", "オプション", "セーブ"};
    Canvas c(256, 128, kClear);
    for (int i = 0; i < 8; ++i) {
        GlyphInk ink;
        ink.color = i == 7 ? 0xFF9A9A9Au : kInk;
        ink.bold = true;
        DrawGlyphTextVertical(c, 32 * i + 16, 2, kEntries[i], 18, 19, ink);
    }
    return c;
}

// Rows of 32 of a 256-wide sheet: 0..2 the status tabs, 4 and 5 the formation's actions. The labels stand at
// the sheet's left, 120 wide: the screens place them 130 or 150 apart, each just right of its cursor.
Canvas StatusList() {
    static const char* const kRows[] = {"次のメンバー", "装備", "攻撃順", "", "入れ替え", "外す"};
    Canvas c(256, 256, kClear);
    for (int i = 0; i < 6; ++i) {
        if (!*kRows[i]) continue;
        c.FillRect(4, 32 * i + 3, 120, 26, kBand);
        c.FrameRect(4, 32 * i + 3, 120, 26, 2, kFrame);
        LabelCentered(c, 64, 32 * i + 6, kRows[i], 18);
    }
    return c;
}

// The member panel: 512 x 256 centred on the anchor; it paints 360 x 200 so that neighbours do not overlap.
Canvas MenuTopStatus() {
    Canvas c(512, 256, kClear);
    Box(c, 2, 10, 360, 205);
    const auto px = [](float dx) { return static_cast<int>(256.0f + dx); };
    const auto py = [](float dy) { return static_cast<int>(128.0f - dy); };
    Label(c, px(-150), py(100), "Lv", 16);
    Label(c, px(-150), py(65), "HP", 16);
    c.Text(px(-52), py(65), "/", kInk, 2);
    Label(c, px(-160), py(10), "パワー", 16);
    Label(c, px(-160), py(-22), "次のLvまで", 16);
    return c;
}

// Vertical name plates, 64 x 256 each, in the column order CHARA_ID 1, 2, 5, 4, 7, 6, 3, 8, with the names the
// game's texts use. A plate is drawn centred 220 left of its panel's anchor and the member's figure 190 left of
// it, over the plate: the plate keeps to the panel's left edge (x -248 .. -222 from the anchor) and below the
// hands and what they hold (from 18 above the anchor down to 80 below it, inside the panel's box, which ends 84
// below), so that no figure covers a name.
Canvas PlayerName() {
    static const palvo::CHARA_ID kIds[] = {1, 2, 5, 4, 7, 6, 3, 8};
    static const uint32_t kColours[] = {0xFFE05050u, 0xFF5070E0u, 0xFFB060D0u, 0xFF40A060u,
                                        0xFFE09030u, 0xFFE070B0u, 0xFF40B0C0u, 0xFF808080u};
    constexpr int kLeft = 4, kWidth = 26, kTop = 128 - 18, kHeight = 98;
    constexpr int kStep = 22;
    Canvas c(512, 256, kClear);
    for (int i = 0; i < 8; ++i) {
        c.FillRect(64 * i + kLeft, kTop, kWidth, kHeight, kColours[i]);
        c.FrameRect(64 * i + kLeft, kTop, kWidth, kHeight, 2, 0xFFFFFFFFu);
        GlyphInk ink;
        ink.color = 0xFFFFFFFFu;
        ink.outline = 0xC0302418u;
        ink.bold = true;
        const std::string name = GetCharaPlan(kIds[i]).name;
        int letters = 0;  // UTF-8 lead bytes
        for (char ch : name) letters += (static_cast<uint8_t>(ch) & 0xC0) != 0x80;
        DrawGlyphTextVertical(c, 64 * i + kLeft + kWidth / 2, kTop + (kHeight - letters * kStep) / 2 + 1, name, 20,
                              kStep, ink);
    }
    return c;
}

// Left half: the panels' icons, 64 x 128 (attack type 1 in the first quarter, 0 in the second); right half:
// the 128 x 32 labels of attack type 0 and 1 in the first two quarter-rows.
Canvas AttackType() {
    Canvas c(256, 128, kClear);
    // shooter: a star
    c.FillCircle(32, 64, 22, 0xFF3060C0u);
    c.Line(20, 64, 44, 64, 4, 0xFFFFFFFFu);
    c.Line(32, 52, 32, 76, 4, 0xFFFFFFFFu);
    // attacker: a blade
    c.FillCircle(96, 64, 22, 0xFFC04030u);
    c.Line(84, 76, 108, 52, 5, 0xFFFFFFFFu);
    c.Line(88, 60, 100, 72, 3, 0xFFE0C060u);
    c.FillRect(130, 3, 124, 26, 0xF0F0C0B0u);
    LabelCentered(c, 192, 6, "近接タイプ", 18);
    c.FillRect(130, 35, 124, 26, 0xF0B0C8F0u);
    LabelCentered(c, 192, 38, "射撃タイプ", 18);
    return c;
}

// Six 128 x 32 labels stacked in eighths: the order of the attacks A, B and C.
Canvas AttackPattern() {
    static const char* const kOrders[] = {"A-B-C", "A-C-B", "B-A-C", "B-C-A", "C-A-B", "C-B-A"};
    Canvas c(128, 256, kClear);
    for (int i = 0; i < 6; ++i) {
        c.FillRect(2, 32 * i + 3, 124, 26, kBand);
        c.TextCentered(64, 32 * i + 9, kOrders[i], kInk, 2);
    }
    return c;
}

void Build(DataTree& tree) {
    kovolib::ArchiveWriter& game = tree.Archive("data/game.dat");
    const std::string ui = "game/interface/";
    game.Add(ui + "menu_top.bmp", Bmp32(MenuTop()));
    game.Add(ui + "menu_status.bmp", Bmp32(MenuStatus()));
    game.Add(ui + "regular_status.bmp", Bmp32(RegularStatus()));
    game.Add(ui + "menu_list.bmp", Bmp32(MenuList()));
    game.Add(ui + "status_list.bmp", Bmp32(StatusList()));
    game.Add(ui + "menu_top_status.bmp", Bmp32(MenuTopStatus()));
    game.Add(ui + "player_name.bmp", Bmp32(PlayerName()));
    game.Add(ui + "attack_type.bmp", Bmp32(AttackType()));
    game.Add(ui + "attack_pattern.bmp", Bmp32(AttackPattern()));
}

const ContentRegistrar registrar(48, "camp menu images", Build);

}  // namespace
}  // namespace datatool
