// Texts and the message text box drawn by the renderer on an offscreen device and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/ReportError.h"
#include "engine/render/RenderFontDevice.h"
#include "engine/text/FontManager.h"
#include "engine/text/TextBox.h"
#include "platform/Cp932.h"
#include "platform/GlyphFont.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace kovolib;
using platform::Cp932;

namespace {

// Screen pixels of a rectangle [x0, x1) x [y0, y1) (from the top-left corner, y down) that pass a test.
struct Ink {
    int count = 0;
    int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
};

bool IsWhite(uint32_t p) { return (p & 0x00FFFFFFu) == 0x00FFFFFFu; }
bool IsLit(uint32_t p) { return ((p >> 16) & 0xFF) >= 128; }      // light ink on black
bool IsDark(uint32_t p) { return ((p >> 16) & 0xFF) < 128; }      // dark ink on white
bool IsRed(uint32_t p) { return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100; }
bool IsBlack(uint32_t p) { return ((p >> 16) & 0xFF) < 80 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80; }

class FontRenderTest : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::GlyphFace::Instance().Open()) << "fonts-ipafont-gothic must be installed";
        Start({});
        FontManager::Instance().Init(nullptr);
    }
    void TearDown() override {
        if (box_) {
            box_->Release();
            delete box_;
        }
        RenderFixture::TearDown();
    }

    template <class Fn>
    void Frame(uint32_t clear, Fn draw) {
        device_.SetClearColor(clear);
        ASSERT_TRUE(renderer().BeginFrame());
        draw();
        renderer().EndFrame();
    }
    // Reads the rows [y0, y1) of the back buffer.
    void ReadRows(int y0, int y1) {
        top_ = y0;
        pixels_.assign(static_cast<size_t>(800 * (y1 - y0)), 0);
        ASSERT_TRUE(gl()->ReadPixels(gl()->BackBuffer(), 0, y0, 800, y1 - y0, pixels_.data()));
    }
    template <class Test>
    Ink Count(int x0, int x1, int y0, int y1, Test test) const {
        Ink ink;
        for (int y = std::max(y0, top_); y < std::min(y1, top_ + static_cast<int>(pixels_.size() / 800)); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, 800); ++x)
                if (test(pixels_[static_cast<size_t>((y - top_) * 800 + x)])) {
                    ++ink.count;
                    ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
                    ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
                }
        return ink;
    }

    std::vector<uint32_t> pixels_;
    int top_ = 0;
    TextBox* box_ = nullptr;
    ErrorCapture errors_;
};

// Eight full-width characters at height 64: 512 x 64 glyph pixels, shown as 256 x 32 screen pixels.
const std::string& Sample() {
    static const std::string text = Cp932("日本語のテキスト");
    return text;
}

}  // namespace

TEST_F(FontRenderTest, JapaneseTextInksItsCellsAndNothingElse) {
    FontManager& fm = FontManager::Instance();
    const FONT_ID id = fm.Create();
    fm.SetFont(id, 2, 64);
    fm.SetColor(id, 0x00FFFFFF, false);  // the alpha byte has no effect: text pixels are opaque
    fm.SetPosition(id, Vec2(-128, 0));
    fm.Printf(id, "%s", Sample().c_str());
    EXPECT_EQ(RenderFontDevice::LiveTextures(), 1u);
    Frame(0xFF000000, [&] { fm.Draw(id); });
    ReadRows(0, 600);

    // The quad stands on (-128, 0) of the 2D space (origin at the centre, y up): columns 272..527, rows
    // 268..299 of the screen.
    EXPECT_EQ(Count(0, 800, 0, 600, [](uint32_t p) { return (p & 0x00FFFFFFu) != 0; }).count,
              Count(272, 528, 268, 300, [](uint32_t p) { return (p & 0x00FFFFFFu) != 0; }).count)
        << "ink outside the text's rectangle";
    for (int cell = 0; cell < 8; ++cell) {
        const Ink ink = Count(272 + cell * 32, 304 + cell * 32, 268, 300, IsLit);
        EXPECT_GT(ink.count, 40) << "cell " << cell;
        EXPECT_GT(Count(272 + cell * 32, 304 + cell * 32, 268, 300, IsWhite).count, 0) << "cell " << cell;
    }
    // The drawing put texture stage 0 back to the standing state.
    EXPECT_EQ(gl()->GetTextureStageState(0, platform::TSS::ColorOp), platform::TOP::SelectArg1);
    EXPECT_EQ(gl()->GetTextureStageState(0, platform::TSS::AlphaOp), platform::TOP::Modulate);
    EXPECT_EQ(gl()->TakeGlError(), 0u);
    EXPECT_TRUE(errors_.reports().empty());
}

TEST_F(FontRenderTest, ShadowIsOpaqueBlackFivePercentOfTheHeightRightAndBelow) {
    FontManager& fm = FontManager::Instance();
    const FONT_ID id = fm.Create();
    fm.SetFont(id, 2, 64);
    fm.SetColor(id, 0x80FF0000, true);
    fm.SetPosition(id, Vec2(-128, 0));
    fm.Printf(id, "%s", Sample().c_str());
    Frame(0xFFFFFFFF, [&] { fm.Draw(id); });
    ReadRows(260, 310);

    // 64 x 0.05 = 3.2 pixels right and down; the text covers the shadow where they overlap.
    const Ink red = Count(0, 800, 260, 310, IsRed);
    const Ink black = Count(0, 800, 260, 310, IsBlack);
    ASSERT_GT(red.count, 500);
    ASSERT_GT(black.count, 200);
    EXPECT_GE(black.maxX - red.maxX, 2);
    EXPECT_LE(black.maxX - red.maxX, 4);
    EXPECT_GE(black.maxY - red.maxY, 2);
    EXPECT_LE(black.maxY - red.maxY, 4);
    EXPECT_GT(black.minX, red.minX);
    EXPECT_GT(black.minY, red.minY);
}

TEST_F(FontRenderTest, RendererShutdownGivesEveryGlyphPageBack) {
    FontManager& fm = FontManager::Instance();
    fm.Printf(fm.Create(), "%s", "one");
    fm.Printf(fm.Create(), "%s", Sample().c_str());
    box_ = new TextBox;
    box_->Create(nullptr, 4, 2);
    box_->SetText("AB");
    EXPECT_EQ(RenderFontDevice::LiveTextures(), 3u);
    EXPECT_NE(dynamic_cast<RenderFontDevice*>(&FontDevice::Current()), nullptr);

    renderer().Shutdown();
    EXPECT_EQ(RenderFontDevice::LiveTextures(), 0u);
    EXPECT_EQ(fm.Count(), 0u);
    EXPECT_EQ(dynamic_cast<RenderFontDevice*>(&FontDevice::Current()), nullptr);
    // A text left behind gives back a page that is already gone: nothing happens, and nothing is drawn.
    box_->SetShowAll();
    box_->Draw();
    box_->Release();
    delete box_;
    box_ = nullptr;

    // A second start installs the device again; new pages are not confused with the old ones.
    ASSERT_TRUE(renderer().Initialize(&device_));
    const FONT_ID id = fm.Create();
    fm.Printf(id, "%s", "again");
    EXPECT_EQ(RenderFontDevice::LiveTextures(), 1u);
    EXPECT_NE(fm.Find(id)->Texture(), nullptr);
}

// The message window's box (28 characters by 4 lines, speed 40, spacing 5, black bold text of height 48 at
// (-340, -195)) showing a Japanese message with a page break, frame by frame.
TEST_F(FontRenderTest, MessageWindowTypesAJapaneseMessageByteByByte) {
    box_ = new TextBox;
    box_->Create(nullptr, 28, 4);
    box_->SetSpeed(40);
    box_->SetLineSpacing(5);
    box_->SetColor(0xFF000000, false);
    box_->SetFont(2, 48);
    box_->SetFont(4, 700);
    box_->SetPosition(Vec2(-340, -195));
    const std::string first = Cp932("こんにちは、世界。");
    const std::string second = Cp932("次の行です。");
    box_->SetText(first + "$n\r\n" + second + "\r\n");
    ASSERT_EQ(box_->UsedLines(), 2);
    ASSERT_EQ(box_->PageBreaks(), 1u << 1);

    // Line 0 stands on y -195 (rows 471..494 of the screen), line 1 on -195 - (24 + 5) (rows 500..523).
    const int line0Top = 471, line1Top = 500;
    // The right edge (screen column) of the cells that start below `revealed` bytes; -1 when none.
    auto revealedEdge = [&](const TypewriterLine& line, int revealed) {
        float edge = -1;
        for (int k = 0; k < std::min(revealed, line.Capacity()); ++k)
            if (line.Record(k).Text()[0] != '\0')
                edge = 400.0f + line.Record(k).GetPosition().x + line.Record(k).GetHalfWidth();
        return edge;
    };
    auto runFrame = [&] {
        Frame(0xFFFFFFFF, [&] {
            box_->Layout();
            box_->Draw();
        });
        ReadRows(460, 530);
    };

    int frames = 0, lastEdge = -1, grew = 0;
    while (!box_->Line(0).IsDone()) {
        ASSERT_LT(frames, 40);
        EXPECT_FALSE(box_->CheckPageBreak());
        runFrame();
        ++frames;
        const int revealed = box_->Line(0).Revealed();
        const Ink ink = Count(0, 800, line0Top, line0Top + 24, IsDark);
        if (revealed == 0) {
            EXPECT_EQ(ink.count, 0) << "frame " << frames;
            continue;
        }
        // The ink ends inside the last revealed cell, never beyond it.
        const float edge = revealedEdge(box_->Line(0), revealed);
        EXPECT_LE(ink.maxX, edge) << "frame " << frames;
        EXPECT_GT(ink.maxX, edge - 24.5f) << "frame " << frames;
        EXPECT_GE(ink.maxX, lastEdge) << "frame " << frames;
        grew += ink.maxX > lastEdge;
        lastEdge = ink.maxX;
        EXPECT_EQ(Count(0, 800, line1Top - 2, 530, IsDark).count, 0) << "frame " << frames;
    }
    // 18 bytes at 56 bytes in 40 frames: the first frame draws nothing, the fourteenth reveals the last byte.
    EXPECT_EQ(frames, 14);
    EXPECT_EQ(grew, 9);  // every character added ink of its own
    EXPECT_FALSE(box_->IsFinished());

    // Line 1 waits for the page break to be checked.
    for (int i = 0; i < 5; ++i) runFrame();
    EXPECT_EQ(Count(0, 800, line1Top - 2, 530, IsDark).count, 0);
    EXPECT_EQ(Count(0, 800, line0Top, line0Top + 24, IsDark).maxX, lastEdge);
    EXPECT_TRUE(box_->CheckPageBreak());

    frames = 0;
    lastEdge = -1;
    while (!box_->IsFinished()) {
        ASSERT_LT(frames, 40);
        runFrame();
        ++frames;
        const Ink ink = Count(0, 800, line1Top, line1Top + 24, IsDark);
        EXPECT_GE(ink.maxX, lastEdge) << "frame " << frames;
        if (box_->Line(1).Revealed() > 0) {
            EXPECT_LE(ink.maxX, revealedEdge(box_->Line(1), box_->Line(1).Revealed())) << "frame " << frames;
        }
        lastEdge = ink.maxX;
    }
    // 12 bytes and the CR of the line end (a cell without ink): the thirteenth byte shows at the eleventh
    // draw, and the empty end line is done with it.
    EXPECT_EQ(frames, 11);
    EXPECT_GT(lastEdge, revealedEdge(box_->Line(1), 12) - 24.5f);
    EXPECT_EQ(Count(0, 800, line1Top + 26, 530, IsDark).count, 0);
    EXPECT_TRUE(errors_.reports().empty());
}
