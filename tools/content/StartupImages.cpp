// The pictures the engine opens at start-up: the black and white fade sheets, the shimmer distortion image
// and the ten frames of the loading-screen icon.
#include <cmath>
#include <cstdio>

#include "engine/assets/BmpFile.h"
#include "tools/Canvas.h"
#include "tools/DataTree.h"

namespace datatool {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A full-screen fade is drawn stretched, so one opaque colour is all it holds.
std::vector<uint8_t> Plain(uint32_t argb) {
    const Canvas canvas(64, 64, argb);
    return kovolib::WriteBmp24(canvas.Rgba().data(), canvas.width(), canvas.height());
}

// The heat-haze image, drawn over mid grey: red and green push the picture outwards and inwards in rings,
// blue stays neutral, and alpha fades the whole effect out towards the rim.
std::vector<uint8_t> Shimmer() {
    constexpr int kSize = 128;
    Canvas canvas(kSize, kSize, 0x00808080u);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const double dx = (x + 0.5 - kSize / 2.0) / (kSize / 2.0);
            const double dy = (y + 0.5 - kSize / 2.0) / (kSize / 2.0);
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r >= 1.0) continue;
            const double push = std::sin(r * 3.0 * 2.0 * kPi) * (1.0 - r);
            const auto channel = [](double v) { return static_cast<uint32_t>(std::lround(128.0 + 127.0 * v)); };
            const uint32_t red = channel(r > 0 ? push * dx / r : 0.0);
            const uint32_t green = channel(r > 0 ? push * dy / r : 0.0);
            const uint32_t alpha = static_cast<uint32_t>(std::lround(255.0 * (1.0 - r)));
            canvas.Set(x, y, alpha << 24 | red << 16 | green << 8 | 0x80u);
        }
    return kovolib::WriteBmp32(canvas.Rgba().data(), kSize, kSize);
}

// Palette of the loading icon; index 0 is the transparent background.
enum : uint32_t { kClear = 0, kOutline, kCoat, kSkin, kHair, kBoots, kLabel, kLabelShadow };
const std::vector<uint8_t> kIconPalette = {
    0, 0, 0,        // clear
    20, 20, 40,     // outline
    60, 110, 200,   // coat
    250, 210, 170,  // skin
    120, 70, 30,    // hair
    70, 40, 20,     // boots
    255, 255, 255,  // label
    10, 10, 10,     // label shadow
};

// One step of a small walking figure, 64 x 64, with its frame number in the corner.
std::vector<uint8_t> WalkFrame(int frame) {
    Canvas canvas(64, 64, kClear);
    const double swing = std::sin(2.0 * kPi * frame / 10.0) * 0.55;
    const float hipX = 32, hipY = 40, shoulderY = 25;
    const auto limb = [&](double angle, float fromY, float length, float thickness, uint32_t value) {
        canvas.Line(hipX, fromY, hipX + static_cast<float>(length * std::sin(angle)),
                    fromY + static_cast<float>(length * std::cos(angle)), thickness, value);
    };
    limb(-swing, hipY, 15, 5, kOutline);   // far leg
    limb(swing, shoulderY, 13, 3, kOutline);  // far arm
    canvas.Line(hipX, shoulderY - 2, hipX, hipY + 1, 9, kOutline);
    canvas.Line(hipX, shoulderY - 2, hipX, hipY + 1, 7, kCoat);
    limb(swing, hipY, 15, 5, kBoots);      // near leg
    limb(-swing, shoulderY, 13, 3, kSkin);    // near arm
    canvas.FillCircle(hipX, 15, 8, kOutline);
    canvas.FillCircle(hipX, 15, 7, kSkin);
    canvas.FillRect(25, 7, 15, 5, kHair);
    const std::string label = std::to_string(frame);
    canvas.Text(57, 56, label, kLabelShadow);
    canvas.Text(56, 55, label, kLabel);
    return kovolib::WriteBmp8(canvas.Indices().data(), canvas.width(), canvas.height(), kIconPalette, true);
}

void Build(DataTree& tree) {
    kovolib::ArchiveWriter& system = tree.Archive("data/system.dat");
    system.Add("system/fade.bmp", Plain(0xFF000000u));
    system.Add("system/fade_white.bmp", Plain(0xFFFFFFFFu));
    system.Add("system/shimmer.bmp", Shimmer());
    kovolib::ArchiveWriter& game = tree.Archive("data/game.dat");
    for (int frame = 0; frame < 10; ++frame) {
        char name[64];
        std::snprintf(name, sizeof(name), "game/load/orlen_walk_%03d.bmp", frame);
        game.Add(name, WalkFrame(frame));
    }
}

const ContentRegistrar registrar(10, "startup images", Build);

}  // namespace
}  // namespace datatool
