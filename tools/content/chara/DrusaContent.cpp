// Drusa's own content: the battle motions its attacks wait for, and the two fairies of its bit attack. Its ring
// shots play the common "eff_zako_shot"; its card's shots use the bosses' spell bullet.
//
// SHOT01 (the rings) plays 72 frames, so the eleven volleys at state timers 30..60 all come while it runs; SHOT02
// (the floor fans) fires once, on tick 2 of its firing frame; SHOT03 (the bits) sends a green fairy (sub 0) and a
// red one (sub 1) on the same tick.
#include <cstdint>
#include <vector>

#include "tools/Canvas.h"
#include "tools/DataTree.h"
#include "tools/content/BattleArt.h"
#include "tools/content/CharacterTable.h"
#include "tools/content/MotionWriter.h"

namespace datatool {
namespace {

void DrusaMotions(MotionWriter& m) {
    m.Add("[SHOT01]", {{Pose::Shot0, 12, 0, kEventPreShot}, {Pose::Shot1, 50, 4}, {Pose::Shot0, 10, 6}});
    m.Add("[SHOT02]", {{Pose::Shot0, 12, 0, kEventPreShot}, {Pose::Shot1, 20, 3, 0, false, {m.Fire(0, 2)}},
                       {Pose::Shot0, 10, 6}});
    m.Add("[SHOT03]", {{Pose::Shot0, 12, 0, kEventPreShot},
                       {Pose::Shot1, 20, 3, 0, false, {m.Fire(0, 2), m.Fire(1, 2)}},
                       {Pose::Shot0, 10, 6}});
}

// A small fairy on clear ground (the quad is alpha-blended): a body, a head and two pairs of wings in the
// fairy's colour.
std::vector<uint8_t> Fairy(uint32_t wings, uint32_t dress) {
    Canvas c(64, 64, 0x00000000u);
    c.FillCircle(18, 24, 12, wings);
    c.FillCircle(46, 24, 12, wings);
    c.FillCircle(20, 42, 8, wings);
    c.FillCircle(44, 42, 8, wings);
    c.FillRect(26, 30, 12, 22, dress);
    c.FillCircle(32, 22, 9, 0xFFF8E0C8u);
    c.FillCircle(32, 16, 7, dress);
    return Bmp32(c);
}

void Build(DataTree& tree) {
    AddDataFile(tree, "data/character/drusa/littlefairy_green_000.bmp", Fairy(0xFF60E080u, 0xFF208040u));
    AddDataFile(tree, "data/character/drusa/littlefairy_red_000.bmp", Fairy(0xFFF07070u, 0xFFA02020u));
}

const OwnMotionsShelf drusaMotions(palvo::chara::DRUSA, DrusaMotions);
const ContentRegistrar registrar(35, "drusa content", Build);

}  // namespace
}  // namespace datatool
