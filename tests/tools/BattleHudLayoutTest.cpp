// The battle's interface pictures against the places the game draws them at: every word a picture carries, laid
// through its quad into the interface space (origin at the screen's centre, y up), keeps clear of the numbers and
// texts the game writes over it, with the numbers' boxes worked out from where they stand, their scale and the
// ink of the digit sheets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/assets/ImageLoader.h"
#include "tests/tools/GeneratedArchives.h"
#include "tools/DrawKit.h"
#include "tools/content/BattleHudArt.h"
#include "tools/content/CharacterTable.h"

namespace {

using datatool::Canvas;
using datatool::InkBox;

// A rectangle of the interface space.
struct Rect {
    float left, bottom, right, top;
    bool Overlaps(const Rect& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
    bool Inside(const Rect& o) const {
        return left >= o.left && right <= o.right && bottom >= o.bottom && top <= o.top;
    }
};

std::string Show(const Rect& r) {
    char text[96];
    std::snprintf(text, sizeof(text), "(%.1f..%.1f, %.1f..%.1f)", r.left, r.right, r.bottom, r.top);
    return text;
}

class HudLayout : public toolstest::GeneratedArchives {
protected:
    // The picture's alpha, one value a pixel from the top-left corner (a 1 x 1 clear canvas when missing).
    static Canvas Alpha(const std::string& name) {
        kovolib::ImageLoader loader;
        const kovolib::ImagePtr image(loader.Load(name));
        if (!image || !image->pixels) return Canvas(1, 1, 0);
        Canvas alpha(image->width, image->height, 0);
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x)
                alpha.Set(x, y, image->pixels[(static_cast<size_t>(y) * image->width + x) * 4 + 3]);
        return alpha;
    }

    // A box of picture pixels laid on a quad of the picture's size w x h spanning the rectangle.
    static Rect OnQuad(const InkBox& box, int w, int h, const Rect& quad) {
        const float sx = (quad.right - quad.left) / static_cast<float>(w),
                    sy = (quad.top - quad.bottom) / static_cast<float>(h);
        return {quad.left + box.x * sx, quad.top - (box.y + box.h) * sy, quad.left + (box.x + box.w) * sx,
                quad.top - box.y * sy};
    }

    static Rect Word(const char* picture, const char* text, int w, int h, const Rect& quad) {
        return OnQuad(datatool::FindHudWord(picture, text).Box(), w, h, quad);
    }

    // The ink of every digit of a sheet within its 32-pixel cell.
    static InkBox DigitInk(const char* sheet) {
        const Canvas alpha = Alpha(std::string("data/game/interface/") + sheet + ".bmp");
        InkBox all;
        for (int d = 0; d < 10; ++d) {
            const InkBox cell{(d % 4) * 32, (d / 4) * 32, 32, 32};
            InkBox ink = datatool::InkBounds(alpha, 0, cell);
            if (ink.Empty()) continue;
            ink.x -= cell.x;
            ink.y -= cell.y;
            if (all.Empty()) {
                all = ink;
            } else {
                const int x1 = std::max(all.x + all.w, ink.x + ink.w), y1 = std::max(all.y + all.h, ink.y + ink.h);
                all.x = std::min(all.x, ink.x);
                all.y = std::min(all.y, ink.y);
                all.w = x1 - all.x;
                all.h = y1 - all.y;
            }
        }
        return all;
    }

    enum Align { kLeft, kRight, kCentre };
    // The ink of a number of n digits: each digit on a quad of twice the scale standing on its bottom centre,
    // 0.9 of the scale apart (0.8 centred: the centring shift of the plain styles).
    static Rect Number(float x, float y, float scale, int n, Align align, const char* sheet = "numberfont00") {
        const InkBox ink = DigitInk(sheet);
        const float step = 0.9f * scale, size = 2 * scale;
        float first = x;  // the centre of the leftmost digit
        if (align == kRight) first = x - static_cast<float>(n - 1) * step;
        if (align == kCentre) first = x - static_cast<float>(n - 1) * step + scale * static_cast<float>(n) * 0.8f / 2;
        const float last = first + static_cast<float>(n - 1) * step;
        const Rect cell{first - scale, y, last + scale, y + size};
        return {cell.left + ink.x * size / 32, y + size - (ink.y + ink.h) * size / 32,
                last - scale + (ink.x + ink.w) * size / 32, y + size - ink.y * size / 32};
    }
};

TEST_F(HudLayout, TheScoresWordKeepsClearOfItsEightDigitsOnTheScreen) {
    // score.bmp on a quad of 281.6 x 70.4 centred at (-260, 250); eight digits of scale 16 from (-318, 236).
    const Rect quad{-260 - 140.8f, 250 - 35.2f, -260 + 140.8f, 250 + 35.2f};
    const Rect word = Word("interface/score.bmp", "SCORE", 256, 64, quad);
    const Rect digits = Number(-318, 236, 16, 8, kLeft);
    EXPECT_FALSE(word.Overlaps(digits)) << Show(word) << " " << Show(digits);
    EXPECT_TRUE(word.Inside({-400, -300, 400, 300})) << Show(word);
    // The digits stand on the picture's plate, not on the see-through rest of it.
    const Canvas alpha = Alpha("data/game/interface/score.bmp");
    for (float x : {digits.left + 2, digits.right - 2}) {
        const int px = static_cast<int>((x - quad.left) / 1.1f),
                  py = static_cast<int>((quad.top - (digits.bottom + digits.top) / 2) / 1.1f);
        EXPECT_GE(alpha.Get(px, py), 0xC0u) << x;
    }
}

TEST_F(HudLayout, TheResultDialogsWordsKeepClearOfItsThreeNumbers) {
    const datatool::HudRect d = datatool::kResultDialogRect;
    const Rect dialog{d.left, d.bottom, d.right, d.top};
    // Right-aligned at x 68, scale 28, at y 160 (experience), 88 (bonus) and 33 (score); eight digits at most.
    const Rect numbers[] = {Number(68, 160, 28, 8, kRight), Number(68, 88, 28, 8, kRight),
                            Number(68, 33, 28, 8, kRight)};
    for (const Rect& n : numbers) EXPECT_TRUE(n.Inside(dialog)) << Show(n);
    EXPECT_FALSE(numbers[0].Overlaps(numbers[1]));
    EXPECT_FALSE(numbers[1].Overlaps(numbers[2]));
    for (const char* text : {"RESULT", "EXP", "BONUS", "SCORE"}) {
        const Rect word = Word("battle/bt_result_dialog.bmp", text, 512, 256, dialog);
        for (const Rect& n : numbers) EXPECT_FALSE(word.Overlaps(n)) << text << " " << Show(word) << " " << Show(n);
    }
    // Each word beside its own row.
    const char* rows[] = {"EXP", "BONUS", "SCORE"};
    for (int k = 0; k < 3; ++k) {
        const Rect word = Word("battle/bt_result_dialog.bmp", rows[k], 512, 256, dialog);
        EXPECT_GT(word.top, numbers[k].bottom) << rows[k];
        EXPECT_LT(word.bottom, numbers[k].top) << rows[k];
    }
    // Opaque all over, so nothing drawn before it shows through.
    const Canvas alpha = Alpha("data/game/battle/bt_result_dialog.bmp");
    for (int y = 20; y < 236; y += 12)
        for (int x = 20; x < 492; x += 12) ASSERT_EQ(alpha.Get(x, y), 0xFFu) << x << "," << y;
}

TEST_F(HudLayout, NoStatusPanelsWordsOrNamePlateCoverAnyPanelsNumbers) {
    std::vector<Rect> numbers, covers;
    const datatool::HudRect u = datatool::kUnderlayRect, p = datatool::kNamePlateRect;
    for (int slot = 0; slot < 4; ++slot) {
        const float x = 200.0f * static_cast<float>(slot) - 300, y = -230;
        // HP (scale 16), MaxHP (15) up to four digits, POWER x 100 (14) up to three, right-aligned 73 to the right.
        numbers.push_back(Number(x + 73, y, 16, 4, kRight, "numberfont00_2"));
        numbers.push_back(Number(x + 73, y - 28, 15, 4, kRight));
        numbers.push_back(Number(x + 73, y - 54, 14, 3, kRight));
        const Rect underlay{x + u.left, y + u.bottom, x + u.right, y + u.top};
        for (const char* text : {"HP", "MAX", "POW"})
            covers.push_back(Word("battle/bt_menu_sitajiki_00.bmp", text, 128, 64, underlay));
        // The name plate stands 60 to the left of the panel's point.
        covers.push_back({x - 60 + p.left, y + p.bottom, x - 60 + p.right, y + p.top});
    }
    for (const Rect& n : numbers) {
        EXPECT_TRUE(n.Inside({-400, -300, 400, 300})) << Show(n);
        for (const Rect& c : covers) EXPECT_FALSE(c.Overlaps(n)) << Show(c) << " covers " << Show(n);
    }
}

TEST_F(HudLayout, TheDamageTotalLeavesItsWordClearAndTheCaptionBoxTheAttackCounter) {
    // TotalDamage.bmp on 128 x 64 at (-13, 180); the total centred at (-20, 125), scale 30 while it grows.
    const Rect word = Word("interface/TotalDamage.bmp", "DAMAGE", 128, 64, {-13 - 64, 180 - 32, -13 + 64, 180 + 32});
    for (int digits = 1; digits <= 6; ++digits) {
        const Rect total = Number(-20, 125, 30, digits, kCentre, "numberfont01");
        EXPECT_FALSE(word.Overlaps(total)) << digits << " " << Show(word) << " " << Show(total);
    }
    // The caption's box (tile03.bmp on 512 x 64 at (70, 230)) and the attack counter's plate (160 x 160 at
    // (280, 210)).
    const Canvas box = Alpha("data/game/interface/tile03.bmp");
    const Canvas plate = Alpha("data/game/interface/attack_counter.bmp");
    const Rect caption =
        OnQuad(datatool::InkBounds(box, 0), box.width(), box.height(), {70 - 256, 230 - 32, 70 + 256, 230 + 32});
    const Rect counter = OnQuad(datatool::InkBounds(plate, 0), plate.width(), plate.height(), {200, 130, 360, 290});
    EXPECT_FALSE(caption.Overlaps(counter)) << Show(caption) << " " << Show(counter);
    // Room for the caption's text from x -170.
    EXPECT_GE(caption.right, 190.0f);
    // The box's quad samples across the sheet's wrap at its right end: the column there must be clear, or a thin
    // line stands out in the open right of the box.
    int wrapInk = 0;
    for (int y = 0; y < box.height(); ++y) wrapInk += box.Get(0, y) != 0 ? 1 : 0;
    EXPECT_EQ(wrapInk, 0);
}

TEST_F(HudLayout, TheItemListsRowsStandOnItsOpaqueBodyClearOfThePointerAndTheDescription) {
    // The panel: the sheet's upper half on a 1024 x 512 quad at (110, -30).
    const Rect quad{110 - 512, -30 - 256, 110 + 512, -30 + 256};
    const auto onPanel = [&](const InkBox& box) { return OnQuad(box, 1024, 256, quad); };
    const Rect body = onPanel(datatool::kItemPanelBody), inset = onPanel(datatool::kItemDescriptionInset);
    const Canvas alpha = Alpha("data/game/interface/menu_item_seve.bmp");
    // Every pointer frame: its picture on 64 x 64 centred 16 left of the row's start and (5, 8) off it.
    std::vector<InkBox> pointers;
    for (int frame = 0; frame < 4; ++frame) {
        char name[64];
        std::snprintf(name, sizeof(name), "data/game/interface/cursor_02_%03d.bmp", frame);
        const Canvas pointer = Alpha(name);
        pointers.push_back(datatool::InkBounds(pointer, 0));
        ASSERT_FALSE(pointers.back().Empty()) << name;
    }
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 2; ++column) {
            // Rows from (-220, 180), 25 apart; the right column 250 further; texts 20 high, a name and its count
            // (180 further) filling 200 across.
            const float x = -220.0f + 250.0f * static_cast<float>(column), y = 180.0f - 25.0f * static_cast<float>(row);
            const Rect text{x, y, x + 200, y + 20};
            EXPECT_TRUE(text.Inside(body)) << row << "," << column << " " << Show(text);
            EXPECT_FALSE(text.Overlaps(inset)) << row << "," << column;
            // The sheet's upper half (its rows 0..511 of 1024) lies on the quad.
            const int px = static_cast<int>(x - quad.left) + 2,
                      py = static_cast<int>((quad.top - y - 10) * static_cast<float>(alpha.height()) / 1024.0f);
            EXPECT_GE(alpha.Get(px, py), 0xF0u) << "see-through under row " << row;
            for (const InkBox& ink : pointers) {
                const Rect pointer = OnQuad(ink, 64, 64, {x - 16 + 5 - 32, y + 8 - 32, x - 16 + 5 + 32, y + 8 + 32});
                EXPECT_LE(pointer.right, x) << "the pointer covers the first character of row " << row;
            }
        }
    for (int line = 0; line < 3; ++line) {
        const float y = -170.0f - 20.0f * static_cast<float>(line);
        EXPECT_TRUE(Rect({-230, y, 200, y + 18}).Inside(inset)) << line;
    }
}

}  // namespace
