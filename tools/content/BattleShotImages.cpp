// The pictures of the battle characters' own shots and familiars: Orlen's two talismans (a paper strip with a
// red seal, and a round charm), the twelve images of her familiar's paper doll turning, and the small glowing
// bullet of the bosses' spell cards. Each stands on clear ground: the talismans are drawn with alpha blending,
// and whatever blends the bullet, a clear black adds nothing and covers nothing.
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

constexpr float kPi = 3.14159265f;

// A paper strip with a red seal and a stroke of writing.
std::vector<uint8_t> StripCharm() {
    Canvas c(32, 32, 0x00000000u);
    c.FillRect(10, 2, 12, 28, 0xFFF4ECD8u);
    c.FrameRect(10, 2, 12, 28, 1, 0xFFB03020u);
    c.FillCircle(16, 10, 4, 0xFFD03020u);
    c.Line(16, 16, 16, 27, 2, 0xFF302020u);
    return Bmp32(c);
}

// A round charm: a paper disc with a star seal.
std::vector<uint8_t> RoundCharm() {
    Canvas c(64, 64, 0x00000000u);
    c.FillCircle(32, 32, 28, 0xFFF4ECD8u);
    c.FillCircle(32, 32, 20, 0xFFD03020u);
    for (int i = 0; i < 5; ++i) {
        const float a0 = kPi / 2 + i * 4 * kPi / 5, a1 = a0 + 4 * kPi / 5;
        c.Line(32 + 16 * std::cos(a0), 32 - 16 * std::sin(a0), 32 + 16 * std::cos(a1), 32 - 16 * std::sin(a1), 2,
               0xFFFFF0C0u);
    }
    return Bmp32(c);
}

// The familiar's paper doll seen at one of twelve turns: its width follows the turn.
std::vector<uint8_t> Doll(int turn) {
    Canvas c(32, 32, 0x00000000u);
    const float w = 3.0f + 9.0f * std::fabs(std::cos(static_cast<float>(turn) * kPi / 12.0f));
    const int half = static_cast<int>(w);
    c.FillCircle(16, 8, static_cast<float>(half) * 0.5f + 2.0f, 0xFFFFFFFFu);
    c.FillRect(16 - half, 12, 2 * half, 16, 0xFFFFFFFFu);
    c.FillRect(16 - half / 2, 14, half, 2, 0xFFD03020u);
    return Bmp32(c);
}

// The spell bullet: a bright core in a soft pink glow.
std::vector<uint8_t> SpellBullet() {
    Canvas c(16, 16, 0x00000000u);
    for (int r = 8; r >= 1; --r) {
        const uint32_t level = static_cast<uint32_t>(255 - r * 24);
        c.FillCircle(8, 8, static_cast<float>(r), 0xFF000000u | level << 16 | (level / 3) << 8 | (level * 2 / 3));
    }
    c.FillCircle(8, 8, 2.5f, 0xFFFFFFFFu);
    return Bmp32(c);
}

void Build(DataTree& tree) {
    AddDataFile(tree, "data/character/orlen/charm_a.bmp", StripCharm());
    AddDataFile(tree, "data/character/orlen/charm_02.bmp", RoundCharm());
    for (int i = 0; i < 12; ++i) {
        char path[64];
        std::snprintf(path, sizeof(path), "data/character/orlen/option_unit_%03d.bmp", i);
        AddDataFile(tree, path, Doll(i));
    }
    AddDataFile(tree, "data/game/effect/spell_bullet.bmp", SpellBullet());
}

const ContentRegistrar registrar(35, "battle shot images", Build);

}  // namespace
}  // namespace datatool
