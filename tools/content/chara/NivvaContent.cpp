// Nivva's own content: the battle motions whose fire events her counted steps loop over, and the picture of her
// familiar. Her shot's and her card's effects are in the common effect table.
#include "tools/Canvas.h"
#include "tools/DataTree.h"
#include "tools/content/BattleArt.h"
#include "tools/content/CharacterTable.h"
#include "tools/content/MotionWriter.h"

namespace datatool {
namespace {

// Each shot motion: a wind-up, one looping kind-5 frame with a fire event at its tick 2 (the steps loop it until
// their count is fired: 11 shots, 5 volleys, 2 shots), and a closing frame the step runs out on.
void NivvaMotions(MotionWriter& m) {
    const int32_t loop[] = {6, 10, 10};  // the stream is quick, the fan and the pair slower
    const char* labels[] = {"[SHOT01]", "[SHOT02]", "[SHOT03]"};
    for (int k = 0; k < 3; ++k)
        m.Add(labels[k], {{Pose::Shot0, 6, 0}, {Pose::Shot1, loop[k], 5, 0, false, {m.Fire(0, 2)}}, {Pose::Shot0, 8, 6}});
}

const OwnMotionsShelf motions(palvo::chara::NIVVA, NivvaMotions);

// The familiar: a green leaf with its vein.
std::vector<uint8_t> Leaf() {
    Canvas c(32, 32, 0x00000000u);
    c.FillCircle(16, 16, 10, 0xFF40A050u);
    c.FillCircle(11, 11, 6, 0xFF40A050u);
    c.FillCircle(21, 21, 6, 0xFF40A050u);
    c.Line(6, 6, 27, 27, 2, 0xFFB0E090u);
    return Bmp32(c);
}

void Build(DataTree& tree) { AddDataFile(tree, "data/character/nivva/option_unit.bmp", Leaf()); }

const ContentRegistrar registrar(35, "Nivva's pictures", Build);

}  // namespace
}  // namespace datatool
