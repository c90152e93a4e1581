#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "engine/text/FontData.h"
#include "engine/text/FontManager.h"
#include "platform/Cp932.h"
#include "platform/GlyphFont.h"
#include "tests/engine/text/FontTestSupport.h"

using kovolib::FontData;
using kovolib::FontManager;

namespace {

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        FontManager::Shutdown();
        ASSERT_TRUE(platform::GlyphFace::Instance().Open()) << "fonts-ipafont-gothic must be installed";
    }
    void TearDown() override { FontManager::Shutdown(); }

    // A FontData as its owners make one: constructed, then Init.
    struct Text {
        FontData data;
        Text() { data.Init(); }
        ~Text() { data.Release(); }
    };

    fonttest::RecordingFontDevice device;
};

// Ink of the glyph bytes in columns [x0, x1) and rows [top0, top1) counted from the top of the bitmap.
int Ink(const FontData& f, int x0, int x1, int top0, int top1) {
    int n = 0;
    for (int top = top0; top < top1; ++top)
        for (int x = x0; x < x1; ++x)
            n += f.GlyphBytes()[static_cast<size_t>(f.BitmapHeight() - 1 - top) * f.BitmapWidth() + x] != 0;
    return n;
}

}  // namespace

TEST(FontDataSizes, BitmapSidesArePowersOfTwoFrom16To2048) {
    const int32_t cases[][2] = {{0, 16}, {1, 16}, {16, 16}, {17, 32}, {48, 64}, {1024, 1024}, {1025, 2048},
                                {2048, 2048}, {3000, 2048}};
    for (const auto& c : cases) EXPECT_EQ(FontData::BitmapSizeFor(c[0]), c[1]) << c[0];
}

TEST_F(FontTest, KanjiAndKanaLineHasInkOnItsGlyphsOnly) {
    Text t;
    t.data.SetLogFont(2, 48);
    // Kanji, a full-width space, hiragana and katakana: six full-width cells of 48 pixels.
    t.data.SetText(platform::Cp932("日本　のカナ"));
    FontData& f = t.data;
    ASSERT_NE(f.GlyphBytes(), nullptr);
    EXPECT_EQ(f.Extent(), kovolib::Vec2(288, 48));
    EXPECT_EQ(f.BitmapWidth(), 512);
    EXPECT_EQ(f.BitmapHeight(), 64);
    EXPECT_FLOAT_EQ(f.UvExtent().x, 288.0f / 512.0f);
    EXPECT_FLOAT_EQ(f.UvExtent().y, 0.25f);
    EXPECT_FLOAT_EQ(f.GetHalfWidth(), 144.0f);
    EXPECT_FLOAT_EQ(f.GetHalfHeight(), 24.0f);

    for (int cell = 0; cell < 6; ++cell) {
        const int ink = Ink(f, cell * 48, cell * 48 + 48, 0, 48);
        if (cell == 2) EXPECT_EQ(ink, 0) << "the full-width space";
        else EXPECT_GT(ink, 150) << "cell " << cell;
    }
    EXPECT_EQ(Ink(f, 288, 512, 0, 64), 0);  // right of the text
    EXPECT_EQ(Ink(f, 0, 512, 48, 64), 0);   // below the cell: the first rows in memory

    // The upload is the bitmap as it stands, and the quad shows exactly the text's part of it.
    ASSERT_EQ(device.uploads, 1);
    const auto& up = device.live.at(f.Texture());
    EXPECT_EQ(up.width, 512);
    EXPECT_EQ(up.height, 64);
    EXPECT_EQ(0, std::memcmp(up.bytes.data(), f.GlyphBytes(), up.bytes.size()));
    const auto& v = f.Vertices();
    EXPECT_EQ(v[0].x, 0.0f);
    EXPECT_EQ(v[0].y, 0.0f);
    EXPECT_FLOAT_EQ(v[0].v, 0.25f);
    EXPECT_EQ(v[1].x, 288.0f);
    EXPECT_FLOAT_EQ(v[1].u, 0.5625f);
    EXPECT_EQ(v[2].y, 48.0f);
    EXPECT_EQ(v[2].u, 0.0f);
    EXPECT_EQ(v[3].v, 1.0f);
    for (const auto& vertex : v) EXPECT_EQ(vertex.colour, 0xFF000000u);

    std::vector<uint32_t> argb(up.bytes.size());
    kovolib::ExpandGlyphsToArgb(f.GlyphBytes(), 512, 64, argb.data());
    for (size_t i = 0; i < argb.size(); ++i)
        ASSERT_EQ(argb[i], f.GlyphBytes()[i] ? 0xFFFFFFFFu : 0x00FFFFFFu) << i;
}

TEST_F(FontTest, DrawIsAHalfScaleQuadWithAnOpaqueBlackShadow) {
    Text t;
    t.data.SetPosition(kovolib::Vec2(10, 20));
    t.data.SetColor(0x00FFFFFF, true);  // the alpha byte has no effect: the alpha comes from the texture
    t.data.Draw();
    EXPECT_TRUE(device.quads.empty());  // an empty text is never drawn, nor rendered
    EXPECT_EQ(device.uploads, 0);

    t.data.SetText("Ab");
    t.data.Draw();
    ASSERT_EQ(device.quads.size(), 2u);
    EXPECT_EQ(device.begins, 1);
    EXPECT_EQ(device.ends, 1);
    EXPECT_EQ(device.quadsOutsideText, 0);
    const auto& shadow = device.quads[0];
    const auto& text = device.quads[1];
    EXPECT_EQ(shadow.texture, t.data.Texture());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(shadow.vertices[i].colour, 0xFF000000u);
        EXPECT_EQ(text.vertices[i].colour, 0x00FFFFFFu);
    }
    EXPECT_EQ(shadow.world(0, 0), 0.5f);
    EXPECT_EQ(shadow.world(1, 1), 0.5f);
    EXPECT_EQ(shadow.world(2, 2), 1.0f);
    EXPECT_FLOAT_EQ(shadow.world(3, 0), 10.0f + 32 * 0.05f);  // 5 % of the font height right and down
    EXPECT_FLOAT_EQ(shadow.world(3, 1), 20.0f - 32 * 0.05f);
    EXPECT_EQ(text.world(3, 0), 10.0f);
    EXPECT_EQ(text.world(3, 1), 20.0f);
    EXPECT_EQ(t.data.Vertices()[0].colour, 0xFF000000u);  // the colour lives only for the draw

    t.data.SetColor(0xFF000000, false);
    t.data.Draw();
    EXPECT_EQ(device.quads.size(), 3u);
    EXPECT_EQ(device.uploads, 1);  // unchanged text: no render

    // A text that became empty is rendered once, then never drawn.
    t.data.SetText("");
    EXPECT_EQ(device.uploads, 2);
    t.data.Draw();
    EXPECT_EQ(device.quads.size(), 3u);
}

TEST_F(FontTest, RendersOncePerTextAndRebuildsOnceForAttributeChanges) {
    Text t;
    t.data.SetText("HP 100");
    t.data.SetText("HP 100");
    EXPECT_EQ(device.uploads, 1);
    t.data.SetText("HP 99");
    EXPECT_EQ(device.uploads, 2);
    EXPECT_EQ(device.releases, 1);  // the old texture went back
    EXPECT_EQ(device.live.size(), 1u);

    // Two attribute changes: nothing happens until the draw, which rebuilds and renders once.
    t.data.SetLogFont(2, 40);
    t.data.SetLogFont(4, 700);
    EXPECT_FALSE(t.data.IsFontApplied());
    EXPECT_EQ(device.uploads, 2);
    t.data.Draw();
    t.data.Draw();
    EXPECT_EQ(device.uploads, 3);
    EXPECT_TRUE(t.data.IsFontApplied());
    EXPECT_EQ(t.data.CurrentFont().height, 40);
    EXPECT_EQ(t.data.CurrentFont().weight, 700);
    EXPECT_EQ(t.data.Extent().y, 40.0f);
    EXPECT_EQ(t.data.Size(), 40);

    // The same text after an attribute change renders again.
    t.data.SetLogFont(5, 0x101);  // italic takes the low byte
    EXPECT_EQ(t.data.RequestedFont().italic, 1);
    t.data.SetText("HP 99");
    EXPECT_EQ(device.uploads, 4);

    // Escapement leaves the orientation; an unknown kind changes nothing but forces the check at the
    // next draw, which finds the fonts equal and renders nothing.
    t.data.SetLogFont(3, 900);
    EXPECT_EQ(t.data.RequestedFont().escapement, 900);
    EXPECT_EQ(t.data.RequestedFont().orientation, 0);
    t.data.Draw();
    EXPECT_EQ(device.uploads, 5);
    t.data.SetLogFont(9, 1);
    EXPECT_FALSE(t.data.IsFontApplied());
    t.data.Draw();
    EXPECT_TRUE(t.data.IsFontApplied());
    EXPECT_EQ(device.uploads, 5);

    // Reset goes back to the defaults and renders the text with them at once.
    t.data.Reset();
    EXPECT_EQ(device.uploads, 6);
    EXPECT_EQ(t.data.Color(), 0xFFFFFFFFu);
    EXPECT_EQ(t.data.CurrentFont().height, 32);
    EXPECT_EQ(t.data.CurrentFont().weight, 500);
}

TEST_F(FontTest, OverlongTextIsCutAt255BytesAnd2048Texels) {
    Text t;
    const std::string longText(300, 'W');
    t.data.SetText(longText);
    EXPECT_EQ(std::strlen(t.data.Text()), 255u);
    // 255 half-width characters of 16 pixels measure 4080: the bitmap stops at 2048 and so does the quad.
    EXPECT_EQ(t.data.BitmapWidth(), 2048);
    EXPECT_EQ(t.data.Extent().x, 2048.0f);
    EXPECT_EQ(t.data.UvExtent().x, 1.0f);
    EXPECT_EQ(t.data.Vertices()[1].u, 1.0f);
    EXPECT_EQ(t.data.GetHalfWidth(), 1024.0f);
    EXPECT_GT(Ink(t.data, 2000, 2048, 0, 32), 0);

    // The same 255 bytes again (the rest differs) are the same text.
    t.data.SetText(std::string(255, 'W') + "xyz");
    EXPECT_EQ(device.uploads, 1);
}

TEST_F(FontTest, MissingFaceIsReportedOnceAndNothingIsDrawn) {
    platform::GlyphFace::OverrideFontPath("/nonexistent/gothic.ttf");
    {
        kovolib::ErrorCapture errors;
        Text t;
        t.data.SetText("A");
        t.data.Draw();
        t.data.SetText("B");
        ASSERT_EQ(errors.reports().size(), 1u);
        EXPECT_EQ(errors.reports()[0].caption, "Error");
        EXPECT_EQ(errors.reports()[0].text.rfind("Error::MakeBMPFont ", 0), 0u);
        EXPECT_LT(errors.reports()[0].text.size(), 128u);
        EXPECT_EQ(device.uploads, 0);
        EXPECT_TRUE(device.quads.empty());
    }
    platform::GlyphFace::OverrideFontPath("");
}

TEST_F(FontTest, ManagerHandsOutSmallestFreeIdsPerScene) {
    FontManager& fm = FontManager::Instance();
    int window = 0;
    fm.Init(&window);
    EXPECT_EQ(fm.Create(), 1);
    EXPECT_EQ(fm.Create(), 2);
    EXPECT_EQ(fm.Create(), 3);
    EXPECT_EQ(fm.LastId(), 3);
    EXPECT_EQ(fm.Find(2)->Window(), &window);
    EXPECT_EQ(fm.Find(2)->Color(), 0xFFFFFFFFu);
    EXPECT_TRUE(fm.Find(2)->Shadow());
    fm.Printf(1, "%s", "one");
    fm.Printf(2, "%d", 2);
    EXPECT_EQ(device.live.size(), 2u);

    fm.ReleaseAll();
    EXPECT_EQ(fm.Count(), 0u);
    EXPECT_EQ(fm.LastId(), 0);
    EXPECT_TRUE(device.live.empty());  // every texture went back
    fm.Init(nullptr);
    EXPECT_EQ(fm.Window(), &window);  // a null window keeps the stored one
    EXPECT_EQ(fm.Create(), 1);

    // A scene start that finds texts still held releases them instead of leaking them.
    fm.Printf(1, "left over");
    EXPECT_EQ(device.live.size(), 1u);
    fm.Init(nullptr);
    EXPECT_EQ(fm.Count(), 0u);
    EXPECT_TRUE(device.live.empty());
    EXPECT_EQ(fm.Create(), 1);
}

TEST_F(FontTest, ManagerPrintfFormatsCutsAndRendersOnlyChanges) {
    FontManager& fm = FontManager::Instance();
    fm.Init(nullptr);
    const kovolib::FONT_ID id = fm.Create();
    fm.SetFont(id, 2, 40);
    fm.SetColor(id, 0xFF000000, false);
    fm.SetPosition(id, kovolib::Vec2(-200, 160));
    EXPECT_EQ(fm.GetPosition(id), kovolib::Vec2(-200, 160));

    for (int frame = 0; frame < 5; ++frame) {
        fm.Printf(id, "%02d:%02d:%02d", 1, 2, 3);
        fm.Draw(id);
    }
    EXPECT_EQ(device.uploads, 1);
    EXPECT_EQ(device.quads.size(), 5u);
    EXPECT_STREQ(fm.Find(id)->Text(), "01:02:03");
    EXPECT_EQ(fm.Find(id)->Extent().y, 40.0f);

    // Data text with '%' goes in as an argument and stays as it is.
    fm.Printf(id, "%s", "100% %s Potion");
    EXPECT_STREQ(fm.Find(id)->Text(), "100% %s Potion");

    const std::string longText(300, 'x');
    fm.Printf(id, "%s", longText.c_str());
    EXPECT_EQ(std::string(fm.Find(id)->Text()), std::string(255, 'x'));

    kovolib::ErrorCapture errors;
    const char* volatile noFormat = nullptr;
    fm.Printf(id, noFormat);
    EXPECT_TRUE(errors.Contains("FontManager Error::String NULL"));
    EXPECT_STREQ(fm.Find(id)->Text(), "");
}

TEST_F(FontTest, ManagerReportsIdsItDoesNotHold) {
    FontManager& fm = FontManager::Instance();
    fm.Init(nullptr);
    const kovolib::FONT_ID id = fm.Create();
    fm.Printf(id, "old scene");
    fm.ReleaseAll();

    kovolib::ErrorCapture errors;
    const size_t drawn = device.quads.size();
    fm.Draw(id);
    fm.SetFont(id, 2, 40);
    fm.SetColor(id, 0, false);
    fm.SetPosition(id, kovolib::Vec2(1, 1));
    fm.Printf(id, "x");
    EXPECT_EQ(fm.GetPosition(id), kovolib::Vec2(0, 0));
    EXPECT_EQ(errors.Count("FontManager Error::Not Found FONT_ID"), 6u);
    EXPECT_EQ(errors.reports()[0].caption, "Error");
    EXPECT_EQ(device.quads.size(), drawn);
    EXPECT_EQ(fm.Count(), 0u);
}
