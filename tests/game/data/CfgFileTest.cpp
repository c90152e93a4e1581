// The character file (.cfg): fixed lines, portraits and faces, texts cut to their fields, and the file read
// through the parser from the archives.
#include <gtest/gtest.h>

#include <string>

#include "game/data/CfgFile.h"
#include "game/data/CharaDataParser.h"
#include "tests/game/data/DataTestSupport.h"

using namespace palvo;

namespace {

const std::string kFixed =
    "name\r\nstat.pst\r\nfield.pdat\r\nbattle.bdat\r\nplate.bmp\r\n12\r\npal.bmp\r\n";

}  // namespace

// The return value and the filled fields are checked apart: six lines give false because the
// palette line is absent, yet variant is already 6.
TEST(CfgText, FixedLinesAreRequiredAndTheRestMayEndAnywhere) {
    struct Case {
        const char* what;
        std::string text;
        bool ok;
        const char* portrait0;
        int32_t variant;
    };
    // Taking two characters off kFixed removes only the last CR LF, so the seventh line counts
    // without its end while portrait 0, in the same position, does not.
    const Case cases[] = {
        {"seven lines", kFixed, true, "", 12},
        {"the seventh line without its end", kFixed.substr(0, kFixed.size() - 2), true, "", 12},
        {"six lines", "a\r\nb\r\nc\r\nd\r\ne\r\n6\r\n", false, "", 6},
        {"empty", "", false, "", 0},
        {"portrait 0 without a line end is not read", kFixed + "body0.bmp", true, "", 12},
        {"portrait 0", kFixed + "body0.bmp\r\n", true, "body0.bmp", 12},
        {"LF-only line ends lose no character", "n\ns\nf\nb\np\n3\nq\nbody0.bmp\n", true, "body0.bmp", 3},
    };
    // A new entry for each case, because fields the text does not reach keep their old values and
    // would carry over from the case before.
    for (const Case& c : cases) {
        CharaFileEntry e;
        EXPECT_EQ(ParseCfgText(c.text, &e), c.ok) << c.what;
        EXPECT_EQ(e.portraitImages[0], c.portrait0) << c.what;
        EXPECT_EQ(e.variant, c.variant) << c.what;
    }
    CharaFileEntry e;
    ASSERT_TRUE(ParseCfgText(kFixed, &e));
    EXPECT_EQ(e.scriptName, "name");
    EXPECT_EQ(e.statFile, "stat.pst");
    EXPECT_EQ(e.fieldMotionFile, "field.pdat");
    EXPECT_EQ(e.battleMotionFile, "battle.bdat");
    EXPECT_EQ(e.namePlateImage, "plate.bmp");
    EXPECT_EQ(e.paletteImage, "pal.bmp");
}

// Each face group starts at a multiple of twelve: normal 0, battle 12, SP00 24, SP01 36. A header
// closes the group before it early, so f0 and f1 fill 0 and 1, slot 2 stays empty and g0 goes to
// 12. SP00 is followed at once by SP01, which leaves 24 empty and puts s0 at 36.
TEST(CfgText, PortraitsFacesAndTheirHeaders) {
    // Portrait 0 only, "NORMAL_FACE:" on line 10: no portraits 1..5, the faces begin on line 11.
    CharaFileEntry e;
    e.portraitImages[2] = "kept";  // fields the text does not reach keep their values
    ASSERT_TRUE(ParseCfgText(kFixed + "b0.bmp\r\nunread\r\nNORMAL_FACE:\r\nf0.bmp\r\nf1.bmp\r\nBATTLE_FACE:\r\n"
                                      "g0.bmp\r\nSP00_FACE:\r\nSP01_FACE:\r\ns0.bmp\r\n",
                             &e));
    EXPECT_EQ(e.portraitImages[1], "");
    EXPECT_EQ(e.portraitImages[2], "kept");
    EXPECT_EQ(e.faceImages[0], "f0.bmp");
    EXPECT_EQ(e.faceImages[1], "f1.bmp");
    EXPECT_EQ(e.faceImages[2], "");
    EXPECT_EQ(e.faceImages[12], "g0.bmp");
    EXPECT_EQ(e.faceImages[24], "");
    EXPECT_EQ(e.faceImages[36], "s0.bmp");

    // An offset line "120,-40"; after five portraits the next line is passed over whatever it holds; a group of
    // twelve faces passes over the line after them without comparing it.
    std::string text = kFixed + "b0.bmp\r\nx\r\nb1.bmp\r\n120,-40\r\n";
    for (int i = 2; i <= 5; ++i) text += "b" + std::to_string(i) + ".bmp\r\n0.5,7\r\n";
    text += "ANYTHING\r\n";
    // Twelve names fill slots 0 to 11, so this group ends by its count and not by a header;
    // battle0.bmp must then land on slot 12.
    for (int i = 0; i < 12; ++i) text += "n" + std::to_string(i) + ".bmp\r\n";
    text += "NOT_A_HEADER\r\nbattle0.bmp\r\n";
    // A second entry, so nothing left from the first text can satisfy the checks below.
    CharaFileEntry f;
    ASSERT_TRUE(ParseCfgText(text, &f));
    EXPECT_EQ(f.portraitImages[1], "b1.bmp");
    EXPECT_FLOAT_EQ(f.portraitOffsets[1].x, 120.0f);
    EXPECT_FLOAT_EQ(f.portraitOffsets[1].y, -40.0f);
    EXPECT_EQ(f.portraitImages[5], "b5.bmp");
    EXPECT_FLOAT_EQ(f.portraitOffsets[5].x, 0.5f);
    EXPECT_EQ(f.faceImages[0], "n0.bmp");
    EXPECT_EQ(f.faceImages[11], "n11.bmp");
    EXPECT_EQ(f.faceImages[12], "battle0.bmp");
}

TEST(CfgText, LongLinesAreCutToTheirFieldsAndTheWriterReadsBack) {
    // Both strings are longer than their fields. An overlong line is no error: the parse returns
    // true and goes on with the next line.
    const std::string longName(100, 'n'), longPath(400, 'p');
    CharaFileEntry e;
    ASSERT_TRUE(ParseCfgText(longName + "\r\n" + longPath + "\r\nf\r\nb\r\np\r\n1\r\nq\r\n", &e));
    EXPECT_EQ(e.scriptName.size(), kScriptNameMax);
    EXPECT_EQ(e.statFile.size(), kCharaPathMax);
    // A cut never splits a two-byte character: 62 bytes of 'a' and a two-byte character keep only the 'a's.
    CharaFileEntry sjis;
    // In Shift-JIS the second byte of a pair may be an ASCII code, here 0x41, so the last byte
    // alone does not tell whether a cut falls inside a character.
    ASSERT_TRUE(ParseCfgText(std::string(62, 'a') + "\x83\x41" + "\r\ns\r\nf\r\nb\r\np\r\n1\r\nq\r\n", &sjis));
    EXPECT_EQ(sjis.scriptName, std::string(62, 'a'));

    CharaFileEntry full;
    full.scriptName = "\x83\x49\x83\x8b";
    full.statFile = "s.pst";
    full.variant = -3;
    full.paletteImage = "pal.bmp";
    full.portraitImages[0] = "b0.bmp";
    for (int i = 1; i <= 5; ++i) {
        full.portraitImages[i] = "b" + std::to_string(i) + ".bmp";
        // Multiples of 1.5 and 2.25 are exact in binary and short in decimal, so the offsets can
        // be compared for equality after the trip through text.
        full.portraitOffsets[i] = kovolib::Vec2(1.5f * i, -2.25f * i);
    }
    // Only every fifth face is set, which leaves gaps inside the groups. A writer that dropped
    // blank faces would bring face5.bmp back in slot 1.
    for (int i = 0; i < kFaceCount; i += 5) full.faceImages[i] = "face" + std::to_string(i) + ".bmp";
    CharaFileEntry back;
    ASSERT_TRUE(ParseCfgText(WriteCfgText(full), &back));
    EXPECT_EQ(back.scriptName, full.scriptName);
    EXPECT_EQ(back.variant, -3);
    for (int i = 0; i < kPortraitCount; ++i) {
        EXPECT_EQ(back.portraitImages[i], full.portraitImages[i]);
        EXPECT_EQ(back.portraitOffsets[i], full.portraitOffsets[i]);
    }
    for (int i = 0; i < kFaceCount; ++i) EXPECT_EQ(back.faceImages[i], full.faceImages[i]) << i;
}

using CfgParser = datatest::RecordsTest;

// ParseCfg takes the path and the table index to fill. The file that loads into 5 is refused for
// 41, so that false comes from the index and not from the text.
TEST_F(CfgParser, ParseCfgFillsTheTableEntryAndReportsAMissingFile) {
    // The length 12 is given because a string built from the bare literal would stop at the zero
    // byte and lose "rest": five letters, CR LF, the zero and four letters.
    Mount({{"data/character/a/a.cfg", datatest::ToBytes(kFixed + "b0.bmp\r\n")},
           {"data/character/short.cfg", datatest::ToBytes("only\r\ntwo\r\n")},
           {"data/character/zero.cfg", datatest::ToBytes(std::string("zname\r\n\0rest", 12))}});
    CharaDataParser parser;
    EXPECT_TRUE(parser.ParseCfg("data/character/a/a.cfg", 5));
    EXPECT_EQ(CharaFileTable::Instance().Get(5).portraitImages[0], "b0.bmp");
    EXPECT_FALSE(parser.ParseCfg("data/character/a/a.cfg", 41));
    EXPECT_FALSE(parser.ParseCfg("data/character/none.cfg", 6));
    EXPECT_TRUE(errors_.Contains("Character File Read Error::data/character/none.cfg"));
    // The lines a short file holds are kept; a zero byte ends the text.
    EXPECT_FALSE(parser.ParseCfg("data/character/short.cfg", 7));
    EXPECT_EQ(CharaFileTable::Instance().Get(7).statFile, "two");
    // Only "zname" lies before the zero byte, so six of the fixed lines are absent and the parse
    // fails with the name already stored.
    EXPECT_FALSE(parser.ParseCfg("data/character/zero.cfg", 8));
    EXPECT_EQ(CharaFileTable::Instance().Get(8).scriptName, "zname");
    EXPECT_EQ(CharaFileTable::Instance().Get(8).statFile, "");
}
