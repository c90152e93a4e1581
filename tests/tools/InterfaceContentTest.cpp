// The widget pictures and the portraits the data tool writes: every name the widgets and the .cfg files'
// portrait tables give is there and decodes, in the sizes the quads expect, each face lands on its body's
// blank head, the dialogue box's rule keeps clear of the first line of text, the box stands on the screen
// framed all round, and the choice box keeps round its two options.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/ImageLoader.h"
#include "game/data/CharaDataParser.h"
#include "game/data/CharaFileTable.h"
#include "tools/content/CharacterTable.h"
#include "tools/content/Portraits.h"
#include "tests/tools/GeneratedArchives.h"

namespace {

class WidgetContent : public toolstest::GeneratedArchives {
protected:
    // Width and height of a picture, (0, 0) when it is missing or does not decode.
    static std::pair<int, int> Size(const std::string& name) {
        kovolib::ImageLoader loader;
        const kovolib::ImagePtr image(loader.Load(name));
        if (!image || !image->pixels) return {0, 0};
        return {image->width, image->height};
    }
    // Alpha of a pixel (x, y from the top-left corner).
    static int Alpha(const std::string& name, int x, int y) {
        kovolib::ImageLoader loader;
        const kovolib::ImagePtr image(loader.Load(name));
        if (!image || !image->pixels) return -1;
        return image->pixels[(static_cast<size_t>(y) * image->width + x) * 4 + 3];
    }
    // The panels' dark brown frame and rules, not their pale fill (a pixel's B, G, R, A bytes).
    static bool Dark(const uint8_t* p) { return p[3] > 0xC0 && p[2] < 0x80 && p[1] < 0x60; }
};

TEST_F(WidgetContent, EveryWidgetPictureIsThereInItsSize) {
    struct Case {
        const char* name;
        int width, height;
    } cases[] = {
        {"data/game/interface/mes_window_00.bmp", 512, 128}, {"data/game/interface/tile02.bmp", 256, 128},
        {"data/game/interface/tile03.bmp", 256, 32},         {"data/game/interface/tile04.bmp", 256, 64},
        {"data/game/interface/scroll_arrow.bmp", 128, 64},
    };
    for (const Case& c : cases) EXPECT_EQ(Size(c.name), std::make_pair(c.width, c.height)) << c.name;
    for (int frame = 0; frame < 4; ++frame) {
        char name[64];
        std::snprintf(name, sizeof(name), "data/game/interface/cursor_02_%03d.bmp", frame);
        EXPECT_EQ(Size(name), std::make_pair(64, 64)) << name;
    }
    for (const char* sheet : {"numberfont00", "numberfont01", "numberfont02", "numberfont00_1", "numberfont00_2",
                              "numberfont03_0", "numberfont03_1", "numberfont03_2", "numberfont04"}) {
        const std::string name = std::string("data/game/interface/") + sheet + ".bmp";
        EXPECT_EQ(Size(name), std::make_pair(128, 128)) << name;
        // Digits in the first ten cells only, and clear between them.
        EXPECT_GT(Alpha(name, 16, 16), 0) << name;
        EXPECT_EQ(Alpha(name, 2, 2), 0) << name;
        EXPECT_EQ(Alpha(name, 3 * 32 + 16, 2 * 32 + 16), 0) << name << ": cell 11 is empty";
    }
}

TEST_F(WidgetContent, EverySpeakersCfgNamesItsOwnBodiesAndFacesAndEachFaceLandsOnItsBodysHead) {
    // The .cfg files as the game reads them, through the parser, into the table the portraits load from.
    palvo::CharaFileTable& table = palvo::CharaFileTable::Instance();
    table.Reset();
    std::set<std::string> names;
    int speakers = 0;
    for (const datatool::CharaPlan& plan : datatool::CharaPlans()) {
        palvo::CharaDataParser parser;
        ASSERT_TRUE(parser.ParseCfg(palvo::GetCharaCfgPath(plan.id), plan.id)) << plan.id;
        const palvo::CharaFileEntry& entry = table.Get(plan.id);
        if (!datatool::HasPortraits(plan)) {
            for (const std::string& body : entry.portraitImages) EXPECT_EQ(body, "") << plan.id;
            for (const std::string& face : entry.faceImages) EXPECT_EQ(face, "") << plan.id;
            continue;
        }
        ++speakers;
        for (int b = 0; b < palvo::kPortraitCount; ++b) {
            const std::string& body = entry.portraitImages[b];
            EXPECT_TRUE(names.insert(body).second) << body << " is named twice";
            ASSERT_EQ(Size(body), std::make_pair(256, 256)) << plan.id << " body " << b << " " << body;
            if (b == 0) continue;
            // The face's middle, 64 units (32 pixels) above its bottom centre, falls on the body's head.
            const int x = 128 + static_cast<int>(entry.portraitOffsets[b].x / 2.0f);
            const int y = 256 - static_cast<int>(entry.portraitOffsets[b].y / 2.0f) - 32;
            EXPECT_EQ(Alpha(body, x, y), 255) << body;
        }
        for (int f = 0; f < palvo::kFaceCount; ++f) {
            const std::string& face = entry.faceImages[f];
            EXPECT_TRUE(names.insert(face).second) << face << " is named twice";
            ASSERT_EQ(Size(face), std::make_pair(64, 64)) << plan.id << " face " << f << " " << face;
            EXPECT_EQ(Alpha(face, 32, 40), 255) << face;
            EXPECT_EQ(Alpha(face, 63, 63), 0) << face;
        }
    }
    // The party, the bosses and the field characters.
    EXPECT_EQ(speakers, 26);
    table.Reset();
}

// Every speaker is told apart by its portrait, and every one of its 48 faces (four eye shapes by three mouths,
// in four sets) is a picture of its own: a face drawn the same for two codes, or a portrait that ignores whose
// it is, shows here.
TEST_F(WidgetContent, EverySpeakerHasItsOwnPortraitAndFortyEightDifferentFaces) {
    const auto pixels = [](const std::string& name) {
        kovolib::ImageLoader loader;
        const kovolib::ImagePtr image(loader.Load(name));
        if (!image || !image->pixels) return std::vector<uint8_t>();
        return std::vector<uint8_t>(image->pixels, image->pixels + static_cast<size_t>(image->width) * image->height * 4);
    };
    std::set<std::vector<uint8_t>> bodies;
    int speakers = 0;
    for (const datatool::CharaPlan& plan : datatool::CharaPlans()) {
        palvo::CharaFileEntry entry;
        if (!datatool::SetPortraitTables(plan, &entry)) continue;
        ++speakers;
        const std::vector<uint8_t> body = pixels(entry.portraitImages[0]);
        ASSERT_FALSE(body.empty()) << plan.id;
        EXPECT_TRUE(bodies.insert(body).second) << plan.id << ": body 0 is another speaker's";
        std::set<std::vector<uint8_t>> faces;
        for (int f = 0; f < palvo::kFaceCount; ++f) {
            const std::vector<uint8_t> face = pixels(entry.faceImages[f]);
            ASSERT_FALSE(face.empty()) << entry.faceImages[f];
            EXPECT_TRUE(faces.insert(face).second) << entry.faceImages[f] << " repeats an earlier face";
        }
    }
    EXPECT_EQ(speakers, 26);
}

// The choice box (tile04.bmp on a 512 x 128 quad at (70, 80)) with its options from x -150 at y 68 and 100, each
// line 18 high: the box holds both lines with room for eight 16-pixel characters and the pointer left of them,
// and is no wide empty panel round them. Its first row and column stay clear: the quad's far ends sample
// across the sheet's wrap.
TEST_F(WidgetContent, TheChoiceBoxKeepsRoundItsTwoOptions) {
    kovolib::ImageLoader loader;
    const kovolib::ImagePtr image(loader.Load("data/game/interface/tile04.bmp"));
    ASSERT_TRUE(image && image->pixels);
    int left = image->width, right = -1, top = image->height, bottom = -1, edge = 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            if (image->pixels[(static_cast<size_t>(y) * image->width + x) * 4 + 3] == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
            if (x == 0 || y == 0) ++edge;
        }
    ASSERT_GE(right, 0);
    EXPECT_EQ(edge, 0);
    const float sx = 512.0f / image->width, sy = 128.0f / image->height;
    const float boxLeft = 70 - 256 + left * sx, boxRight = 70 - 256 + right * sx;
    const float boxTop = 80 + 64 - top * sy, boxBottom = 80 + 64 - bottom * sy;
    EXPECT_LE(boxLeft, -150.0f - 30.0f);
    EXPECT_GE(boxRight, -150.0f + 8 * 16.0f + 8.0f);
    EXPECT_LE(boxRight, 100.0f);
    EXPECT_GE(boxTop, 100.0f + 18.0f + 8.0f);
    EXPECT_LE(boxBottom, 68.0f - 8.0f);
    EXPECT_GE(boxBottom, 16.0f + 16.0f);
}

// The dialogue box (mes_window_00.bmp on a 1024 x 256 quad at (130, -230)): the first line of text stands on
// y -195 and reaches about 22 up; no rule or mark of the box's frame colour runs through it inside the frame.
TEST_F(WidgetContent, TheDialogueBoxLeavesTheFirstLineOfTextClear) {
    kovolib::ImageLoader loader;
    const kovolib::ImagePtr image(loader.Load("data/game/interface/mes_window_00.bmp"));
    ASSERT_TRUE(image && image->pixels);
    const float sy = 256.0f / image->height;
    int crossing = 0;
    for (int y = 0; y < image->height; ++y) {
        const float top = -230 + 128 - y * sy, bottom = top - sy;
        if (bottom > -195.0f + 22.0f + 2.0f || top < -195.0f) continue;
        // Inside the frame: 8 columns in from the row's first and last pixels of the box.
        const uint8_t* row = &image->pixels[static_cast<size_t>(y) * image->width * 4];
        int last = image->width - 1;
        while (last > 0 && row[last * 4 + 3] == 0) --last;
        for (int x = 8; x < last - 8; ++x) {
            const uint8_t* p = &row[x * 4];
            if (Dark(p)) ++crossing;
        }
    }
    EXPECT_EQ(crossing, 0);
}

// The same quad spans x -382..642 and y -102..-358, past the screen's right (400) and bottom (-300) edges: the
// box stands wholly on the screen, with its frame on all four sides (a box cut off by the edges shows none on
// the right or below).
TEST_F(WidgetContent, TheDialogueBoxStandsOnTheScreenFramedAllRound) {
    kovolib::ImageLoader loader;
    const kovolib::ImagePtr image(loader.Load("data/game/interface/mes_window_00.bmp"));
    ASSERT_TRUE(image && image->pixels);
    const float sx = 1024.0f / image->width, sy = 256.0f / image->height;
    auto at = [&](int x, int y) { return &image->pixels[(static_cast<size_t>(y) * image->width + x) * 4]; };
    int offScreen = 0, right = -1, bottom = -1;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            if (at(x, y)[3] == 0) continue;
            if (-382.0f + (x + 1) * sx > 400.0f || -102.0f - (y + 1) * sy < -300.0f) ++offScreen;
            if (y == image->height / 4) right = x;
            if (x == image->width / 4) bottom = y;
        }
    EXPECT_EQ(offScreen, 0);
    ASSERT_GE(right, 0);
    ASSERT_GE(bottom, 0);
    EXPECT_TRUE(Dark(at(right, image->height / 4))) << "the box's right edge is its frame";
    EXPECT_TRUE(Dark(at(image->width / 4, bottom))) << "the box's bottom edge is its frame";
    EXPECT_TRUE(Dark(at(0, image->height / 4)) && Dark(at(image->width / 4, 0)));
    // Nor does the bottom frame come up into the text: the four lines follow each other every 29 down from the
    // first (y -195 and 22 up), so the fourth ends near y -282.
    int intoText = 0;
    for (int y = 0; y < image->height; ++y) {
        const float top = -102.0f - y * sy;
        if (Dark(at(image->width / 4, y)) && top > -282.0f - 2.0f && top - sy < -195.0f + 22.0f) ++intoText;
    }
    EXPECT_EQ(intoText, 0);
}

}  // namespace
