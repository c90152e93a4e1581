// Pimba's own content: the battle motions her dash and her jumps wait for, and the pictures of her tiger (flying
// and holding) and of her familiar. Her bouncing shot's effect is in the common effect table.
#include <cmath>

#include "tools/Canvas.h"
#include "tools/DataTree.h"
#include "tools/content/BattleArt.h"
#include "tools/content/CharacterTable.h"
#include "tools/content/MotionWriter.h"

namespace datatool {
namespace {

// SHOT01 (the dash): a wind-up closing on a kind-2 frame, when she sets off, then one kind-5 frame that loops
// until she is home again. SHOT02 and SHOT03: one volley from the top of the jump, fired at tick 2 of the firing
// frame. SP_00 (the jump) rises on its middle frames; SP_01 (the fall) lands on its kind-6 frame.
void PimbaMotions(MotionWriter& m) {
    m.Add("[SHOT01]", {{Pose::Shot0, 8, 0}, {Pose::Dash, 4, 2}, {Pose::Dash, 8, 5}});
    for (const char* label : {"[SHOT02]", "[SHOT03]"})
        m.Add(label, {{Pose::Shot0, 4, 0}, {Pose::Shot1, 8, 3, 0, false, {m.Fire(0, 2)}}, {Pose::Shot0, 8, 6}});
    m.Add("[SP_00]", {{Pose::Float, 4, 3}, {Pose::Float, 4, 5}});
    m.Add("[SP_01]", {{Pose::Float, 6, 3}, {Pose::Float, 6, 5}, {Pose::Back, 8, 6}});
}

const OwnMotionsShelf motions(palvo::chara::PIMBA, PimbaMotions);

constexpr uint32_t kFur = 0xFFF0A030u;
constexpr uint32_t kStripe = 0xFF302010u;
constexpr uint32_t kWhite = 0xFFFFF8E8u;

// The tiger seen from the side, facing left: a long body, a round head, stripes; holding, its forepaws reach
// down with claws out.
std::vector<uint8_t> Tiger(bool holding) {
    Canvas c(64, 64, 0x00000000u);
    c.FillRect(22, 26, 32, 16, kFur);
    c.FillCircle(18, 28, 11, kFur);
    c.FillCircle(14, 32, 4, kWhite);
    c.FillCircle(13, 24, 2, kStripe);
    c.FillCircle(12, 18, 3, kFur);
    c.FillCircle(22, 18, 3, kFur);
    for (int x = 28; x < 52; x += 7) c.Line(x, 26, x + 3, 40, 2, kStripe);
    c.Line(54, 30, 62, 20, 3, kFur);
    if (holding) {
        for (int x : {20, 34}) {
            c.FillRect(x, 40, 6, 16, kFur);
            for (int k = 0; k < 3; ++k) c.Line(x + 2 * k, 56, x + 2 * k - 1, 61, 1, kWhite);
        }
    } else {
        c.Line(26, 42, 16, 50, 4, kFur);
        c.Line(48, 42, 58, 50, 4, kFur);
    }
    return Bmp32(c);
}

// The familiar: a small ember with a bright heart.
std::vector<uint8_t> Ember() {
    Canvas c(32, 32, 0x00000000u);
    c.FillCircle(16, 18, 11, 0xFFE06020u);
    c.Line(16, 4, 16, 14, 5, 0xFFE06020u);
    c.FillCircle(16, 19, 6, 0xFFFFC040u);
    c.FillCircle(16, 20, 3, 0xFFFFF8C0u);
    return Bmp32(c);
}

void Build(DataTree& tree) {
    AddDataFile(tree, "data/character/pimba/tora_000.bmp", Tiger(false));
    AddDataFile(tree, "data/character/pimba/tora_001.bmp", Tiger(true));
    AddDataFile(tree, "data/character/pimba/option_unit.bmp", Ember());
}

const ContentRegistrar registrar(35, "Pimba's pictures", Build);

}  // namespace
}  // namespace datatool
