#include "tools/ContactSheet.h"

#include <algorithm>

#include "engine/assets/PngFile.h"
#include "tools/Canvas.h"
#include "tools/DrawKit.h"
#include "tools/content/CharacterSprites.h"
#include "tools/content/CharacterTable.h"

namespace datatool {
namespace {

constexpr int kScale = 2;  // the game draws the frames twice their size
constexpr int kCell = 120;
constexpr int kLabelBand = 12;
constexpr uint32_t kBackdrop = 0xFF3A4048u;

// Copies the picture scale times larger, its clear pixels left as they are.
void Blit(Canvas& sheet, const Canvas& picture, const std::vector<uint32_t>* colours, int x, int y, int scale) {
    for (int py = 0; py < picture.height(); ++py)
        for (int px = 0; px < picture.width(); ++px) {
            uint32_t v = picture.Get(px, py);
            if (colours) v = v < colours->size() ? (*colours)[v] : 0;
            if ((v >> 24) == 0) continue;
            if ((v >> 24) < 255) v = Mix(sheet.Get(std::min(x + px * scale, sheet.width() - 1), std::min(y + py * scale, sheet.height() - 1)),
                                         Opaque(v), static_cast<float>(v >> 24) / 255.0f);
            sheet.FillRect(x + px * scale, y + py * scale, scale, scale, v);
        }
}

}  // namespace

std::vector<uint8_t> DrawContactSheet() {
    std::vector<const CharaPlan*> cast;
    size_t columns = 0;
    for (const CharaPlan& plan : CharaPlans())
        if (ShownInField(plan)) {
            cast.push_back(&plan);
            columns = std::max(columns, SpritePoses(plan).size());
        }
    const int width = static_cast<int>(columns) * kCell + 80;
    const int height = static_cast<int>(cast.size()) * (kCell + kLabelBand) + 8;
    Canvas sheet(width, height, kBackdrop);
    int y = 4;
    for (const CharaPlan* plan : cast) {
        sheet.Text(4, y + 2, plan->label, 0xFFE0E0E0u, 1);
        const std::vector<uint32_t> colours = SpriteColours(*plan);
        int x = 80;
        for (Pose pose : SpritePoses(*plan)) {
            const Canvas frame = DrawSpriteIndices(*plan, pose);
            const int fx = x + (kCell - frame.width() * kScale) / 2, fy = y + kLabelBand + (kCell - frame.height() * kScale) / 2;
            sheet.FrameRect(fx - 1, fy - 1, frame.width() * kScale + 2, frame.height() * kScale + 2, 1, 0xFF505860u);
            Blit(sheet, frame, &colours, fx, fy, kScale);
            sheet.Text(x + 2, y + 2, PoseName(pose), 0xFF909890u, 1);
            x += kCell;
        }
        y += kCell + kLabelBand;
    }
    return kovolib::WritePngRgba(sheet.Rgba().data(), sheet.width(), sheet.height(), false);
}

}  // namespace datatool
