#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/SystemLog.h"
#include "engine/text/TextBox.h"
#include "platform/Cp932.h"
#include "platform/GlyphFont.h"
#include "tests/engine/text/FontTestSupport.h"

using kovolib::TextBox;
using platform::Cp932;

namespace {

// The message window's box: 28 characters (56 bytes) a line, 4 lines, reveal speed 40, no shadow.
class TextBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::GlyphFace::Instance().Open()) << "fonts-ipafont-gothic must be installed";
        box = new TextBox;
        box->Create(nullptr, 28, 4);
        box->SetSpeed(40);
        box->SetColor(0xFF000000, false);
    }
    void TearDown() override {
        box->Release();
        delete box;
    }

    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (int i = 0; i < box->UsedLines(); ++i) out.emplace_back(box->Line(i).Text());
        return out;
    }
    // Draws one frame and returns how many cells it drew.
    size_t Frame() {
        const size_t before = device.quads.size();
        box->Draw();
        return device.quads.size() - before;
    }

    fonttest::RecordingFontDevice device;
    TextBox* box = nullptr;
};

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

TEST_F(TextBoxTest, SplitsMessagesIntoLines) {
    const std::string kan = Cp932("漢");
    const std::string a56(56, 'a');
    struct Case {
        std::string message;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {a56, {a56}},
        {std::string(57, 'b'), {std::string(56, 'b'), "b"}},
        {std::string(120, 'c'), {std::string(56, 'c'), std::string(56, 'c'), std::string(8, 'c')}},
        {"abc\r\ndef", {"abc\r", "def"}},
        {"abc\r\n", {"abc\r"}},
        // A full line's CR is not shown: it stays off the next line instead of taking a line of its own.
        {a56 + "\r\nx", {a56, "x"}},
        // A double-byte character is never split between two lines.
        {std::string("A").append(Repeat(kan, 28)), {std::string("A").append(Repeat(kan, 27)), kan}},
        {Repeat(kan, 28), {Repeat(kan, 28)}},
        // The marker and its CR go; without a CR only the marker goes.
        {"ab$n\r\ncd", {"ab", "cd"}},
        {"ab$n", {"ab"}},
        {"$n", {""}},
        // A full line with its marker still fits its line.
        {a56 + "$n\r\nx", {a56, "x"}},
    };
    for (const Case& c : cases) {
        box->SetText(c.message);
        EXPECT_EQ(Lines(), c.lines) << c.message;
        for (int i = box->UsedLines(); i < box->LineCount(); ++i) EXPECT_STREQ(box->Line(i).Text(), "");
    }
    box->SetText("ab$n\r\ncd");
    EXPECT_EQ(box->PageBreaks(), 1u << 1);
    box->SetText("ab$n");
    EXPECT_EQ(box->PageBreaks(), 1u << 1);  // the end line waits once more
}

TEST_F(TextBoxTest, OverlongMessagesAreCut) {
    kovolib::SystemLog::Release();
    // Five lines in a box of four: three are filled and the fourth stays the end line.
    box->SetText("1\r\n2\r\n3\r\n4\r\n5");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1\r", "2\r", "3\r"}));
    EXPECT_STREQ(box->Line(3).Text(), "");
    EXPECT_NE(kovolib::SystemLog::Instance().Text().find("TextBox::SetText: message cut after 3 lines"),
              std::string::npos);

    // 300 bytes of double-byte characters: cut to 254, never half a character.
    box->SetText(Repeat(Cp932("あ"), 150));
    EXPECT_EQ(std::strlen(box->Text()), 254u);
    EXPECT_EQ(box->UsedLines(), 3);  // 56 + 56 + 56 bytes, the rest cut
    for (int i = 0; i < 3; ++i) EXPECT_EQ(box->Line(i).Text(), Repeat(Cp932("あ"), 28));
    box->SetText(std::string(300, 'x'));
    EXPECT_EQ(std::strlen(box->Text()), 255u);

    // A message ending in a lone lead byte is drawn without it.
    box->SetText("AB\x82");
    EXPECT_STREQ(box->Line(0).Record(0).Text(), "AB");
    EXPECT_STREQ(box->Line(0).Record(2).Text(), "\x82");
    box->SetShowAll();
    box->Draw();
    EXPECT_EQ(box->Line(0).Record(2).GetHalfWidth(), 0.0f);
    ASSERT_NE(box->Line(0).Record(2).GlyphBytes(), nullptr);
    for (int i = 0; i < 16 * 32; ++i) ASSERT_EQ(box->Line(0).Record(2).GlyphBytes()[i], 0);
}

TEST_F(TextBoxTest, CellsHoldWholeCharacters) {
    box->SetText("AB" + Cp932("漢字") + "C" + Cp932("か") + "DE");
    const auto& line = box->Line(0);
    const std::vector<std::pair<int, std::string>> cells = {
        {0, "AB"}, {2, Cp932("漢")}, {4, Cp932("字")}, {6, "C"}, {7, Cp932("か")}, {9, "DE"}};
    for (int k = 0; k < line.Capacity(); ++k) {
        std::string expected;
        for (const auto& c : cells)
            if (c.first == k) expected = c.second;
        EXPECT_EQ(line.Record(k).Text(), expected) << "record " << k;
    }

    // Only changed cells render again.
    box->SetShowAll();
    box->Draw();
    const int before = device.uploads;
    box->SetText("AB" + Cp932("漢字") + "C" + Cp932("き") + "DE");
    EXPECT_EQ(device.uploads, before + 1);
}

TEST_F(TextBoxTest, RevealsByBytesAndHoldsPageBreaksUntilChecked) {
    EXPECT_TRUE(box->IsFinished());  // nothing set yet
    box->SetText(Cp932("漢字") + "$n\r\n" + Cp932("かな"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{Cp932("漢字"), Cp932("かな")}));
    EXPECT_EQ(box->PageBreaks(), 1u << 1);

    // 56 bytes in 40 frames: 0, 1, 2 and 4 bytes at the first four draws; a double-byte character shows
    // whole as soon as its first byte is due.
    const size_t cells[] = {0, 1, 1, 2};
    for (size_t frame = 0; frame < 4; ++frame) {
        EXPECT_FALSE(box->CheckPageBreak());
        EXPECT_EQ(Frame(), cells[frame]) << frame;
    }
    EXPECT_TRUE(box->Line(0).IsDone());
    for (int frame = 0; frame < 10; ++frame) Frame();
    EXPECT_EQ(box->Line(1).FrameCounter(), 0);  // held back
    EXPECT_FALSE(box->IsFinished());

    EXPECT_TRUE(box->CheckPageBreak());
    EXPECT_FALSE(box->CheckPageBreak());
    EXPECT_EQ(box->PageBreaks(), 0u);
    EXPECT_EQ(Frame(), 2u);  // line 0 in full; line 1 starts with nothing
    EXPECT_EQ(Frame(), 3u);
    EXPECT_EQ(Frame(), 3u);
    EXPECT_FALSE(box->IsFinished());
    EXPECT_EQ(Frame(), 4u);  // line 1 done, and the empty end line with it
    EXPECT_TRUE(box->IsFinished());

    // The same message again does not restart the reveal.
    box->SetText(Cp932("漢字") + "$n\r\n" + Cp932("かな"));
    EXPECT_TRUE(box->IsFinished());
    EXPECT_EQ(box->PageBreaks(), 0u);
}

TEST_F(TextBoxTest, ShowAllDrawsEverythingAtOnceAndKeepsBreaks) {
    box->SetText(Cp932("一行目") + "$n\r\n" + Cp932("二行目") + "\r\n" + Cp932("三"));
    box->SetShowAll();
    EXPECT_EQ(Frame(), 8u);  // 3 + 3 + 1 characters and the CR cell of line 1, which has no ink
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(box->Line(i).IsDone()) << i;
    EXPECT_TRUE(box->IsFinished());
    EXPECT_EQ(box->PageBreaks(), 1u << 1);
    box->ClearShowAll();
    EXPECT_FALSE(box->ShowAll());
}

TEST_F(TextBoxTest, EmptyMessageIsFinishedAfterOneDraw) {
    box->SetText("first");
    box->SetText("");
    EXPECT_EQ(box->UsedLines(), 1);
    EXPECT_STREQ(box->Line(0).Text(), "");
    EXPECT_STREQ(box->Line(0).Record(0).Text(), "");
    EXPECT_FALSE(box->IsFinished());
    EXPECT_EQ(Frame(), 0u);
    EXPECT_TRUE(box->IsFinished());
}

TEST_F(TextBoxTest, SpeedChangesActAtOnce) {
    box->SetText(std::string(56, 'a'));
    Frame();
    Frame();
    EXPECT_EQ(box->Line(0).Revealed(), 1);  // 56 x 1 / 40
    box->SetSpeed(4);
    Frame();
    EXPECT_EQ(box->Line(0).Revealed(), 28);  // 56 x 2 / 4
    box->SetSpeed(0);  // no division by zero: everything shows
    Frame();
    EXPECT_TRUE(box->Line(0).IsDone());

    box->SetText(std::string(10, 'b'));  // reset while the speed is 0: whole text on the first draw
    EXPECT_EQ(Frame(), 5u);
    EXPECT_TRUE(box->IsFinished());
}

TEST_F(TextBoxTest, LaysOutCellsByHalfWidthsAndLinesByHalfHeights) {
    box->SetFont(2, 48);
    box->SetFont(4, 700);
    box->SetLineSpacing(5);
    box->SetText("AB" + Cp932("漢") + "\r\n" + Cp932("字"));
    box->SetPosition(kovolib::Vec2(-340, -195));
    box->Layout();
    const auto& line0 = box->Line(0);
    // "AB" is 2 x (24 + 1) pixels wide in bold at height 48, shown at half size.
    EXPECT_EQ(line0.Record(0).GetPosition(), kovolib::Vec2(-340, -195));
    EXPECT_EQ(line0.Record(2).GetPosition(), kovolib::Vec2(-340 + 25, -195));
    EXPECT_EQ(line0.Record(4).GetPosition(), kovolib::Vec2(-340 + 25 + 24.5f, -195));
    EXPECT_EQ(box->Line(1).Position(), kovolib::Vec2(-340, -195 - 29));  // 48 / 2 + 5
    EXPECT_EQ(box->Line(2).Position(), kovolib::Vec2(-340, -195 - 58));
}
