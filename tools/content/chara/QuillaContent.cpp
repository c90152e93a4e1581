// Quilla's own battle content: the motions her steps wait for, her knife's picture and the twelve pictures of her
// familiar (her slashes and card are effects, written with the others).
//
// Her blow (ATTACK01) and flurry (ATTACK03) carry type-1 events at the blade, where a landed hit leaves its slash
// (the flurry's sub 1; its sub 0 at tick 1 of the first striking frame starts the flurry's effect). Each shot
// motion holds one firing frame; SHOT02, the throw from beside the target, winds up for 10 frames while she widens
// back into sight and closes with a kind-6 frame while she narrows away. SP_03 is one looping frame for the
// vanish, SP_04 the landing at home.
#include <cmath>
#include <algorithm>
#include <cstdio>

#include "tools/Canvas.h"
#include "tools/DataTree.h"
#include "tools/content/BattleArt.h"
#include "tools/content/MotionWriter.h"

namespace datatool {
namespace {

constexpr float kPi = 3.14159265f;

void QuillaMotions(MotionWriter& m) {
    m.Add("[ATTACK01]", {{Pose::Attack0, 6, 0},
                         {Pose::Attack1, 6, 3, 0, true, {m.PreShot(0, 3)}},
                         {Pose::Attack1, 4, 5, 0, true, {m.PreShot(0, 3)}},
                         {Pose::Attack0, 8, 6}});
    m.Add("[ATTACK03]", {{Pose::Attack0, 4, 0},
                         {Pose::Attack1, 5, 3, 0, true, {m.PreShot(0, 1), m.PreShot(1, 2)}},
                         {Pose::Attack0, 5, 3, 0, true, {m.PreShot(1, 2)}},
                         {Pose::Attack1, 5, 3, 0, true, {m.PreShot(1, 2)}},
                         {Pose::Attack0, 5, 3, 0, true, {m.PreShot(1, 2)}},
                         {Pose::Attack1, 5, 3, 0, true, {m.PreShot(1, 2)}},
                         {Pose::Attack0, 8, 6}});
    m.Add("[SHOT01]", {{Pose::Shot0, 8, 0}, {Pose::Shot1, 8, 3, 0, false, {m.Fire(0, 2)}}, {Pose::Shot0, 10, 6}});
    m.Add("[SHOT02]", {{Pose::Shot0, 10, 0}, {Pose::Shot1, 8, 3, 0, false, {m.Fire(0, 2)}}, {Pose::Shot0, 8, 6}});
    m.Add("[SHOT03]", {{Pose::Shot0, 8, 0}, {Pose::Shot1, 8, 3, 0, false, {m.Fire(0, 2)}}, {Pose::Shot0, 10, 6}});
    m.Add("[SP_03]", {{Pose::Float, 8, 5}});
    m.Add("[SP_04]", {{Pose::Back, 6, 0}, {Pose::Idle0, 8, 6}});
}

// The knife, pointing right along the quad's long side: a steel blade and a dark grip, on clear ground (the
// knife is alpha-blended; its trail adds it, to which clear black adds nothing).
std::vector<uint8_t> Knife() {
    Canvas c(64, 32, 0x00000000u);
    c.FillRect(4, 14, 14, 4, 0xFF503020u);
    c.FillRect(18, 11, 3, 10, 0xFF808080u);
    for (int x = 21; x < 60; ++x) {
        const int half = std::max(1, 4 - (x - 21) / 10);
        c.FillRect(x, 16 - half, 1, 2 * half, 0xFFD8E0F0u);
    }
    return Bmp32(c);
}

// The familiar: a folding fan seen at one of twelve turns; its spread follows the turn.
std::vector<uint8_t> Fan(int turn) {
    Canvas c(32, 32, 0x00000000u);
    const float spread = 0.35f + 0.45f * std::fabs(std::cos(static_cast<float>(turn) * kPi / 12.0f));
    for (int rib = -3; rib <= 3; ++rib) {
        const float a = kPi / 2 + spread * static_cast<float>(rib) / 3.0f;
        c.Line(16, 28, 16 + 13 * std::cos(a), 28 - 22 * std::sin(a), 3, rib % 2 ? 0xFFF0C0F0u : 0xFFA050C0u);
    }
    c.FillCircle(16, 28, 2.5f, 0xFF402040u);
    return Bmp32(c);
}

void Build(DataTree& tree) {
    AddDataFile(tree, "data/game/effect/knife1.bmp", Knife());
    for (int i = 0; i < 12; ++i) {
        char path[64];
        std::snprintf(path, sizeof(path), "data/character/quilla/option_unit_%03d.bmp", i);
        AddDataFile(tree, path, Fan(i));
    }
}

const OwnMotionsShelf quillaMotions(palvo::chara::QUILLA, QuillaMotions);
const ContentRegistrar registrar(37, "Quilla's battle content", Build);

}  // namespace
}  // namespace datatool
