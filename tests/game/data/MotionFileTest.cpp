// Motion files: the section layout read character by character, the motion table a file fills, and the
// bounds that keep a damaged file inside its text and a table inside its size.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/RenderManager.h"
#include "game/data/CharaDataParser.h"
#include "game/data/MotionFile.h"
#include "tests/game/data/DataTestSupport.h"

using namespace palvo;

namespace {

// Written by hand in the shipped layout: [DAMAGE] stands before [IDLE]; the first frame of [DAMAGE] has two
// events. Before each the reader moves past the next line end: the first follows text after the event count,
// the second a line of its own.
const std::string kTwoSections =
    "; a battle file with two motions\r\n"
    "[DAMAGE]\r\n"
    "100,61, 2,\r\n"
    "data/character/t/dmg0.bmp,7,\r\n"
    "1.5,-2,\r\n"
    "50,30,\r\n"
    "4,\r\n"
    "2, anything up to here is passed over\r\n"
    "3,1,2,3,4,12,20.5,-8,\r\n"
    "#EVENT two\r\n"
    "1,0,0,0,0,6,0,0,\r\n"
    "1,\r\n"
    "10,0,90,55,\r\n"
    "1,\r\n"
    "-5,10,40,50,\r\n"
    "data/character/t/dmg1.bmp,9,\r\n"
    "0,0,\r\n"
    "0,0,\r\n"
    "8,\r\n"
    "0,\r\n"
    "0,\r\n"
    "0,\r\n"
    "[IDLE]\r\n"
    "64,32, 1,\r\n"
    "data/character/t/idle.bmp,10,\r\n"
    "0,0,\r\n"
    "32,16,\r\n"
    "0,\r\n"
    "0,\r\n"
    "0,\r\n"
    "0,\r\n"
    "[IDLE] a second occurrence is never read\r\n";

class MotionFiles : public datatest::RecordsTest {
protected:
    void TearDown() override {
        kovolib::RenderManager::Instance().ReleaseModels();
        datatest::RecordsTest::TearDown();
    }
};

}  // namespace

TEST(MotionText, SectionsAreFoundAnywhereAndReadExactly) {
    const MotionSection damage = ParseMotionSection(kTwoSections, "[DAMAGE]");
    ASSERT_TRUE(damage.found);
    EXPECT_FALSE(damage.truncated);
    EXPECT_EQ(damage.width, 100);
    EXPECT_EQ(damage.height, 61);
    ASSERT_EQ(damage.frames.size(), 2u);
    const MotionFrameSource& f = damage.frames[0];
    EXPECT_EQ(f.image, "data/character/t/dmg0.bmp");
    EXPECT_EQ(f.duration, 7);
    EXPECT_FLOAT_EQ(f.offsetX, 1.5f);
    EXPECT_FLOAT_EQ(f.offsetY, -2.0f);
    EXPECT_FLOAT_EQ(f.centreX, 50.0f);
    EXPECT_EQ(f.kind, 4);
    ASSERT_EQ(f.events.size(), 2u);
    EXPECT_EQ(f.events[0].GetType(), 3);
    EXPECT_EQ(f.events[0].words[4], 4);
    EXPECT_EQ(f.events[0].words[5], 12);
    EXPECT_FLOAT_EQ(f.events[0].x, 20.5f);
    EXPECT_FLOAT_EQ(f.events[0].y, -8.0f);
    EXPECT_EQ(f.events[1].GetType(), 1);
    ASSERT_EQ(f.bodyRects.size(), 1u);
    EXPECT_FLOAT_EQ(f.bodyRects[0].y2, 55.0f);
    ASSERT_EQ(f.attackRects.size(), 1u);
    EXPECT_FLOAT_EQ(f.attackRects[0].x1, -5.0f);
    EXPECT_EQ(damage.frames[1].image, "data/character/t/dmg1.bmp");
    EXPECT_EQ(damage.frames[1].kind, 8);

    const MotionSection idle = ParseMotionSection(kTwoSections, "[IDLE]");
    ASSERT_EQ(idle.frames.size(), 1u);
    EXPECT_EQ(idle.frames[0].image, "data/character/t/idle.bmp");
    EXPECT_FALSE(ParseMotionSection(kTwoSections, "[DASH]").found);

    // The writer's text is read back the same.
    std::vector<MotionSection> sections = {damage, idle};
    const std::string written = WriteMotionText(sections);
    const MotionSection again = ParseMotionSection(written, "[DAMAGE]");
    ASSERT_EQ(again.frames.size(), 2u);
    EXPECT_EQ(again.frames[0].events.size(), 2u);
    EXPECT_EQ(again.frames[0].events[0].words[5], 12);
    EXPECT_FLOAT_EQ(again.frames[0].attackRects[0].y2, 50.0f);
    EXPECT_EQ(again.frames[1].image, damage.frames[1].image);
}

TEST(MotionText, DamagedTextsStayInsideTheirBounds) {
    const std::string head = "[IDLE]\r\n10,10, 1000000,\r\n";
    const std::string frame = "data/x.bmp,1,\r\n0,0,\r\n0,0,\r\n0,\r\n0,\r\n0,\r\n0,\r\n";
    struct Case {
        const char* what;
        std::string text;
        size_t frames;
    };
    const Case cases[] = {
        {"a count far above the frames present", head + frame + frame, 2},
        {"the text ends inside a frame", head + frame + frame.substr(0, 20), 1},
        {"no image name ends", head + "data/x.bm", 0},
        {"an event count with no events", "[IDLE]\r\n1,1, 1,\r\nx.bmp,1,\r\n0,0,\r\n0,0,\r\n0,\r\n99999,\r\n", 0},
        {"the size line cut", "[IDLE]\r\n10", 0},
        {"negative counts read as none", "[IDLE]\r\n1,1, -4,\r\n", 0},
    };
    for (const Case& c : cases) {
        const MotionSection s = ParseMotionSection(c.text, "[IDLE]");
        EXPECT_EQ(s.frames.size(), c.frames) << c.what;
    }
    EXPECT_TRUE(ParseMotionSection(head + frame, "[IDLE]").truncated);
    EXPECT_FALSE(ParseMotionSection("[IDLE]\r\n1,1, 0,\r\n", "[IDLE]").truncated);
}

TEST_F(MotionFiles, LoadFillsTheTableInLabelOrderWithRunningFirstFrames) {
    Mount({{"data/character/t/t.bdat", datatest::ToBytes(kTwoSections)}});
    MotionRecord table[kBattleMotionCount];
    MotionFrame* frames = nullptr;
    CharaDataParser parser;
    ASSERT_TRUE(parser.LoadMotionFile("data/character/t/t.bdat", table, kBattleMotionCount, &frames, nullptr, 0));
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(table[0].firstFrame, 0);
    EXPECT_EQ(table[0].frameCount, 1);
    EXPECT_FLOAT_EQ(table[0].halfWidth, 32.0f);
    for (int m = 1; m < 12; ++m) {
        EXPECT_EQ(table[m].frameCount, 0) << m;
        EXPECT_EQ(table[m].firstFrame, 1) << m;
        EXPECT_EQ(table[m].model, 0) << m;  // no section: no model
        EXPECT_FLOAT_EQ(table[m].halfWidth, 0.0f);
    }
    EXPECT_EQ(table[12].firstFrame, 1);
    EXPECT_EQ(table[12].frameCount, 2);
    // The integers are halved as floats.
    EXPECT_FLOAT_EQ(table[12].halfWidth, 50.0f);
    EXPECT_FLOAT_EQ(table[12].halfHeight, 30.5f);
    EXPECT_EQ(table[28].firstFrame, 3);
    EXPECT_NE(kovolib::RenderManager::Instance().GetModel(table[12].model), nullptr);
    EXPECT_NE(table[0].model, table[12].model);

    // Frames in label order: [IDLE] first although [DAMAGE] stands first in the file.
    EXPECT_EQ(frames[0].duration, 10);
    EXPECT_EQ(frames[1].duration, 7);
    EXPECT_EQ(frames[1].events.size(), 2u);
    EXPECT_EQ(frames[2].kind, 8);
    // No device here: every image fails, is reported with its motion's label and keeps -1.
    EXPECT_EQ(frames[1].image, kovolib::kFailedTexture);
    EXPECT_TRUE(errors_.Contains("Texture Read Error::data/character/t/dmg0.bmp"));
    EXPECT_EQ(errors_.Count("[DAMAGE]"), 2u);
    FreeMotionFrames(frames, table, kBattleMotionCount);
}

TEST_F(MotionFiles, ATableSmallerThanTheSetIsFilledOnlyAsFarAsItReaches) {
    // A battle file named as a field file: 29 labels, a table of 27, nothing written past it.
    Mount({{"data/character/t/t.bdat", datatest::ToBytes(kTwoSections)}});
    MotionRecord table[kBattleMotionCount];
    table[27].firstFrame = table[28].firstFrame = 777;
    MotionFrame* frames = nullptr;
    CharaDataParser parser;
    ASSERT_TRUE(parser.LoadMotionFile("data/character/t/t.bdat", table, kFieldMotionCount, &frames, nullptr, 0));
    EXPECT_EQ(table[12].frameCount, 2);
    EXPECT_EQ(table[27].firstFrame, 777);
    EXPECT_EQ(table[28].firstFrame, 777);
    EXPECT_NE(Log().find("the table holds 27 of the file's 29 motions"), std::string::npos);
    FreeMotionFrames(frames, table, kFieldMotionCount);
}

TEST_F(MotionFiles, MissingFilesAndUnknownEndingsLoadNothing) {
    Mount({{"data/character/t/t.txt", datatest::ToBytes(kTwoSections)},
           {"data/character/t/e.edat", datatest::ToBytes("no sections at all")}});
    MotionRecord table[kBattleMotionCount];
    MotionFrame* frames = reinterpret_cast<MotionFrame*>(&table);  // must come back null
    CharaDataParser parser;
    EXPECT_FALSE(parser.LoadMotionFile("data/character/t/none.bdat", table, kBattleMotionCount, &frames, nullptr, 0));
    EXPECT_EQ(frames, nullptr);
    EXPECT_TRUE(errors_.Contains("Motion File Read Error::data/character/t/none.bdat"));
    frames = reinterpret_cast<MotionFrame*>(&table);
    EXPECT_FALSE(parser.LoadMotionFile("data/character/t/t.txt", table, kBattleMotionCount, &frames, nullptr, 0));
    EXPECT_EQ(frames, nullptr);
    // A file with no section of its set gives motions without frames and no frame array.
    EXPECT_TRUE(parser.LoadMotionFile("data/character/t/e.edat", table, kEnemyMotionCount, &frames, nullptr, 0));
    EXPECT_EQ(frames, nullptr);
    EXPECT_EQ(table[18].frameCount, 0);
}
