// The pictures of the world map, the skating mini-game and the ending: every name their classes load is in the
// archives and decodes in the size its quads expect; every place label shows whole on the map, the stage
// panel's labels keep clear of its numbers, the closing messages keep inside their strips and the last one to
// the half of its strip that stays on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/ArchiveManager.h"
#include "engine/assets/ImageLoader.h"
#include "game/atlas/MapPlaces.h"
#include "tests/support/GeneratedTree.h"
#include "tools/DataTree.h"

namespace {

class SideModeContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const datatool::DataTree& tree = testsupport::GeneratedTree();
        auto& archives = kovolib::ArchiveManager::Instance();
        archives.ReleaseAll();
        int slot = 0;
        for (const char* path : {"data/map.dat", "data/skate.dat", "data/ending.dat", "data/game.dat"}) {
            Bytes().push_back(tree.archives().at(path).Build());
            ASSERT_TRUE(archives.LoadFromMemory(path, slot++, Bytes().back().data(), Bytes().back().size())) << path;
        }
    }
    static void TearDownTestSuite() {
        kovolib::ArchiveManager::Instance().ReleaseAll();
        Bytes().clear();
    }
    static std::vector<std::vector<uint8_t>>& Bytes() {
        static std::vector<std::vector<uint8_t>> b;
        return b;
    }
    static kovolib::ImagePtr Load(const std::string& name) {
        kovolib::ImageLoader loader;
        return kovolib::ImagePtr(loader.Load(name));
    }
    static std::pair<int, int> Size(const std::string& name) {
        const kovolib::ImagePtr image = Load(name);
        if (!image || !image->pixels) return {0, 0};
        return {image->width, image->height};
    }
};

TEST_F(SideModeContent, EveryPictureIsThereInItsSize) {
    struct Case {
        std::string name;
        int width, height;
    };
    std::vector<Case> cases = {
        {"data/map/map001.bmp", 1024, 1024},          {"data/map/orlen.bmp", 32, 64},
        {"data/skate/title.bmp", 1024, 1024},         {"data/skate/rule.bmp", 1024, 1024},
        {"data/skate/bg.bmp", 1024, 1024},            {"data/skate/skate_ui.bmp", 256, 1024},
        {"data/skate/result.bmp", 512, 512},          {"data/skate/mess.bmp", 512, 512},
        {"data/skate/mini_nivva_000.bmp", 64, 64},    {"data/skate/mini_nivva_001.bmp", 64, 64},
        {"data/ending/staff.bmp", 512, 512},          {"data/ending/lastmessage.bmp", 512, 512},
    };
    for (int32_t place = 0; place < palvo::atlas::kPlaceCount; ++place)
        cases.push_back({palvo::atlas::GetMapPlace(place).sprite, 128, 32});
    for (const char* tile : {"mini_tile_000", "mini_wall_000", "mini_wall_001", "land", "mini_goal_000",
                             "mini_goal_001", "mini_crack_tile1_000", "mini_crack_tile2_000", "mini_crack_tile2_001",
                             "mini_snow_wall1_000", "mini_snow_wall2_000"})
        cases.push_back({std::string("data/skate/object/") + tile + ".bmp", 64, 64});
    for (const Case& c : cases) EXPECT_EQ(Size(c.name), std::make_pair(c.width, c.height)) << c.name;
}

TEST_F(SideModeContent, TheLastMessageKeepsToTheLeftHalfOfItsStrip) {
    const kovolib::ImagePtr image = Load("data/ending/lastmessage.bmp");
    ASSERT_TRUE(image && image->pixels);
    int left = 0, right = 0;
    for (int y = 384; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            if (image->pixels[(static_cast<size_t>(y) * 512 + x) * 4 + 3] != 0) ++(x < 256 ? left : right);
    EXPECT_GT(left, 0);
    EXPECT_EQ(right, 0);
}

// The map is drawn 1:1 with the camera kept within x -100..110 and y -85..145, so on the 800 x 600 screen
// the map shows x -500..510 and y -385..445 at most; each label is a 128 x 32 strip centred on its place.
TEST_F(SideModeContent, EveryPlaceLabelShowsWholeWhereTheCameraStops) {
    for (int32_t place = 0; place < palvo::atlas::kPlaceCount; ++place) {
        const palvo::atlas::MapPlace& p = palvo::atlas::GetMapPlace(place);
        const kovolib::ImagePtr image = Load(p.sprite);
        ASSERT_TRUE(image && image->pixels) << p.sprite;
        int inked = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 128; ++x) {
                if (image->pixels[(static_cast<size_t>(y) * 128 + x) * 4 + 3] == 0) continue;
                ++inked;
                const float mapX = p.position.x - 64 + x + 1, mapY = p.position.y + 16 - y - 1;
                EXPECT_TRUE(mapX >= -500 && mapX <= 510 && mapY >= -385 && mapY <= 445)
                    << p.sprite << " ink at " << x << "," << y << " is off screen";
                if (::testing::Test::HasFailure()) return;
            }
        EXPECT_GT(inked, 0) << p.sprite;
    }
}

// The three closing messages in the middle of the screen: no letter cut at a strip's side.
TEST_F(SideModeContent, TheClosingMessagesKeepInsideTheirStrips) {
    const kovolib::ImagePtr image = Load("data/ending/lastmessage.bmp");
    ASSERT_TRUE(image && image->pixels);
    for (int strip = 0; strip < 3; ++strip) {
        int inked = 0, nearSide = 0;
        for (int y = strip * 128; y < strip * 128 + 128; ++y)
            for (int x = 0; x < 512; ++x) {
                if (image->pixels[(static_cast<size_t>(y) * 512 + x) * 4 + 3] == 0) continue;
                ++inked;
                if (x < 8 || x >= 504) ++nearSide;
            }
        EXPECT_GT(inked, 0) << strip;
        EXPECT_EQ(nearSide, 0) << strip;
    }
}

// The stage panel (256 x 1024 at (355, -212), its top at the screen's top) with the step count at (300, 180)
// and the limit at (300, 90), size 32, right-aligned and standing on their bottoms: up to two digits, each a
// 64-unit square of a 32-pixel digit cell, and no label letters where their ink is.
TEST_F(SideModeContent, TheStagePanelLabelsKeepClearOfItsNumbers) {
    const kovolib::ImagePtr digits = Load("data/game/interface/numberfont00.bmp");
    const kovolib::ImagePtr panel = Load("data/skate/skate_ui.bmp");
    ASSERT_TRUE(digits && digits->pixels && panel && panel->pixels);
    // How far digit ink reaches either side of its cell's centre, in cell pixels.
    int left = 16, right = -16;
    for (int d = 0; d < 10; ++d)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const size_t at = (static_cast<size_t>((d / 4) * 32 + y) * digits->width + (d % 4) * 32 + x) * 4;
                if (digits->pixels[at + 3] == 0) continue;
                left = std::min(left, x - 16);
                right = std::max(right, x - 16 + 1);
            }
    ASSERT_LT(left, right);
    const int panelLeft = 400 + 355 - 128, panelTop = 300 - (-212) - 512;
    for (const float numberY : {180.0f, 90.0f}) {
        const int centre = 400 + 300 - panelLeft;  // the last digit's centre column
        const int x0 = centre - static_cast<int>(32 * 0.9f) + left * 2, x1 = centre + right * 2;
        const int bottom = static_cast<int>(300 - numberY) - panelTop;
        int crowded = 0;
        for (int y = bottom - 64; y < bottom; ++y)
            for (int x = std::max(0, x0 - 2); x < x1 + 2; ++x) {
                const size_t at = (static_cast<size_t>(y) * panel->width + x) * 4;
                // Letters are the dark ink; the panel's frame is the lighter blue.
                if (panel->pixels[at + 3] != 0 && panel->pixels[at + 2] < 0x30 && panel->pixels[at + 1] < 0x30) ++crowded;
            }
        EXPECT_EQ(crowded, 0) << "number at y " << numberY;
    }
}

}  // namespace
