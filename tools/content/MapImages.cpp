// The world map's pictures, in the map archive: the map (1028 x 776 map units drawn from the upper three
// quarters of a 1024 sheet) with roads between the nine places, the heroine's small figure and the nine place
// labels, each a banner with the place's name on a 128 x 32 strip centred on the place.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/BmpFile.h"
#include "game/data/CharaId.h"
#include "tools/Canvas.h"
#include "tools/content/CharacterTable.h"
#include "tools/DataTree.h"

namespace datatool {
namespace {

constexpr uint32_t kClear = 0x00000000u;

std::vector<uint8_t> Bmp32(const Canvas& canvas) {
    return kovolib::WriteBmp32(canvas.Rgba().data(), canvas.width(), canvas.height());
}

struct Place {
    float x, y;
    const char* file;
    const char* name;
    uint32_t marker;
};
const Place kPlaces[9] = {
    {460, 60, "ostwen", "OSTWEN", 0xFFE0A040u},      {260, 30, "village", "VILLAGE", 0xFFC08040u},
    {290, -50, "tesmar", "TESMAR", 0xFFD0C060u},     {-40, -150, "forest", "FOREST", 0xFF308030u},
    {-120, -120, "mistlake", "MIST LAKE", 0xFF6090D0u}, {380, -160, "bamboo", "BAMBOO", 0xFF60B060u},
    {410, -300, "dravel", "DRAVEL", 0xFF905050u},    {-20, -280, "sunfarm", "SUN FARM", 0xFFF0D040u},
    {-100, -250, "quendal", "QUENDAL", 0xFFA070C0u},
};

// Map units (origin at the centre, y up) to sheet pixels.
float SheetX(float x) { return (x + 514.0f) * 1024.0f / 1028.0f; }
float SheetY(float y) { return (388.0f - y) * 768.0f / 776.0f; }

std::vector<uint8_t> Map() {
    Canvas c(1024, 1024, 0xFF2A5A98u);
    // The land: a large island with a lake, a forest patch and hills, over the sea.
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            const double nx = (x - 560.0) / 470.0, ny = (y - 420.0) / 360.0;
            const double edge = 1.0 + 0.08 * std::sin(x * 0.03) + 0.06 * std::cos(y * 0.04);
            if (nx * nx + ny * ny < edge) c.Set(x, y, ((x / 8 + y / 8) % 2) ? 0xFF7AB85Au : 0xFF76B456u);
        }
    c.FillCircle(SheetX(-120), SheetY(-120), 48, 0xFF5088C8u);  // the misty lake
    c.FillCircle(SheetX(-40), SheetY(-150) + 10, 40, 0xFF3E7A36u);  // the forest
    for (int i = 0; i < 5; ++i) c.FillCircle(SheetX(380) + 18 * i - 36, SheetY(-160) - 24, 10, 0xFF4E9A46u);
    for (int i = 0; i < 4; ++i) c.FillCircle(SheetX(410) - 60 + 30 * i, SheetY(-300) + 40, 16, 0xFF8A7A6Au);
    // Roads between neighbouring places.
    const int roads[][2] = {{0, 1}, {1, 2}, {2, 5}, {5, 6}, {2, 3}, {3, 4}, {3, 8}, {8, 7}, {7, 6}, {4, 8}};
    for (const auto& r : roads)
        c.Line(SheetX(kPlaces[r[0]].x), SheetY(kPlaces[r[0]].y), SheetX(kPlaces[r[1]].x), SheetY(kPlaces[r[1]].y), 3,
               0xFFD8C898u);
    return Bmp32(c);
}

// The label of a released place: a banner that starts at the strip's left end, beside the figure standing left
// of the place, and is only as long as the name needs, a coloured band of the place's own colour on each end.
// Kept short because the camera stops at x 110: Ostwen's strip, centred at x 460, shows only up to x 510.
std::vector<uint8_t> PlaceLabel(const Place& place) {
    Canvas c(128, 32, kClear);
    const int text = Canvas::TextWidth(place.name, 2);
    const int width = std::min(126, text + 20);
    c.FillRect(1, 3, width, 26, 0xFF403020u);
    c.FillRect(3, 5, width - 4, 22, 0xF0FFF6E0u);
    c.FillRect(3, 5, 4, 22, place.marker);
    c.FillRect(width - 5, 5, 4, 22, place.marker);
    c.Text(1 + (width - text) / 2, 9, place.name, 0xFF302010u, 2);
    return Bmp32(c);
}

// The heroine, small, facing the viewer, in her own colours.
std::vector<uint8_t> Figure() {
    const CharaPlan& plan = GetCharaPlan(palvo::chara::ORLEN);
    const uint32_t coat = 0xFF000000u | plan.colour, hair = 0xFF000000u | plan.accent;
    Canvas c(32, 64, kClear);
    c.FillCircle(16, 14, 9, hair);
    c.FillCircle(16, 17, 7, 0xFFF8D8B8u);
    c.FillRect(9, 26, 14, 22, coat);
    c.FillRect(11, 48, 4, 12, 0xFF403030u);
    c.FillRect(17, 48, 4, 12, 0xFF403030u);
    c.FrameRect(9, 26, 14, 22, 1, 0xFF202020u);
    return Bmp32(c);
}

void Build(DataTree& tree) {
    AddDataFile(tree, "data/map/map001.bmp", Map());
    AddDataFile(tree, "data/map/orlen.bmp", Figure());
    for (const Place& place : kPlaces) AddDataFile(tree, std::string("data/map/") + place.file + ".bmp", PlaceLabel(place));
}

const ContentRegistrar registrar(40, "world map pictures", Build);

}  // namespace
}  // namespace datatool
