// Fenna's own battle motions and her familiar's pictures. The blow flashes its effect on an effect event of sub
// 0; the rising kick moves on its middle frames and falls in SP_00, which closes on a kind-6 frame; the wave's
// effect event carries in its sub the tick at which the wave starts. The familiar is a tall sword spirit whose
// blade turns through six pictures.
#include <cmath>
#include <cstdio>

#include "tools/Canvas.h"
#include "tools/DataTree.h"
#include "tools/content/BattleArt.h"
#include "tools/content/MotionWriter.h"

namespace datatool {
namespace {

constexpr int32_t kWaveTick = 4;

void FennaMotions(MotionWriter& m) {
    m.Add("[ATTACK01]", {{Pose::Attack0, 6, 0}, {Pose::Attack1, 8, 3, 0, true, {m.PreShot(0, 2)}}, {Pose::Attack0, 8, 6}});
    m.Add("[ATTACK02]", {{Pose::Attack0, 6, 3, 0, true}, {Pose::Attack1, 8, 5, 0, true}, {Pose::Attack0, 8, 6}});
    m.Add("[ATTACK03]",
          {{Pose::Attack0, 6, 0}, {Pose::Attack1, 24, 3, 0, false, {m.PreShot(kWaveTick, kWaveTick)}}, {Pose::Attack0, 8, 6}});
    m.Add("[SP_00]", {{Pose::Float, 6, 3}, {Pose::Float, 6, 5}, {Pose::Back, 8, 6}});
}

const OwnMotionsShelf fennaMotions(palvo::chara::FENNA, FennaMotions);

// The sword spirit: a pale figure holding a blade that turns with the picture.
std::vector<uint8_t> SwordSpirit(int turn) {
    Canvas c(32, 64, 0x00000000u);
    c.FillCircle(16, 10, 6, 0xFFD8F0FFu);
    c.FillRect(10, 16, 12, 30, 0xFF80C0F0u);
    const float a = static_cast<float>(turn) * 3.14159265f / 6.0f;
    const float w = 10.0f * std::cos(a);
    c.Line(16 - w, 54, 16 + w, 6, 2, 0xFFF0F8FFu);
    c.Line(16 - w * 0.4f, 40, 16 + w * 0.4f, 40, 3, 0xFF4060A0u);
    return Bmp32(c);
}

void Build(DataTree& tree) {
    for (int i = 0; i < 6; ++i) {
        char path[64];
        std::snprintf(path, sizeof(path), "data/character/fenna/option_unit_%03d.bmp", i);
        AddDataFile(tree, path, SwordSpirit(i));
    }
}

const ContentRegistrar registrar(36, "fenna pictures", Build);

}  // namespace
}  // namespace datatool
