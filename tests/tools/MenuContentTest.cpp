// The pictures of the title, the save list and the key configuration: present in the archives the screens load
// them from, of the sizes the screens cut them at, and with lettering that stands out from its ground.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/assets/ImageLoader.h"
#include "tests/tools/GeneratedContentTest.h"

namespace {

class MenuContent : public toolstest::GeneratedContentTest {
protected:
    MenuContent() : GeneratedContentTest({"data/title.dat", "data/game.dat"}) {}

    static int Luma(const uint8_t* p) { return (p[2] * 3 + p[1] * 6 + p[0]) / 10; }
    // Pixels of the rectangle whose brightness differs from the rectangle's first pixel by more than 96.
    static int Contrasting(const kovolib::ImageRecord* image, int x, int y, int w, int h) {
        const int ground = Luma(Pixel(image, x, y));
        int count = 0;
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx) count += std::abs(Luma(Pixel(image, xx, yy)) - ground) > 96;
        return count;
    }
};

TEST_F(MenuContent, EachPictureHasTheSizeItsScreenCutsItAt) {
    struct Sheet {
        const char* path;
        int width, height;
    } sheets[] = {
        {"data/title/logo.bmp", 800, 800},           // its upper three quarters fill the screen
        {"data/title/title.bmp", 1024, 1024},        // an 800 x 600 corner
        {"data/title/title_mess.bmp", 512, 256},     // eight labels of 256 x 64
        {"data/game/interface/menu_item_seve.bmp", 1024, 1024},  // the lower half is the frame
        {"data/game/interface/keyconfig.bmp", 1024, 512},
    };
    kovolib::ImageLoader loader;
    for (const Sheet& s : sheets) {
        const kovolib::ImagePtr image(loader.Load(s.path));
        ASSERT_TRUE(image && image->pixels) << s.path;
        EXPECT_EQ(image->width, s.width) << s.path;
        EXPECT_EQ(image->height, s.height) << s.path;
    }
}

TEST_F(MenuContent, EveryTitleLabelIsLetteredInBothForms) {
    kovolib::ImageLoader loader;
    const kovolib::ImagePtr labels(loader.Load("data/title/title_mess.bmp"));
    ASSERT_TRUE(labels && labels->pixels);
    for (int row = 0; row < 4; ++row)
        for (int half = 0; half < 2; ++half) {
            // The plate inside the label's cell, where its letters stand.
            const int letters = Contrasting(labels.get(), half * 256 + 12, row * 64 + 14, 232, 36);
            EXPECT_GT(letters, 150) << "row " << row << " half " << half;
        }
}

TEST_F(MenuContent, TheSaveListFrameIsOpaqueWhereTheRowsStandAndTheKeySheetIsLettered) {
    kovolib::ImageLoader loader;
    const kovolib::ImagePtr frame(loader.Load("data/game/interface/menu_item_seve.bmp"));
    ASSERT_TRUE(frame && frame->pixels);
    // Row 0's leader text at screen (-200, 110) lies at (202, 512 + 96) of the sheet drawn at (110, -50).
    EXPECT_EQ(Pixel(frame.get(), 202 + 20, 512 + 90)[3], 255);
    EXPECT_GT(Luma(Pixel(frame.get(), 202 + 20, 512 + 90)), 200) << "black text on a light row";
    EXPECT_EQ(Pixel(frame.get(), 10, 10)[3], 0) << "the upper half is not drawn";

    const kovolib::ImagePtr keys(loader.Load("data/game/interface/keyconfig.bmp"));
    ASSERT_TRUE(keys && keys->pixels);
    // The instructions in the lower left: screen (-325, -150) at (77, 406) of the sheet drawn at (110, 0).
    EXPECT_GT(Contrasting(keys.get(), 72, 404, 240, 60), 300);
    EXPECT_EQ(Pixel(keys.get(), 400, 300)[3], 255) << "opaque under the rows";
}

}  // namespace
