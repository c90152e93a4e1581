// Mirel's pictures: her two dolls, Pinnet (blue dress, fair hair) and Hessel (red dress, dark hair), standing,
// walking, dashing, shooting and cutting. Pinnet standing is also the familiar's picture. Drawn on a clear ground:
// the dolls are drawn alpha-tested among the units.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/Canvas.h"
#include "tools/DataTree.h"
#include "tools/content/BattleArt.h"
#include "tools/content/CharacterTable.h"

namespace datatool {
namespace {

struct DollLook {
    const char* name;
    uint32_t dress;
    uint32_t hair;
};
const DollLook kDolls[2] = {{"pinnet", 0xFF3060D0u, 0xFFF0E080u}, {"hessel", 0xFFC03040u, 0xFF402020u}};

// A small doll, facing left: head, hair, dress; lean tilts it forward (a dash), arm reaches out in front (a
// shot or a cut) and the step swings the legs.
std::vector<uint8_t> Doll(const DollLook& d, int size, float lean, float arm, int step) {
    Canvas c(size, size, 0x00000000u);
    const float s = static_cast<float>(size) / 32.0f;
    const float cx = 16.0f * s - lean * 4.0f * s;
    c.FillCircle(cx, 9.0f * s, 5.0f * s, 0xFFF8E0D0u);                       // face
    c.FillRect(static_cast<int>(cx - 5 * s), static_cast<int>(3 * s), static_cast<int>(10 * s),
               static_cast<int>(4 * s), d.hair);                              // hair
    c.FillRect(static_cast<int>(cx - 6 * s + lean * 2 * s), static_cast<int>(14 * s), static_cast<int>(12 * s),
               static_cast<int>(11 * s), d.dress);                            // dress
    const float legSwing = static_cast<float>(step % 3 - 1) * 2.0f * s;
    c.Line(cx - 2 * s + lean * 4 * s, 25 * s, cx - 2 * s + lean * 4 * s - legSwing, 30 * s, 2 * s, 0xFF303030u);
    c.Line(cx + 2 * s + lean * 4 * s, 25 * s, cx + 2 * s + lean * 4 * s + legSwing, 30 * s, 2 * s, 0xFF303030u);
    if (arm > 0.0f) c.Line(cx - 4 * s, 17 * s, cx - 4 * s - arm * 10 * s, 16 * s - arm * 3 * s, 2 * s, 0xFFF8E0D0u);
    return Bmp32(c);
}

// A cutting pose: the arm sweeps round through the six pictures with a pale arc of the blade.
std::vector<uint8_t> Cut(const DollLook& d, int frame) {
    Canvas c(64, 64, 0x00000000u);
    const float a = 3.14159265f * (0.2f + 0.3f * static_cast<float>(frame));
    c.FillCircle(32, 18, 9, 0xFFF8E0D0u);
    c.FillRect(23, 8, 18, 7, d.hair);
    c.FillRect(22, 28, 20, 22, d.dress);
    c.Line(32, 32, 32 - 28 * std::cos(a), 32 - 28 * std::sin(a), 3, 0xFFE8F0FFu);
    c.Line(32, 32, 32 - 14 * std::cos(a), 32 - 14 * std::sin(a), 3, 0xFFF8E0D0u);
    return Bmp32(c);
}

void Build(DataTree& tree) {
    const std::string folder = "data/character/mirel/";
    AddDataFile(tree, folder + "option_unit.bmp", Doll(kDolls[0], 32, 0.0f, 0.0f, 1));
    AddDataFile(tree, folder + "hessel_idle.bmp", Doll(kDolls[1], 32, 0.0f, 0.0f, 1));
    for (const DollLook& d : kDolls) {
        char path[96];
        for (int i = 0; i < 3; ++i) {
            std::snprintf(path, sizeof(path), "%s%s_walk_%03d.bmp", folder.c_str(), d.name, i);
            AddDataFile(tree, path, Doll(d, 32, 0.0f, 0.0f, i));
        }
        AddDataFile(tree, folder + d.name + "_dash.bmp", Doll(d, 64, 1.0f, 0.5f, 0));
        for (int i = 0; i < 2; ++i) {
            std::snprintf(path, sizeof(path), "%s%s_shot01_%03d.bmp", folder.c_str(), d.name, i);
            AddDataFile(tree, path, Doll(d, 32, 0.0f, 0.5f + 0.5f * static_cast<float>(i), 1));
        }
        for (int i = 0; i < 6; ++i) {
            std::snprintf(path, sizeof(path), "%s%s_attack_%03d.bmp", folder.c_str(), d.name, i);
            AddDataFile(tree, path, Cut(d, i));
        }
    }
}

const ContentRegistrar registrar(36, "mirel pictures", Build);

}  // namespace
}  // namespace datatool
