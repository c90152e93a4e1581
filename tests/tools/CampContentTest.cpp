// The camp menu's entry labels and the glyph lettering under them: labels written downwards that fit their
// cells, letters over a clear ground that keep their colour to the edge, and the long-vowel mark upright.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/assets/ImageLoader.h"
#include "tests/tools/GeneratedContentTest.h"
#include "tools/Canvas.h"
#include "tools/content/GlyphCanvas.h"

namespace {

class CampContent : public toolstest::GeneratedContentTest {
protected:
    CampContent() : GeneratedContentTest({"data/game.dat"}) {}

    // The formation backdrop, 800 x 512 drawn centred at (0, -50); At gives its pixel at a screen point (from
    // the centre, y up).
    void LoadFormationBackdrop() {
        backdrop_.reset(loader_.Load("data/game/interface/regular_status.bmp"));
        ASSERT_TRUE(backdrop_ && backdrop_->pixels);
    }
    const uint8_t* At(int x, int y) const { return Pixel(backdrop_.get(), x + 400, -50 + 256 - y); }

    kovolib::ImageLoader loader_;
    kovolib::ImagePtr backdrop_;
};

// The eight 32 x 128 labels: every one lettered, the five-character ones ("ステータス", "オプション") down to
// their last character inside the cell, and the grey save label grey to its letters' edges.
TEST_F(CampContent, EntryLabelsFitTheirCellsAndTheGreyOneHasNoDarkFringe) {
    kovolib::ImageLoader loader;
    const kovolib::ImagePtr labels(loader.Load("data/game/interface/menu_list.bmp"));
    ASSERT_TRUE(labels && labels->pixels);
    ASSERT_EQ(labels->width, 256);
    ASSERT_EQ(labels->height, 128);
    for (int label = 0; label < 8; ++label) {
        int inked = 0, lowest = -1;
        for (int y = 0; y < 128; ++y)
            for (int x = 32 * label; x < 32 * label + 32; ++x)
                if (Pixel(labels.get(), x, y)[3] > 128) ++inked, lowest = y;
        EXPECT_GT(inked, 100) << label;
        if (label == 2 || label == 6) {
            EXPECT_GT(lowest, 85) << "five characters reach below where four end: " << label;
            EXPECT_LT(lowest, 127) << "and end inside it: " << label;
        }
    }
    for (int y = 0; y < 128; ++y)
        for (int x = 7 * 32; x < 8 * 32; ++x) {
            const uint8_t* p = Pixel(labels.get(), x, y);
            if (p[3] == 0) continue;
            EXPECT_NEAR(p[0], 0x9A, 2) << x << "," << y;
            EXPECT_NEAR(p[2], 0x9A, 2) << x << "," << y;
        }
}

// The formation backdrop (800 x 512 drawn centred at (0, -50)): the reserve's names stand in rows of 28-high
// text from (110, 50) down, 20 apart; the box is bare where they go, its caption above the first.
TEST_F(CampContent, TheReserveBoxIsBareWhereItsNamesStand) {
    ASSERT_NO_FATAL_FAILURE(LoadFormationBackdrop());
    const uint8_t* paper = At(110, 50 + 28);
    int marked = 0;
    for (int y = 50 + 28; y >= 50 - 20 * 9; --y)
        for (int x = 110; x < 300; ++x) {
            const uint8_t* p = At(x, y);
            marked += std::abs(p[0] - paper[0]) + std::abs(p[1] - paper[1]) + std::abs(p[2] - paper[2]) > 24;
        }
    EXPECT_EQ(marked, 0);
    int caption = 0;
    for (int y = 50 + 28 + 2; y < 50 + 28 + 30; ++y)
        for (int x = 100; x < 160; ++x) caption += At(x, y)[0] < 0x60;
    EXPECT_GT(caption, 20) << "the caption stands above the first row";
}

// The slots' box holds each of the four figures whole (places (-220, -80), (-120, -10), (-120, -160), (-20, -80),
// the frames some 105 high above them) and stays clear of the action labels at y 160.
TEST_F(CampContent, TheSlotsBoxHoldsTheFiguresWhole) {
    ASSERT_NO_FATAL_FAILURE(LoadFormationBackdrop());
    const uint8_t* box = At(-200, -100);
    const auto inBox = [&](int x, int y) {
        const uint8_t* p = At(x, y);
        return std::abs(p[0] - box[0]) + std::abs(p[1] - box[1]) + std::abs(p[2] - box[2]) <= 24;
    };
    const int places[4][2] = {{-220, -80}, {-120, -10}, {-120, -160}, {-20, -80}};
    for (const auto& at : places) {
        SCOPED_TRACE(at[1]);
        for (const int dx : {-30, 30}) {
            EXPECT_TRUE(inBox(at[0] + dx, at[1] - 10)) << "feet";
            EXPECT_TRUE(inBox(at[0] + dx, at[1] + 105)) << "head";
        }
    }
    EXPECT_FALSE(inBox(-120, 135)) << "the labels' row";
}

TEST(GlyphCanvas, TheLongVowelMarkStandsUprightInVerticalText) {
    datatool::Canvas canvas(40, 120, 0);
    datatool::GlyphInk ink;
    datatool::DrawGlyphTextVertical(canvas, 20, 0, "ーー", 24, 30, ink);
    int left = 40, right = -1, top = 120, bottom = -1;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 40; ++x)
            if ((canvas.Get(x, y) >> 24) > 128) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0);
    EXPECT_LT(right - left, 6) << "a thin upright stroke";
    EXPECT_GT(bottom - top, 30 + 15) << "two strokes, one under the other";
}

}  // namespace
