// Kalda's content: its own shot motion (a looping frame its attacks hold by their state frames, then closing
// frames) and the pictures of its sword and knife, drawn on a clear ground.
#include <vector>

#include "tools/Canvas.h"
#include "tools/DataTree.h"
#include "tools/content/BattleArt.h"
#include "tools/content/CharacterTable.h"
#include "tools/content/MotionWriter.h"

namespace datatool {
namespace {

void KaldaMotions(MotionWriter& m) {
    m.Add("[SHOT01]", {{Pose::Shot0, 10, 0, kEventPreShot}, {Pose::Shot1, 20, 5}, {Pose::Shot0, 12, 6}});
}

const OwnMotionsShelf kaldaMotions(palvo::chara::KALDA, KaldaMotions);

// A blade pointing right (the shots turn the picture to their flight): a hilt on the left, a guard, and a long
// pale blade; the knife's is shorter, with a ring for a pommel.
std::vector<uint8_t> Blade(bool knife) {
    Canvas c(64, 32, 0x00000000u);
    const int tipX = knife ? 56 : 62;
    const int bladeFrom = knife ? 24 : 18;
    c.FillRect(bladeFrom, 13, tipX - bladeFrom - 6, 6, 0xFFE0E8F8u);
    for (int i = 0; i < 6; ++i) c.FillRect(tipX - 6 + i, 13 + i / 2, 1, 6 - i, 0xFFE0E8F8u);
    c.Line(static_cast<float>(bladeFrom), 15.0f, static_cast<float>(tipX - 4), 15.0f, 1.0f, 0xFFFFFFFFu);
    c.FillRect(bladeFrom - 3, 8, 3, 16, knife ? 0xFF404860u : 0xFFC0A040u);
    c.FillRect(knife ? 10 : 4, 14, bladeFrom - (knife ? 13 : 7), 4, 0xFF604030u);
    if (knife) c.FillCircle(8.0f, 16.0f, 3.0f, 0xFF404860u);
    return Bmp32(c);
}

void Build(DataTree& tree) {
    AddDataFile(tree, "data/game/effect/sword1.bmp", Blade(false));
    AddDataFile(tree, "data/game/effect/knife2.bmp", Blade(true));
}

const ContentRegistrar registrar(35, "kalda images", Build);

}  // namespace
}  // namespace datatool
