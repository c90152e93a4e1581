#include <gtest/gtest.h>

#include <vector>

#include "platform/Cp932.h"
#include "platform/GlyphFont.h"

using platform::GlyphFace;
using platform::GlyphStyle;

namespace {

// Ink count in columns [x0, x1) and rows [top0, top1) counted from the top of a bottom-up buffer.
int Ink(const std::vector<uint8_t>& px, int width, int height, int x0, int x1, int top0, int top1) {
    int n = 0;
    for (int top = top0; top < top1; ++top)
        for (int x = x0; x < x1; ++x) n += px[static_cast<size_t>(height - 1 - top) * width + x] != 0;
    return n;
}

std::vector<uint8_t> Render(const std::string& text, const GlyphStyle& style, int width, int height) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * height, 0);
    GlyphFace::Instance().Render(text, style, px.data(), width, height);
    return px;
}

}  // namespace

TEST(GlyphFace, MeasuresCellsOfTheSharedFace) {
    GlyphFace& face = GlyphFace::Instance();
    ASSERT_TRUE(face.Open()) << "the IPA Gothic font (fonts-ipafont-gothic) must be installed";
    EXPECT_FALSE(face.Path().empty());

    const GlyphStyle style;  // cell 32
    EXPECT_EQ(face.Measure(platform::Cp932("あ"), style), (platform::GlyphExtent{32, 32}));
    EXPECT_EQ(face.Measure("A", style), (platform::GlyphExtent{16, 32}));
    EXPECT_EQ(face.Measure(platform::Cp932("漢字とカナ"), style).width, 160);
    // Control characters take no room; a lead byte without its trail byte is dropped; an empty text keeps
    // the cell height.
    EXPECT_EQ(face.Measure("A\r\tB", style).width, 32);
    EXPECT_EQ(face.Measure("A\x82", style).width, 16);
    EXPECT_EQ(face.Measure("\x82\r", style).width, 0);
    EXPECT_EQ(face.Measure("", style), (platform::GlyphExtent{0, 32}));

    GlyphStyle big;
    big.height = 48;
    EXPECT_EQ(face.Measure(platform::Cp932("あ"), big), (platform::GlyphExtent{48, 48}));
    big.height = -40;  // an em height
    EXPECT_EQ(face.Measure(platform::Cp932("あ"), big), (platform::GlyphExtent{40, 40}));
    big.height = 32;
    big.width = 24;  // average (half-width) character width
    EXPECT_EQ(face.Measure("AB", big).width, 48);
    GlyphStyle bold;
    bold.weight = 700;
    EXPECT_EQ(face.Measure("AB", bold).width, 34);  // one pixel more per character
}

TEST(GlyphFace, DrawsFromTheTopLeftInBottomUpRowsAndCutsAtTheEdges) {
    const GlyphStyle style;
    // A 32-pixel cell in a 64-row buffer: ink only in the top 32 rows, which are the last rows in memory.
    const auto px = Render(platform::Cp932("あ"), style, 64, 64);
    EXPECT_GT(Ink(px, 64, 64, 0, 32, 0, 32), 50);
    EXPECT_EQ(Ink(px, 64, 64, 0, 64, 32, 64), 0);
    EXPECT_EQ(Ink(px, 64, 64, 32, 64, 0, 64), 0);
    for (uint8_t v : px) EXPECT_TRUE(v == 0 || v == 255);

    // Control characters and lone lead bytes draw nothing.
    const auto none = Render("\r\x82", style, 32, 32);
    EXPECT_EQ(Ink(none, 32, 32, 0, 32, 0, 32), 0);
    const auto tail = Render("A\x82", style, 32, 32);
    EXPECT_EQ(Ink(tail, 32, 32, 16, 32, 0, 32), 0);

    // A text far wider than its buffer is cut at the edge (the sanitizers watch the writes).
    const auto cut = Render(std::string(200, 'W'), style, 16, 16);
    EXPECT_GT(Ink(cut, 16, 16, 0, 16, 0, 16), 0);
    GlyphStyle huge;
    huge.height = 100000;  // clamped, and still cut by the buffer
    const auto big = Render(platform::Cp932("あ"), huge, 16, 16);
    EXPECT_EQ(big.size(), 256u);
}

TEST(GlyphFace, BoldThickensAndItalicLeansRight) {
    const GlyphStyle plain;
    GlyphStyle bold = plain;
    bold.weight = 700;
    GlyphStyle italic = plain;
    italic.italic = true;
    const std::string text = platform::Cp932("川");  // three upright strokes
    const auto p = Render(text, plain, 64, 32);
    const auto b = Render(text, bold, 64, 32);
    const auto i = Render(text, italic, 64, 32);
    EXPECT_GT(Ink(b, 64, 32, 0, 64, 0, 32), Ink(p, 64, 32, 0, 64, 0, 32) * 5 / 4);

    // The mean ink column of the top rows moves right against the bottom rows only when leaning.
    auto lean = [](const std::vector<uint8_t>& px) {
        auto meanX = [&](int top0, int top1) {
            double sum = 0, n = 0;
            for (int top = top0; top < top1; ++top)
                for (int x = 0; x < 64; ++x)
                    if (px[static_cast<size_t>(31 - top) * 64 + x]) sum += x, n += 1;
            return n > 0 ? sum / n : 0.0;
        };
        return meanX(4, 10) - meanX(20, 26);
    };
    EXPECT_GT(lean(i), lean(p) + 2.0);

    GlyphStyle underline = plain;
    underline.underline = true;
    const auto u = Render("  ", underline, 32, 32);  // blanks: only the line shows, below the baseline
    EXPECT_GT(Ink(u, 32, 32, 0, 32, 26, 32), 20);
    EXPECT_EQ(Ink(u, 32, 32, 0, 32, 0, 24), 0);
}

TEST(GlyphFace, MissingFontFileIsReportedOnceAndDrawsNothing) {
    GlyphFace::OverrideFontPath("/nonexistent/font.ttf");
    std::string error;
    EXPECT_FALSE(GlyphFace::Instance().Open(&error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
    error.clear();
    EXPECT_FALSE(GlyphFace::Instance().Open(&error));
    EXPECT_TRUE(error.empty());  // said once
    EXPECT_EQ(GlyphFace::Instance().Measure("A", GlyphStyle{}).width, 0);
    const auto px = Render("A", GlyphStyle{}, 16, 16);
    EXPECT_EQ(Ink(px, 16, 16, 0, 16, 0, 16), 0);

    GlyphFace::OverrideFontPath("");
    EXPECT_TRUE(GlyphFace::Instance().Open());
}

TEST(GlyphFace, DropLoneLeadBytesKeepsWholeCharacters) {
    EXPECT_EQ(platform::DropLoneLeadBytes("A\x82\xa0" "B"), "A\x82\xa0" "B");
    EXPECT_EQ(platform::DropLoneLeadBytes("A\x82"), "A");
    EXPECT_EQ(platform::DropLoneLeadBytes("\x82\r\n"), "\r\n");
    EXPECT_EQ(platform::DropLoneLeadBytes("\x82" "A"), "\x82" "A");  // 0x41 is a trail byte: a pair
    EXPECT_EQ(platform::DropLoneLeadBytes("\x82\x0a" "B"), "\x0a" "B");
}
