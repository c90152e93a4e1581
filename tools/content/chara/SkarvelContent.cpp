// Skarvel's own content: the shot motion its bursts start on, and the four orbs of its bits.
//
// SHOT01 fires once per play on tick 2 of its firing frame (the bits ignore a start while their burst runs) and
// carries no kind-2 frame, so an attack ends 60 frames in, once bit 0's 120-frame burst is over and the motion
// has run out.
#include <cstdint>
#include <vector>

#include "tools/Canvas.h"
#include "tools/DataTree.h"
#include "tools/content/BattleArt.h"
#include "tools/content/CharacterTable.h"
#include "tools/content/MotionWriter.h"

namespace datatool {
namespace {

void SkarvelMotions(MotionWriter& m) {
    m.Add("[SHOT01]", {{Pose::Shot0, 12, 0, kEventPreShot}, {Pose::Shot1, 30, 3, 0, false, {m.Fire(0, 2)}},
                       {Pose::Shot0, 10, 6}});
}

// A glowing orb in the bit's colour, with a bright core, on clear ground (the quad is alpha-blended).
std::vector<uint8_t> Orb(uint32_t colour) {
    Canvas c(32, 32, 0x00000000u);
    c.FillCircle(16, 16, 14, colour);
    c.FillCircle(16, 16, 8, (colour & 0xFF000000u) | (((colour & 0x00FEFEFEu) >> 1) + 0x007F7F7Fu));
    c.FillCircle(16, 16, 3, 0xFFFFFFFFu);
    return Bmp32(c);
}

void Build(DataTree& tree) {
    AddDataFile(tree, "data/character/skarvel/option_blue.bmp", Orb(0xFF3050F0u));
    AddDataFile(tree, "data/character/skarvel/option_green.bmp", Orb(0xFF30C050u));
    AddDataFile(tree, "data/character/skarvel/option_purple.bmp", Orb(0xFF9030D0u));
    AddDataFile(tree, "data/character/skarvel/option_red.bmp", Orb(0xFFE03030u));
}

const OwnMotionsShelf skarvelMotions(palvo::chara::SKARVEL, SkarvelMotions);
const ContentRegistrar registrar(35, "skarvel content", Build);

}  // namespace
}  // namespace datatool
