// Widgets drawn on an offscreen device and read back: the message window with its name and text, the digits
// of a number font in its alignments and placements, a portrait whose face is combined with its body in the
// shared target in the middle of the frame, mirrored and dimmed, the cursor lively, grey and with its scroll
// arrows, and the choice box over the dimmed screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/assets/BmpFile.h"
#include "engine/text/FontManager.h"
#include "engine/scene/ObjectManager.h"
#include "engine/base/ReportError.h"
#include "engine/text/TextBox.h"
#include "game/SystemHub.h"
#include "game/data/CharaFileTable.h"
#include "game/widget/CursorParts.h"
#include "game/widget/GraphicsRegistry.h"
#include "game/widget/MessageWindow.h"
#include "game/widget/NumberFontParts.h"
#include "game/widget/SelectMessage.h"
#include "game/widget/StandGraphic.h"
#include "platform/GlyphFont.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/game/widget/WidgetTestSupport.h"

using palvo::GraphicsRegistry;
using palvo::NumberFontParts;
using palvo::StandGraphic;
using rendertest::Near;

namespace {

constexpr uint32_t kBackground = 0xFF0000FFu;

// Digit d's colour in the test sheet.
uint32_t DigitColor(int d) {
    return 0xFF000000u | static_cast<uint32_t>(40 + d * 20) << 16 | static_cast<uint32_t>(200 - d * 15) << 8 |
           static_cast<uint32_t>(d * 25);
}

// A 4 x 4 digit sheet whose cells are clear but for an 8-pixel strip down their middle in the digit's colour, so
// that digits drawn closer than their width can still be told apart.
rendertest::Bytes StripSheet() {
    std::vector<uint8_t> rgba(128 * 128 * 4, 0);
    for (int d = 0; d < 10; ++d) {
        const uint32_t c = DigitColor(d);
        for (int y = (d / 4) * 32; y < (d / 4) * 32 + 32; ++y)
            for (int x = (d % 4) * 32 + 12; x < (d % 4) * 32 + 20; ++x) {
                uint8_t* p = &rgba[(static_cast<size_t>(y) * 128 + x) * 4];
                p[0] = uint8_t(c >> 16), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c), p[3] = 255;
            }
    }
    return kovolib::WriteBmp32(rgba.data(), 128, 128);
}

// The cursor's four pointer frames, one colour each, and its arrow sheet: the up arrow's quarter (u and v below
// 0.5) in kUpArrow, the down arrow's (u below 0.5, v from 0.5) in kDownArrow, the unused half magenta.
constexpr uint32_t kPointerFrames[4] = {0xFFF0A060u, 0xFF60F0A0u, 0xFFA060F0u, 0xFFF0F060u};
constexpr uint32_t kUpArrow = 0xFF00FF00u;
constexpr uint32_t kDownArrow = 0xFFFF0000u;

rendertest::Bytes ArrowSheet() {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const uint32_t c = x >= 64 ? 0xFFFF00FFu : (y < 64 ? kUpArrow : kDownArrow);
            rgba.insert(rgba.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 255});
        }
    return kovolib::WriteBmp32(rgba.data(), 128, 128);
}

class WidgetRenderTest : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::GlyphFace::Instance().Open()) << "fonts-ipafont-gothic must be installed";
        Start({{"game/interface/mes_window_00.bmp", rendertest::SolidBmp(0xFFFFFFFFu, 8, 8)},
               {"game/interface/numberfont00.bmp", StripSheet()},
               {"character/test/body.bmp", rendertest::SolidBmp(0xFFFF0000u, 64, 64)},
               {"character/test/face.bmp", rendertest::SolidBmp(0xFF00FF00u, 16, 16)},
               {"game/interface/cursor_02_000.bmp", rendertest::SolidBmp(kPointerFrames[0], 8, 8)},
               {"game/interface/cursor_02_001.bmp", rendertest::SolidBmp(kPointerFrames[1], 8, 8)},
               {"game/interface/cursor_02_002.bmp", rendertest::SolidBmp(kPointerFrames[2], 8, 8)},
               {"game/interface/cursor_02_003.bmp", rendertest::SolidBmp(kPointerFrames[3], 8, 8)},
               {"game/interface/scroll_arrow.bmp", ArrowSheet()},
               {"game/interface/tile04.bmp", rendertest::SolidBmp(0xFFFFFFFFu, 8, 8)},
               {"system/fade.bmp", rendertest::SolidBmp(0xFF000000u, 8, 8)}});
        ASSERT_TRUE(renderer().ResetState());
        kovolib::FontManager::Instance().Init(nullptr);
        objects().Reset();
        GraphicsRegistry::Instance().Reset();
        palvo::CharaFileTable::Instance().Reset();
        palvo::SystemHub::Instance().Reset();
    }
    void TearDown() override {
        kovolib::FontManager::Instance().ReleaseAll();
        objects().ClearScene();
        objects().Reset();
        GraphicsRegistry::Instance().Reset();
        palvo::CharaFileTable::Instance().Reset();
        RenderFixture::TearDown();
    }
    static kovolib::ObjectManager& objects() { return kovolib::ObjectManager::Instance(); }

    template <class Fn>
    void Frame(Fn draw) {
        device_.SetClearColor(kBackground);
        ASSERT_TRUE(renderer().BeginFrame());
        draw();
        renderer().EndFrame();
    }
    uint32_t Color(int x, int y) { return Pixel(x, y) | 0xFF000000u; }
    // The first and last column of the row, and the first and last row of the column, in the colour ({-1, -1}:
    // none).
    std::pair<int, int> Columns(int y, uint32_t colour, int tolerance = 6) {
        std::pair<int, int> span{-1, -1};
        for (int x = 0; x < 800; ++x)
            if (Near(Color(x, y), colour, tolerance)) span = {span.first < 0 ? x : span.first, x};
        return span;
    }
    std::pair<int, int> Rows(int x, uint32_t colour, int tolerance = 6) {
        std::pair<int, int> span{-1, -1};
        for (int y = 0; y < 600; ++y)
            if (Near(Color(x, y), colour, tolerance)) span = {span.first < 0 ? y : span.first, y};
        return span;
    }
    // Pixels of the rectangle [x0, x1) x [y0, y1) darker than mid grey.
    int DarkPixels(int x0, int y0, int x1, int y1) {
        std::vector<uint32_t> pixels(static_cast<size_t>((x1 - x0) * (y1 - y0)));
        EXPECT_TRUE(gl()->ReadPixels(gl()->BackBuffer(), x0, y0, x1 - x0, y1 - y0, pixels.data()));
        int dark = 0;
        for (uint32_t p : pixels) dark += ((p >> 16) & 0xFF) < 128 && ((p >> 8) & 0xFF) < 128 ? 1 : 0;
        return dark;
    }
};

TEST_F(WidgetRenderTest, TheMessageWindowShowsTheSpeakerAndTheTypedText) {
    objects().Reserve<palvo::MessageWindow>(1);
    palvo::MessageWindow* window = objects().Create<palvo::MessageWindow>();
    ASSERT_NE(window, nullptr);
    Frame([&] { window->Draw(); });
    EXPECT_TRUE(Near(Color(400, 500), kBackground)) << "hidden until opened";

    window->SetSpeaker("ORLEN");
    window->SetText("HELLO WORLD");
    window->Open();
    for (int frame = 0; frame < 60; ++frame) {
        window->Update();
        Frame([&] { window->Draw(); });
    }
    EXPECT_TRUE(palvo::MessageWindow::GetTextBox()->IsFinished());
    // The panel (x 18 to 1042, rows 402 to 658 of the screen) is white; the speaker's name stands near
    // (50, 445) and the text near (60, 495), both in black.
    EXPECT_TRUE(Near(Color(700, 560), 0xFFFFFFFFu));
    EXPECT_TRUE(Near(Color(400, 200), kBackground));
    EXPECT_GT(DarkPixels(30, 415, 250, 470), 40) << "the speaker's name";
    EXPECT_GT(DarkPixels(40, 470, 400, 530), 100) << "the text";
    EXPECT_EQ(DarkPixels(450, 420, 780, 590), 0);
}

TEST_F(WidgetRenderTest, DigitsStandWhereTheirAlignmentAndPlacementPutThem) {
    kovolib::ErrorCapture errors;  // only one of the nine sheets is given
    NumberFontParts::LoadResources();
    NumberFontParts parts;
    parts.SetColor(0);
    parts.SetPosition(0.0f, 0.0f, 0.0f);
    struct Case {
        int alignment, placement;
        std::vector<int> x;  // pixel columns of the digits 3, 0, 5
        int row;
    } cases[] = {
        {NumberFontParts::kAlignLeft, NumberFontParts::kPlacement2D, {400, 418, 436}, 280},
        {NumberFontParts::kAlignRight, NumberFontParts::kPlacement2D, {364, 382, 400}, 280},
        {1, NumberFontParts::kPlacement2D, {388, 406, 424}, 280},  // centred: shifted by 20 x 3 x 0.8 / 2
        {NumberFontParts::kAlignLeft, NumberFontParts::kPlacementScreen, {100, 118, 136}, 100},
    };
    for (const Case& c : cases) {
        parts.SetNumber(305, 20.0f, 0, c.alignment);
        parts.SetPlacement(c.placement);
        if (c.placement == NumberFontParts::kPlacementScreen) parts.SetPosition(100.0f, 100.0f, 0.0f);
        Frame([&] { parts.Draw(); });
        const int digits[] = {3, 0, 5};
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(Near(Color(c.x[static_cast<size_t>(i)], c.row), DigitColor(digits[i])))
                << "digit " << digits[i] << " alignment " << c.alignment << " placement " << c.placement;
    }
    parts.SetNumber(-1, 20.0f, 0, 0);
    Frame([&] { parts.Draw(); });
    EXPECT_TRUE(Near(Color(118, 100), kBackground)) << "a negative value shows nothing";
    NumberFontParts::ReleaseResources();
}

TEST_F(WidgetRenderTest, APortraitCombinesItsFaceMidFrameMirroredOnTheRightAndDarkWhenDimmed) {
    palvo::CharaFileEntry& entry = palvo::CharaFileTable::Instance().Get(1);
    entry.portraitImages[1] = "data/character/test/body.bmp";
    entry.faceImages[0] = "data/character/test/face.bmp";
    entry.portraitOffsets[1] = kovolib::Vec2(100.0f, 300.0f);
    GraphicsRegistry& registry = GraphicsRegistry::Instance();
    registry.Register(1);
    registry.CreateAll();
    ASSERT_NE(StandGraphic::GetTarget(), nullptr);
    StandGraphic* portrait = registry.Find(1);
    ASSERT_NE(portrait, nullptr);

    // The right speaker, mirrored: the body covers x 344.. and rows 88 to 600; the face, 100 units to the
    // right of the body's middle and 300 up as stored, is seen 100 to the left: x 436 to 564, rows 172 to 300.
    registry.Show(1, 1, 1);
    for (int i = 0; i < 10; ++i) portrait->Update();
    ASSERT_EQ(portrait->GetState(), StandGraphic::kActive);
    Frame([&] { portrait->Draw(); });
    EXPECT_TRUE(Near(Color(500, 236), 0xFF00FF00u));
    EXPECT_TRUE(Near(Color(360, 236), 0xFFFF0000u));
    EXPECT_TRUE(Near(Color(500, 400), 0xFFFF0000u));
    EXPECT_TRUE(Near(Color(500, 160), 0xFFFF0000u)) << "the face is upright";
    EXPECT_TRUE(Near(Color(100, 100), kBackground)) << "the frame drawn so far survives the combining";
    EXPECT_EQ(gl()->GetRenderTarget(0), gl()->BackBuffer());
    EXPECT_EQ(gl()->GetSamplerState(0, platform::SS::AddressU), platform::TAddress::Wrap);

    // The left speaker, as stored: the face is seen to the right of the body's middle.
    registry.Show(1, 2, 1);
    for (int i = 0; i < 10; ++i) portrait->Update();
    Frame([&] { portrait->Draw(); });
    EXPECT_TRUE(Near(Color(300, 236), 0xFF00FF00u));
    EXPECT_TRUE(Near(Color(100, 236), 0xFFFF0000u));

    // Dimmed: half the brightness taken away, the face's as well.
    registry.Deactivate(1);
    for (int i = 0; i < 10; ++i) portrait->Update();
    ASSERT_EQ(portrait->GetState(), StandGraphic::kDimmed);
    Frame([&] { portrait->Draw(); });
    EXPECT_TRUE(Near(Color(100, 400), 0xFF7F0000u, 4));
    EXPECT_TRUE(Near(Color(309, 245), 0xFF007F00u, 4));
    EXPECT_EQ(gl()->GetTextureStageState(0, platform::TSS::ColorOp), platform::TOP::SelectArg1);
}

// The pointer's 64 x 64 quad stands 16 left of its item plus the owner's offset, in the 2D space (origin at the
// screen's middle, y up): the item at (100, 50) with the offset (5, 8) puts its middle at pixel (489, 242). It
// shows its animation frame while lively, the first frame at half brightness once set inactive; the scroll arrows
// (64 x 32, each its quarter of the sheet) stand at their positions, a pulsing one enlarged by 0.1 a step.
TEST_F(WidgetRenderTest, TheCursorPointsLeftOfItsItemLivelyOrGreyWithItsArrows) {
    widgettest::ScriptedInput input;
    palvo::CursorParts::LoadResources();
    const kovolib::Vec2 items[3] = {{100.0f, 50.0f}, {-100.0f, -50.0f}, {300.0f, -200.0f}};
    palvo::CursorParts cursor;
    cursor.SetPositions(items, 0, kovolib::Vec2(5.0f, 8.0f));
    for (int i = 0; i < 12; ++i) cursor.Update();  // frame 1 after 12 updates
    Frame([&] { cursor.Draw(); });
    EXPECT_EQ(Columns(242, kPointerFrames[1]), std::make_pair(457, 520));
    EXPECT_EQ(Rows(489, kPointerFrames[1]), std::make_pair(210, 273));

    cursor.SetInactive();
    Frame([&] { cursor.Draw(); });
    const uint32_t grey = 0xFF785030u;  // frame 0's 0xF0A060 modulated by 0x808080
    EXPECT_TRUE(Near(Color(489, 242), grey, 4)) << rendertest::Hex(Color(489, 242));
    EXPECT_EQ(Columns(242, grey).second, 520);
    EXPECT_EQ(gl()->GetTextureStageState(0, platform::TSS::ColorOp), platform::TOP::SelectArg1);
    cursor.Update();
    Frame([&] { cursor.Draw(); });
    EXPECT_TRUE(Near(Color(489, 242), kPointerFrames[1])) << "lively again";

    // A window of 3 rows over 10 items from the fourth: both arrows at 1 (base scale); a press of up scrolls back
    // and pulses the up arrow at 5: 1.4 times as large, 89.6 x 44.8.
    cursor.EnableScrollArrows();
    cursor.SetScrollArrows(-200.0f, 100.0f, -200.0f, -100.0f, 1.0f);
    int32_t row = 0, top = 3;
    input.Frame();
    cursor.MoveVerticalPaged(3, 10, &row, &top);  // no press
    Frame([&] { cursor.Draw(); });
    EXPECT_EQ(Columns(200, kUpArrow), std::make_pair(168, 231));
    EXPECT_EQ(Rows(200, kUpArrow), std::make_pair(184, 215));
    EXPECT_EQ(Columns(400, kDownArrow), std::make_pair(168, 231));
    EXPECT_EQ(Rows(200, kDownArrow), std::make_pair(384, 415));
    input.Frame({palvo::kButtonUp});
    cursor.MoveVerticalPaged(3, 10, &row, &top);
    ASSERT_EQ(top, 2);
    Frame([&] { cursor.Draw(); });
    const auto up = Columns(200, kUpArrow, 60), upRows = Rows(200, kUpArrow, 60);
    EXPECT_NEAR(up.first, 155, 1);
    EXPECT_NEAR(up.second, 244, 1);
    EXPECT_NEAR(upRows.first, 178, 1);
    EXPECT_NEAR(upRows.second, 221, 1);
    EXPECT_EQ(Columns(400, kDownArrow), std::make_pair(168, 231)) << "the down arrow stays at its base scale";
    palvo::CursorParts::ReleaseResources();
}

// The choice box halves the whole screen's brightness, lays its white 512 x 128 panel around (70, 80) (pixels 214
// to 725, rows 156 to 283) and points at the first option, at (-150, 100), with the cursor 5 right and 8 up of
// it: still and grey until the box takes input.
TEST_F(WidgetRenderTest, TheChoiceBoxDimsTheScreenByHalfUnderItsPanelAndPointer) {
    objects().Reserve<palvo::SelectMessage>(1);
    palvo::SelectMessage* box = objects().Create<palvo::SelectMessage>();
    ASSERT_NE(box, nullptr);
    constexpr uint32_t kScene = 0xFFC08040u;
    device_.SetClearColor(kScene);
    ASSERT_TRUE(renderer().BeginFrame());
    box->Draw();
    renderer().EndFrame();
    EXPECT_TRUE(Near(Color(5, 5), 0xFF604020u, 3)) << rendertest::Hex(Color(5, 5));
    EXPECT_TRUE(Near(Color(790, 590), 0xFF604020u, 3)) << rendertest::Hex(Color(790, 590));
    EXPECT_EQ(Columns(270, 0xFFFFFFFFu), std::make_pair(214, 725));
    EXPECT_EQ(Rows(700, 0xFFFFFFFFu), std::make_pair(156, 283));
    EXPECT_EQ(Columns(192, 0xFF785030u), std::make_pair(207, 270)) << "the grey pointer around (239, 192)";
    EXPECT_EQ(Rows(239, 0xFF785030u), std::make_pair(160, 223));
}

}  // namespace
