// Widgets drawn on an offscreen device and read back: the message window with its name and text, the digits
// of a number font in its alignments and placements, and a portrait whose face is combined with its body in
// the shared target in the middle of the frame, mirrored and dimmed.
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
#include "game/widget/GraphicsRegistry.h"
#include "game/widget/MessageWindow.h"
#include "game/widget/NumberFontParts.h"
#include "game/widget/StandGraphic.h"
#include "platform/GlyphFont.h"
#include "tests/engine/render/RenderTestSupport.h"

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

class WidgetRenderTest : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::GlyphFace::Instance().Open()) << "fonts-ipafont-gothic must be installed";
        Start({{"game/interface/mes_window_00.bmp", rendertest::SolidBmp(0xFFFFFFFFu, 8, 8)},
               {"game/interface/numberfont00.bmp", StripSheet()},
               {"character/test/body.bmp", rendertest::SolidBmp(0xFFFF0000u, 64, 64)},
               {"character/test/face.bmp", rendertest::SolidBmp(0xFF00FF00u, 16, 16)}});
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

}  // namespace
