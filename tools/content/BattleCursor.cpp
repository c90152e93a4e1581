// The battle's target cursor: a 64 x 64 picture drawn centred over the enemy under aim, a downward arrow in a
// bright ring, open at the centre so the enemy's name caption and the figure below stay readable.
#include <vector>

#include "tools/Canvas.h"
#include "tools/DataTree.h"
#include "tools/content/BattleArt.h"

namespace datatool {
namespace {

std::vector<uint8_t> TargetCursor() {
    constexpr uint32_t kClear = 0x00000000u;
    constexpr uint32_t kRing = 0xFFFF6040u;
    constexpr uint32_t kEdge = 0xFF501000u;
    Canvas canvas(64, 64, kClear);
    // The ring: a dark edge with the bright band inside it, then cleared at the centre.
    canvas.FillCircle(32.0f, 32.0f, 26.0f, kEdge);
    canvas.FillCircle(32.0f, 32.0f, 24.0f, kRing);
    canvas.FillCircle(32.0f, 32.0f, 20.0f, kEdge);
    canvas.FillCircle(32.0f, 32.0f, 18.0f, kClear);
    // The arrow above the centre, pointing down at the target.
    for (int row = 0; row < 14; ++row) {
        const int half = 7 - row / 2;
        canvas.FillRect(32 - half, 8 + row, 2 * half, 1, kRing);
    }
    canvas.Line(25.0f, 8.0f, 32.0f, 22.0f, 1.0f, kEdge);
    canvas.Line(39.0f, 8.0f, 32.0f, 22.0f, 1.0f, kEdge);
    return Bmp32(canvas);
}

void Build(DataTree& tree) { tree.Archive("data/game.dat").Add("game/interface/cursor_01.bmp", TargetCursor()); }

const ContentRegistrar registrar(20, "battle cursor", Build);

}  // namespace
}  // namespace datatool
