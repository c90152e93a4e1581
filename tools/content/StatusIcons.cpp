// The 18 status icons of "data/game/interface/": 32 x 32 badges, reddish for the ailments, green for the
// good statuses, blue for the raised ones and purple for the lowered ones, each with a short label.
#include "engine/assets/BmpFile.h"
#include "game/data/StatusId.h"
#include "tools/Canvas.h"
#include "tools/content/CharacterTable.h"

namespace datatool {
namespace {

struct Icon {
    const char* label;
    uint32_t colour;
};

constexpr uint32_t kAilment = 0xFFB03030u, kGood = 0xFF30A050u, kUp = 0xFF3060C0u, kDown = 0xFF803090u;

constexpr Icon kIcons[palvo::kStatusCount] = {
    {"PSN", kAilment}, {"RGN", kGood},     {"DRK", kGood},     {"SLP", kAilment}, {"DAL", kAilment},
    {"CHN", kAilment}, {"BLS", kGood},     {"CRS", kAilment},  {"BRN", kAilment}, {"FRS", kAilment},
    {"MAG+", kUp},     {"MEN+", kUp},      {"POW+", kUp},      {"INT+", kUp},     {"MAG-", kDown},
    {"MEN-", kDown},   {"POW-", kDown},    {"INT-", kDown},
};

std::vector<uint8_t> DrawIcon(const Icon& icon) {
    Canvas canvas(32, 32, 0);
    canvas.FillCircle(15.5f, 15.5f, 15.5f, 0xFF101010u);
    canvas.FillCircle(15.5f, 15.5f, 14.0f, icon.colour);
    canvas.TextCentered(17, 13, icon.label, 0xFF000000u);
    canvas.TextCentered(16, 12, icon.label, 0xFFFFFFFFu);
    return kovolib::WriteBmp32(canvas.Rgba().data(), 32, 32);
}

void Build(DataTree& tree) {
    for (palvo::STATUS_ID s = 0; s < palvo::kStatusCount; ++s)
        AddDataFile(tree, palvo::GetStatusIconPath(s), DrawIcon(kIcons[s]));
}

const ContentRegistrar registrar(33, "status icons", Build);

}  // namespace
}  // namespace datatool
