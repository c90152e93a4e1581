// Harra's content: its own battle motions (the throw, whose looping frame waits for the sickle to come back, and
// the buff) and the two images of its spinning sickle, drawn on a clear ground.
#include <cmath>
#include <vector>

#include "tools/Canvas.h"
#include "tools/DataTree.h"
#include "tools/content/BattleArt.h"
#include "tools/content/CharacterTable.h"
#include "tools/content/MotionWriter.h"

namespace datatool {
namespace {

constexpr float kPi = 3.14159265f;

// SHOT01 (both throws) loops a firing frame with its event at tick 4 until Harra has caught the sickle; SHOT02
// (the buff) loops a frame whose event casts once, until the buff has had its 110 frames.
void HarraMotions(MotionWriter& m) {
    m.Add("[SHOT01]", {{Pose::Shot0, 10, 0, kEventPreShot},
                       {Pose::Shot1, 20, 5, 0, false, {m.Fire(0, 4)}},
                       {Pose::Shot0, 12, 6}});
    m.Add("[SHOT02]", {{Pose::Spell, 10, 0}, {Pose::Spell, 20, 5, 0, false, {m.Fire(0, 2)}}, {Pose::Spell, 12, 6}});
}

const OwnMotionsShelf harraMotions(palvo::chara::HARRA, HarraMotions);

// The sickle turned by the angle: a dark handle from the middle and a curved pale blade at its end.
std::vector<uint8_t> Sickle(float turn) {
    Canvas c(128, 128, 0x00000000u);
    const float cx = 64.0f, cy = 64.0f;
    const float hx = cx + 44.0f * std::cos(turn), hy = cy - 44.0f * std::sin(turn);
    c.Line(cx - 30.0f * std::cos(turn), cy + 30.0f * std::sin(turn), hx, hy, 6.0f, 0xFF5A3A20u);
    for (int i = 0; i <= 24; ++i) {
        const float a = turn + kPi / 2.0f + static_cast<float>(i) * kPi / 24.0f * 1.2f;
        const float r = 40.0f - static_cast<float>(i) * 0.6f;
        const float x = hx + r * std::cos(a) - 40.0f * std::cos(turn + kPi / 2.0f);
        const float y = hy - r * std::sin(a) + 40.0f * std::sin(turn + kPi / 2.0f);
        c.FillCircle(x, y, 6.0f - static_cast<float>(i) * 0.2f, 0xFFD8E0F0u);
    }
    return Bmp32(c);
}

void Build(DataTree& tree) {
    AddDataFile(tree, "data/character/harra/kama_000.bmp", Sickle(0.0f));
    AddDataFile(tree, "data/character/harra/kama_001.bmp", Sickle(kPi / 4.0f));
}

const ContentRegistrar registrar(35, "harra images", Build);

}  // namespace
}  // namespace datatool
