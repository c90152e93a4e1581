// A portrait of the data tool's characters in the running game: the title's start has read every .cfg, and a
// speaker shown with a face is drawn with its body picture and the face picture on the body's head, read back
// from the screen and compared with the pictures themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/ImageLoader.h"
#include "engine/scene/ObjectManager.h"
#include "game/data/CharaFileTable.h"
#include "game/data/CharaId.h"
#include "game/Screen.h"
#include "game/object/GameObjectKeys.h"
#include "game/SystemHub.h"
#include "game/widget/GraphicsRegistry.h"
#include "game/widget/StandGraphic.h"
#include "platform/RenderDevice.h"
#include "tests/game/GameTestSupport.h"

using palvo::CharaFileTable;
using palvo::GraphicsRegistry;

namespace {

constexpr int kWidth = palvo::SCREEN_WIDTH, kHeight = palvo::SCREEN_HEIGHT;

// A picture as the textures are filled from: top row first, blue, green, red, alpha.
class Picture {
public:
    explicit Picture(const std::string& name) : image_(kovolib::ImageLoader().Load(name)) {}
    bool Loaded() const { return image_ && image_->pixels; }
    int width() const { return image_->width; }
    int height() const { return image_->height; }
    // 0xAARRGGBB.
    uint32_t At(int x, int y) const {
        const uint8_t* p = &image_->pixels[(static_cast<size_t>(y) * image_->width + x) * 4];
        return static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[2]) << 16 |
               static_cast<uint32_t>(p[1]) << 8 | p[0];
    }
    bool Opaque(int x, int y) const {
        return x >= 0 && y >= 0 && x < width() && y < height() && At(x, y) >> 24 == 0xFF;
    }
    bool Clear(int x, int y) const {
        return x < 0 || y < 0 || x >= width() || y >= height() || At(x, y) >> 24 == 0;
    }
    // Opaque with its eight neighbours: no edge blends it with what lies behind.
    bool Inside(int x, int y) const {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (!Opaque(x + dx, y + dy)) return false;
        return true;
    }
    // Each channel of rgb within tolerance of the lowest and highest of the four texels (x..x+1, y..y+1): the
    // screen, two pixels a texel, samples the middle of the second pixel three quarters into texel x towards
    // x + 1 and filters between them, so what it shows there lies in that span.
    bool Covers(int x, int y, uint32_t rgb, int tolerance) const {
        for (int shift : {16, 8, 0}) {
            int lo = 255, hi = 0;
            for (int dy = 0; dy <= 1; ++dy)
                for (int dx = 0; dx <= 1; ++dx) {
                    const int c = static_cast<int>(At(x + dx, y + dy) >> shift & 0xFF);
                    lo = std::min(lo, c);
                    hi = std::max(hi, c);
                }
            const int v = static_cast<int>(rgb >> shift & 0xFF);
            if (v < lo - tolerance || v > hi + tolerance) return false;
        }
        return true;
    }

private:
    kovolib::ImagePtr image_;
};

class GeneratedPortrait : public gametest::StartedGameTest {
protected:
    // Nothing left from an earlier test: whatever the table holds comes from the game's start.
    void SetUp() override {
        CharaFileTable::Instance().Reset();
        StartedGameTest::SetUp();
    }
    void TearDown() override {
        StartedGameTest::TearDown();
        GraphicsRegistry::Instance().Reset();
        CharaFileTable::Instance().Reset();
    }
};

TEST_F(GeneratedPortrait, ASpeakerShowsItsBodyWithItsFaceOnTheHead) {
    const palvo::CHARA_ID id = palvo::chara::ORLEN;
    const palvo::CharaFileEntry& entry = CharaFileTable::Instance().Get(id);
    ASSERT_FALSE(entry.portraitImages[1].empty()) << "the title's start reads the .cfg files";
    const Picture body(entry.portraitImages[1]), face(entry.faceImages[0]);
    ASSERT_TRUE(body.Loaded() && face.Loaded());

    // The title's own pictures (logo, menu) would cover the speaker: only the portrait stays on the screen.
    kovolib::ObjectManager::Instance().KillByKind(palvo::kKindSceneRoot);
    GraphicsRegistry& registry = GraphicsRegistry::Instance();
    registry.Register(id);
    registry.CreateAll();
    registry.Show(id, 2, 1);  // the left speaker, as stored: body 1 with face 0
    // Past the title's fade-in and the portrait's appearing.
    for (int i = 0; i < 70; ++i) ASSERT_TRUE(Frame());
    ASSERT_NE(registry.Find(id), nullptr);
    ASSERT_EQ(registry.Find(id)->GetState(), palvo::StandGraphic::kActive);
    std::vector<uint32_t> screen(static_cast<size_t>(kWidth) * kHeight);
    platform::RenderDevice* device = palvo::SystemHub::Instance().GetDevice();
    ASSERT_TRUE(device->ReadPixels(device->BackBuffer(), 0, 0, kWidth, kHeight, screen.data()));
    // Opaque as drawn; the screen's alpha is not compared.
    const auto shown = [&](int x, int y) { return screen[static_cast<size_t>(y) * kWidth + x] | 0xFF000000u; };

    // Place 2 stands the body's bottom centre at (-200, -300) from the screen's centre, y up: its picture
    // covers columns -56..456 and rows 88..600, two screen pixels a picture pixel. The face's bottom centre
    // sits the .cfg's offset above that; (x, y) on the screen shows body pixel ((x - bodyLeft) / 2, ...) and
    // face pixel ((x - faceLeft) / 2, ...).
    const int bodyLeft = 400 - 200 - 256, bodyTop = 300 + 300 - 512;
    const kovolib::Vec2 offset = entry.portraitOffsets[1];
    const int faceLeft = 400 - 200 + static_cast<int>(offset.x) - 64;
    const int faceTop = 300 + 300 - static_cast<int>(offset.y) - 128;
    const int faceX = (faceLeft - bodyLeft) / 2, faceY = (faceTop - bodyTop) / 2;

    // The body wherever the face leaves it bare: hair, clothes, arms, the shading and the edges inside it.
    int bodyChecked = 0, bodyWrong = 0;
    for (int py = 0; py < body.height(); ++py)
        for (int px = 0; px < body.width(); ++px) {
            const int x = bodyLeft + 2 * px + 1, y = bodyTop + 2 * py + 1;
            if (x < 0 || x >= kWidth || !body.Inside(px, py)) continue;
            bool bare = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) bare = bare && face.Clear(px - faceX + dx, py - faceY + dy);
            if (!bare) continue;
            ++bodyChecked;
            if (!body.Covers(px, py, shown(x, y), 4)) ++bodyWrong;
        }
    EXPECT_GT(bodyChecked, 12000);
    EXPECT_EQ(bodyWrong, 0);

    // The face as its picture has it; where the face picture differs clearly from the body below it are its
    // own strokes (eyes, brows, mouth), and the rest of it is the same skin as the blank face it covers.
    int faceChecked = 0, faceWrong = 0, strokes = 0, onSkin = 0;
    for (int qy = 0; qy < face.height(); ++qy)
        for (int qx = 0; qx < face.width(); ++qx) {
            if (!face.Inside(qx, qy)) continue;
            const int x = faceLeft + 2 * qx + 1, y = faceTop + 2 * qy + 1;
            ++faceChecked;
            if (!face.Covers(qx, qy, shown(x, y), 4)) ++faceWrong;
            const int px = qx + faceX, py = qy + faceY;
            if (!body.Opaque(px, py) || !face.Covers(qx, qy, body.At(px, py), 24))
                ++strokes;
            else if (face.Covers(qx, qy, body.At(px, py), 4))
                ++onSkin;
        }
    EXPECT_GT(faceChecked, 1000);
    EXPECT_EQ(faceWrong, 0);
    EXPECT_GT(strokes, 100);
    EXPECT_GT(onSkin, faceChecked * 3 / 4) << "the face lies off the blank face";
    EXPECT_TRUE(errors_.reports().empty()) << errors_.reports().front().text;
}

}  // namespace
