// Vessa's own battle content: the motions her steps wait for and her familiar's picture (her shots, laser and
// cards are effects, written with the others).
//
// Each shot motion winds up with the pre-shot flash (a type-1 event) and loops one kind-5 frame carrying the fire
// event: the fan fires once per loop until its six shots are out, the laser's event comes round every 10 frames
// (the first inside the step's first 20 frames, which the laser lets pass), and the scatter's frame fires on every
// third tick. The rising strike flashes its effect as it leaves the ground and loops its kind-5 frame while she
// rises; SP_00 is her fall. The charge steps back in ATTACK03 and rushes through the target in SP_01.
#include <cmath>

#include "tools/Canvas.h"
#include "tools/DataTree.h"
#include "tools/content/BattleArt.h"
#include "tools/content/MotionWriter.h"

namespace datatool {
namespace {

void VessaMotions(MotionWriter& m) {
    m.Add("[ATTACK02]", {{Pose::Attack0, 4, 2},
                         {Pose::Attack1, 4, 3, 0, true, {m.PreShot(0, 1)}},
                         {Pose::Attack1, 4, 5, 0, true},
                         {Pose::Attack0, 8, 6}});
    m.Add("[SP_00]", {{Pose::Float, 6, 3}, {Pose::Float, 6, 5}});
    m.Add("[ATTACK03]", {{Pose::Attack0, 6, 0}, {Pose::Back, 6, 4}, {Pose::Attack0, 4, 6}});
    m.Add("[SP_01]", {{Pose::Attack1, 4, 3, 0, true}, {Pose::Attack1, 4, 5, 0, true}, {Pose::Attack0, 8, 6}});
    m.Add("[SHOT01]", {{Pose::Shot0, 8, 0, 0, false, {m.PreShot(0, 2)}},
                       {Pose::Shot1, 8, 5, 0, false, {m.Fire(0, 2)}},
                       {Pose::Shot0, 10, 6}});
    m.Add("[SHOT02]", {{Pose::Shot0, 8, 0, 0, false, {m.PreShot(0, 2)}},
                       {Pose::Shot1, 10, 5, 0, false, {m.Fire(0, 1)}},
                       {Pose::Shot0, 12, 6}});
    m.Add("[SHOT03]", {{Pose::Shot0, 8, 0, 0, false, {m.PreShot(0, 2)}},
                       {Pose::Shot1, 6, 5, 0, false, {m.Fire(0, 0)}},
                       {Pose::Shot0, 10, 6}});
}

// The familiar: a six-armed ice crystal on a pale glow.
std::vector<uint8_t> Crystal() {
    constexpr float kPi = 3.14159265f;
    Canvas c(32, 32, 0x00000000u);
    c.FillCircle(16, 16, 9, 0x8080C0F0u);
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * kPi / 3.0f;
        c.Line(16, 16, 16 + 13 * std::cos(a), 16 - 13 * std::sin(a), 2, 0xFFE8F4FFu);
    }
    c.FillCircle(16, 16, 3, 0xFFFFFFFFu);
    return Bmp32(c);
}

void Build(DataTree& tree) { AddDataFile(tree, "data/character/vessa/option_unit.bmp", Crystal()); }

const OwnMotionsShelf vessaMotions(palvo::chara::VESSA, VessaMotions);
const ContentRegistrar registrar(36, "Vessa's battle content", Build);

}  // namespace
}  // namespace datatool
