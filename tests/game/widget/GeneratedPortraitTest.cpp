// A portrait of the data tool's characters in the running game: the title's start has read every .cfg, and a
// speaker shown with a face is drawn with its body picture and the face picture on the body's head, read back
// from the screen and compared with the pictures themselves.
#include <gtest/gtest.h>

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
#include "tests/engine/render/RenderTestSupport.h"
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
    // Opaque, and its eight neighbours the same: the screen shows it unblended at twice the size.
    bool Solid(int x, int y) const {
        if (x < 1 || y < 1 || x >= width() - 1 || y >= height() - 1 || At(x, y) >> 24 != 0xFF) return false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (At(x + dx, y + dy) != At(x, y)) return false;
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
    // sits the .cfg's offset above that.
    const int bodyLeft = 400 - 200 - 256, bodyTop = 300 + 300 - 512;
    const kovolib::Vec2 offset = entry.portraitOffsets[1];
    const int faceLeft = 400 - 200 + static_cast<int>(offset.x) - 64;
    const int faceTop = 300 + 300 - static_cast<int>(offset.y) - 128;
    const auto inFace = [&](int x, int y) {
        return x >= faceLeft - 2 && x < faceLeft + 130 && y >= faceTop - 2 && y < faceTop + 130;
    };

    int bodyChecked = 0, bodyWrong = 0;
    for (int py = 0; py < body.height(); ++py)
        for (int px = 0; px < body.width(); ++px) {
            const int x = bodyLeft + 2 * px + 1, y = bodyTop + 2 * py + 1;
            if (x < 0 || x >= kWidth || inFace(x, y) || !body.Solid(px, py)) continue;
            ++bodyChecked;
            if (!rendertest::Near(shown(x, y), body.At(px, py), 4)) ++bodyWrong;
        }
    EXPECT_GT(bodyChecked, 5000);
    EXPECT_EQ(bodyWrong, 0);

    // The face's own strokes (eyes, mouth, number), where it differs from the blank head below it.
    int faceChecked = 0, faceWrong = 0;
    for (int qy = 0; qy < face.height(); ++qy)
        for (int qx = 0; qx < face.width(); ++qx) {
            const int x = faceLeft + 2 * qx + 1, y = faceTop + 2 * qy + 1;
            if (!face.Solid(qx, qy) || face.At(qx, qy) == body.At((x - bodyLeft) / 2, (y - bodyTop) / 2))
                continue;
            ++faceChecked;
            if (!rendertest::Near(shown(x, y), face.At(qx, qy), 4)) ++faceWrong;
        }
    EXPECT_GT(faceChecked, 10);
    EXPECT_EQ(faceWrong, 0);
    EXPECT_TRUE(errors_.reports().empty()) << errors_.reports().front().text;
}

}  // namespace
