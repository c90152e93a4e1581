// Ossia's own content: the battle motions whose fire events her counted steps loop over, and the four pictures of
// her familiar's blink. Her shots' effect is in the common effect table.
#include <cmath>
#include <cstdio>

#include "tools/Canvas.h"
#include "tools/DataTree.h"
#include "tools/content/BattleArt.h"
#include "tools/content/CharacterTable.h"
#include "tools/content/MotionWriter.h"

namespace datatool {
namespace {

// Each shot motion: a wind-up, one looping kind-5 frame with a fire event at its tick 2 (the steps loop it for 9
// events of the stream, 4 of the floating and of the bouncing pairs), and a closing frame the step runs out on.
void OssiaMotions(MotionWriter& m) {
    const int32_t loop[] = {6, 10, 10};
    const char* labels[] = {"[SHOT01]", "[SHOT02]", "[SHOT03]"};
    for (int k = 0; k < 3; ++k)
        m.Add(labels[k], {{Pose::Shot0, 6, 0}, {Pose::Shot1, loop[k], 5, 0, false, {m.Fire(0, 2)}}, {Pose::Shot0, 8, 6}});
}

const OwnMotionsShelf motions(palvo::chara::OSSIA, OssiaMotions);

// The familiar: a small star whose eye opens (0), half shuts (1), shuts (2) and glints (3).
std::vector<uint8_t> Star(int look) {
    constexpr float kPi = 3.14159265f;
    Canvas c(32, 32, 0x00000000u);
    for (int i = 0; i < 5; ++i) {
        const float a = kPi / 2 + static_cast<float>(i) * 2 * kPi / 5;
        c.Line(16, 16, 16 + 14 * std::cos(a), 16 - 14 * std::sin(a), 5, 0xFFD0A040u);
    }
    c.FillCircle(16, 16, 7, 0xFFF0D070u);
    const int open[] = {4, 2, 0, 4};
    if (open[look] > 0) c.FillRect(13, 16 - open[look] / 2, 6, open[look], 0xFF6040A0u);
    else c.Line(12, 16, 20, 16, 1, 0xFF6040A0u);
    if (look == 3) c.FillCircle(20, 11, 2, 0xFFFFFFFFu);
    return Bmp32(c);
}

void Build(DataTree& tree) {
    for (int i = 0; i < 4; ++i) {
        char path[64];
        std::snprintf(path, sizeof(path), "data/character/ossia/option_unit_%03d.bmp", i);
        AddDataFile(tree, path, Star(i));
    }
}

const ContentRegistrar registrar(35, "Ossia's pictures", Build);

}  // namespace
}  // namespace datatool
