// The world map's pictures, in the map archive: the map (1028 x 776 map units drawn from the upper three
// quarters of a 1024 sheet), painted: sea and a shaded island with its coast, woods, mountains, a lake, roads
// between the nine places and each place's mark; the heroine's small figure and the nine place labels, each a banner with the place's name on a 128 x 32 strip centred on the place.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/BmpFile.h"
#include "game/data/CharaId.h"
#include "tools/Canvas.h"
#include "tools/DrawKit.h"
#include "tools/content/CharacterSprites.h"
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

constexpr int kMapWidth = 1024, kMapHeight = 768;  // the part of the sheet the map quad shows

float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// How far a sheet pixel is land: above 0 on land, below in the sea. A wide island with a ragged coast, kept
// round every place.
float Land(float x, float y) {
    const float nx = (x - 560.0f) / 480.0f, ny = (y - 430.0f) / 370.0f;
    float land = 1.0f - (nx * nx + ny * ny) + 0.55f * (Fbm(x * 0.006f, y * 0.006f, 11u, 5) - 0.5f);
    for (const Place& p : kPlaces) {
        const float dx = x - SheetX(p.x), dy = y - SheetY(p.y);
        land = std::max(land, 0.25f - (dx * dx + dy * dy) / (90.0f * 90.0f) * 0.25f);
    }
    return land;
}

// The misty lake, west of the forest: above 0 in the water.
float Lake(float x, float y) {
    const float dx = (x - SheetX(-135)) / 46.0f, dy = (y - SheetY(-105)) / 30.0f;
    return 1.0f - (dx * dx + dy * dy) + 0.5f * (Fbm(x * 0.03f, y * 0.03f, 5u, 3) - 0.5f);
}

// The height of the land, 0..1: the hills rise towards the mountains in the south-east and the north.
float Height(float x, float y) {
    float h = Fbm(x * 0.01f, y * 0.01f, 23u, 5);
    const float ridge = std::exp(-std::pow((x - SheetX(470)) / 90.0f, 2.0f) - std::pow((y - SheetY(-300)) / 150.0f, 2.0f)) +
                        std::exp(-std::pow((y - 120.0f) / 60.0f, 2.0f)) * Smooth(300, 450, x) * Smooth(900, 760, x);
    return std::clamp(h * 0.6f + ridge * 0.5f, 0.0f, 1.0f);
}

// Sea, coast and land, the land lit from the upper left by its own slopes and tinted by its height.
void PaintGround(Canvas& c) {
    for (int y = 0; y < kMapHeight; ++y)
        for (int x = 0; x < kMapWidth; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const float land = Land(fx, fy), lake = Lake(fx, fy);
            uint32_t colour;
            if (land < 0 || lake > 0) {
                const float depth = lake > 0 ? Smooth(0, 0.6f, lake) : Smooth(0, 0.35f, -land);
                colour = Mix(0xFF5AA8D0u, lake > 0 ? 0xFF3C78B0u : 0xFF1E4A88u, depth);
                const float wave = ValueNoise(fx * 0.09f, fy * 0.35f, 3u);
                colour = Mix(colour, 0xFFE8F4FFu, wave > 0.82f ? (wave - 0.82f) * 2.0f : 0.0f);
                if ((land < 0 && land > -0.012f) || (lake > 0 && lake < 0.05f)) colour = Mix(colour, 0xFFF0F8FFu, 0.45f);
            } else {
                const float h = Height(fx, fy);
                const float slope = (Height(fx - 2, fy - 2) - Height(fx + 2, fy + 2)) * 9.0f;
                colour = Mix(0xFF8CC060u, 0xFF5E9A48u, Smooth(0.2f, 0.55f, h));
                colour = Mix(colour, 0xFFB0A070u, Smooth(0.5f, 0.75f, h));
                colour = Mix(colour, 0xFFD8C890u, Smooth(0.3f, 0.9f, Fbm(fx * 0.02f, fy * 0.02f, 41u, 3)) * 0.25f);
                colour = Scale(colour, 1.0f + std::clamp(slope, -0.35f, 0.35f));
                // Sand along the shore.
                const float shore = std::min(land, lake > -0.08f ? -lake : 1.0f);
                if (shore < 0.03f) colour = Mix(colour, 0xFFE8D8A0u, Smooth(0.03f, 0.0f, shore));
                if (land < 0.006f || (lake > -0.02f && lake <= 0)) colour = 0xFF4A3A28u;
            }
            const float grain = Hash01(x, y, 9u) * 0.06f - 0.03f;
            c.Set(x, y, Scale(colour, 1.0f + grain));
        }
}

bool OnLand(float x, float y) { return Land(x, y) > 0.04f && Lake(x, y) < -0.1f; }

// A tree: a round crown lit on its upper left, a shadow on the ground to its lower right.
void Tree(Canvas& c, float x, float y, float r, uint32_t leaf) {
    FillEllipse(c, x + r * 0.6f, y + r * 0.8f, r, r * 0.6f, 0x60203010u);
    c.FillCircle(x, y, r + 1, Scale(leaf, 0.45f));
    c.FillCircle(x, y, r, leaf);
    c.FillCircle(x - r * 0.3f, y - r * 0.35f, r * 0.55f, Mix(leaf, 0xFFF0FFC0u, 0.3f));
}

// Woods: clusters of trees wherever the wood noise is thick, drawn from the back row to the front.
void PaintWoods(Canvas& c) {
    std::vector<Pt> trees;
    for (int y = 4; y < kMapHeight; y += 7)
        for (int x = 4; x < kMapWidth; x += 7) {
            const float fx = x + Hash01(x, y, 51u) * 5, fy = y + Hash01(x, y, 52u) * 5;
            float wood = Fbm(fx * 0.012f, fy * 0.012f, 61u, 4);
            const float dxF = fx - SheetX(-40), dyF = fy - SheetY(-150), dxB = fx - SheetX(380), dyB = fy - SheetY(-160);
            wood += 0.5f * std::exp(-(dxF * dxF + dyF * dyF) / (80.0f * 80.0f)) +
                    0.45f * std::exp(-(dxB * dxB + dyB * dyB) / (60.0f * 60.0f));
            if (wood < 0.62f || !OnLand(fx, fy) || Height(fx, fy) > 0.62f) continue;
            bool nearPlace = false;
            for (const Place& p : kPlaces)
                nearPlace = nearPlace || (std::fabs(fx - SheetX(p.x)) < 70 && std::fabs(fy - SheetY(p.y)) < 26);
            if (!nearPlace) trees.push_back({fx, fy});
        }
    for (const Pt& t : trees) {
        const bool bamboo = std::fabs(t.x - SheetX(380)) < 70 && std::fabs(t.y - SheetY(-160)) < 60;
        const uint32_t leaf = bamboo ? 0xFF6CB850u : Mix(0xFF2E6E30u, 0xFF488A38u, Hash01(static_cast<int>(t.x), static_cast<int>(t.y), 7u));
        Tree(c, t.x, t.y, bamboo ? 3.2f : 4.5f + Hash01(static_cast<int>(t.x), 3, 8u) * 1.5f, leaf);
    }
}

// A mountain: a peak with its sunlit face on the left, its shaded face on the right and snow on the top.
void Mountain(Canvas& c, float x, float base, float w, float h) {
    const Pt top{x, base - h};
    FillPolygon(c, {{x - w, base}, top, {x + w * 0.1f, base}}, 0xFF9A8A70u);
    FillPolygon(c, {{x + w * 0.1f, base}, top, {x + w, base}}, 0xFF6A5A4Au);
    FillPolygon(c, {{x - w * 0.3f, base - h * 0.7f}, top, {x + w * 0.32f, base - h * 0.68f}, {x + w * 0.05f, base - h * 0.6f}}, 0xFFF4F4F8u);
    c.Line(x - w, base, top.x, top.y, 1.2f, 0xFF4A3A30u);
    c.Line(top.x, top.y, x + w, base, 1.2f, 0xFF4A3A30u);
}

void PaintMountains(Canvas& c) {
    std::vector<Pt> peaks;
    for (int y = 20; y < kMapHeight; y += 16)
        for (int x = 10; x < kMapWidth; x += 26) {
            const float fx = x + Hash01(x, y, 71u) * 12, fy = y + Hash01(x, y, 72u) * 8;
            if (Height(fx, fy) < 0.6f || !OnLand(fx, fy + 6) || !OnLand(fx, fy - 20)) continue;
            bool nearPlace = false;
            for (const Place& p : kPlaces)
                nearPlace = nearPlace || (std::fabs(fx - SheetX(p.x)) < 75 && std::fabs(fy - SheetY(p.y)) < 40);
            if (!nearPlace) peaks.push_back({fx, fy});
        }
    for (const Pt& p : peaks) Mountain(c, p.x, p.y + 6, 13 + Hash01(static_cast<int>(p.x), 1, 73u) * 6, 18 + Hash01(static_cast<int>(p.y), 2, 74u) * 10);
}

// The roads between neighbouring places: an earth track with a darker edge, bending a little on the way.
void PaintRoads(Canvas& c) {
    const int roads[][2] = {{0, 1}, {1, 2}, {2, 5}, {5, 6}, {2, 3}, {3, 4}, {3, 8}, {8, 7}, {7, 6}, {4, 8}};
    for (const int pass : {0, 1})
        for (const auto& r : roads) {
            const Pt a{SheetX(kPlaces[r[0]].x), SheetY(kPlaces[r[0]].y)}, b{SheetX(kPlaces[r[1]].x), SheetY(kPlaces[r[1]].y)};
            const float bend = (Hash01(r[0], r[1], 81u) - 0.5f) * 50;
            const Pt mid{(a.x + b.x) / 2 - (b.y - a.y) / std::hypot(b.x - a.x, b.y - a.y) * bend,
                         (a.y + b.y) / 2 + (b.x - a.x) / std::hypot(b.x - a.x, b.y - a.y) * bend};
            Pt prev = a;
            for (int k = 1; k <= 24; ++k) {
                const float t = k / 24.0f, s = 1 - t;
                const Pt p{s * s * a.x + 2 * s * t * mid.x + t * t * b.x, s * s * a.y + 2 * s * t * mid.y + t * t * b.y};
                c.Line(prev.x, prev.y, p.x, p.y, pass ? 3.0f : 5.5f, pass ? 0xFFE0CC98u : 0xFF7A6040u);
                prev = p;
            }
        }
}

// A house: walls, a pitched roof and a door.
void House(Canvas& c, float x, float y, float w, uint32_t roof) {
    c.FillRect(static_cast<int>(x - w / 2), static_cast<int>(y - w * 0.55f), static_cast<int>(w), static_cast<int>(w * 0.55f), 0xFFF0E4C8u);
    c.FillRect(static_cast<int>(x + w * 0.1f), static_cast<int>(y - w * 0.55f), static_cast<int>(w * 0.4f), static_cast<int>(w * 0.55f), 0xFFC8B898u);
    FillPolygon(c, {{x - w * 0.65f, y - w * 0.5f}, {x, y - w * 1.05f}, {x + w * 0.65f, y - w * 0.5f}}, roof);
    FillPolygon(c, {{x, y - w * 1.05f}, {x + w * 0.65f, y - w * 0.5f}, {x + w * 0.1f, y - w * 0.5f}}, Scale(roof, 0.75f));
    c.FillRect(static_cast<int>(x - w * 0.15f), static_cast<int>(y - w * 0.3f), std::max(2, static_cast<int>(w * 0.22f)), static_cast<int>(w * 0.3f), 0xFF5A3A20u);
}

// The mark of each place above its label: a walled town, houses, a great tree, a hut by the water, bamboo
// stalks, a dark tower, fields of sunflowers and a shrine.
void PlaceMark(Canvas& c, int index, float x, float y) {
    FillEllipse(c, x + 2, y + 1, 22, 6, 0x50302010u);
    switch (index) {
    case 0:  // Ostwen: a walled town with a tower
        c.FillRect(static_cast<int>(x - 20), static_cast<int>(y - 8), 40, 8, 0xFFB8A888u);
        for (int k = 0; k < 5; ++k) c.FillRect(static_cast<int>(x - 20 + k * 9), static_cast<int>(y - 11), 4, 3, 0xFFB8A888u);
        House(c, x - 10, y - 6, 12, 0xFFC04030u);
        House(c, x + 11, y - 6, 11, 0xFF3050A0u);
        c.FillRect(static_cast<int>(x - 3), static_cast<int>(y - 26), 7, 20, 0xFFD8CCB0u);
        FillPolygon(c, {{x - 5, y - 26}, {x + 0.5f, y - 36}, {x + 6, y - 26}}, 0xFFC04030u);
        break;
    case 1: case 2:  // houses of a village
        House(c, x - 8, y, 13, index == 1 ? 0xFFA05030u : 0xFF806090u);
        House(c, x + 9, y - 2, 11, index == 1 ? 0xFFC07040u : 0xFF6070B0u);
        break;
    case 3:  // the great tree of the forest
        c.FillRect(static_cast<int>(x - 2), static_cast<int>(y - 10), 5, 10, 0xFF6A4428u);
        Tree(c, x, y - 16, 10, 0xFF2E7A34u);
        Tree(c, x - 9, y - 8, 6, 0xFF3A8A3Cu);
        Tree(c, x + 10, y - 7, 6, 0xFF3A8A3Cu);
        break;
    case 4:  // a hut on a pier by the lake
        c.FillRect(static_cast<int>(x - 16), static_cast<int>(y - 2), 32, 3, 0xFF8A6440u);
        House(c, x - 4, y - 2, 13, 0xFF507890u);
        break;
    case 5:  // bamboo stalks round a house
        House(c, x, y, 12, 0xFF4A7A3Au);
        for (int k = -3; k <= 3; ++k)
            if (k != 0) c.Line(x + k * 5.0f, y, x + k * 5.0f + 1, y - 22 + std::abs(k) * 2.0f, 2.2f, 0xFF5AA848u);
        break;
    case 6:  // a dark tower
        c.FillRect(static_cast<int>(x - 6), static_cast<int>(y - 28), 12, 28, 0xFF5A4858u);
        c.FillRect(static_cast<int>(x - 6), static_cast<int>(y - 28), 4, 28, 0xFF7A6878u);
        FillPolygon(c, {{x - 9, y - 28}, {x, y - 42}, {x + 9, y - 28}}, 0xFF702838u);
        c.FillRect(static_cast<int>(x - 1), static_cast<int>(y - 20), 3, 4, 0xFFF0D040u);
        break;
    case 7:  // sunflower fields and a barn
        for (int k = 0; k < 3; ++k) c.FillRect(static_cast<int>(x - 20 + k * 9), static_cast<int>(y - 8), 8, 8, k % 2 ? 0xFFE8C030u : 0xFFB89830u);
        for (int k = 0; k < 6; ++k) c.FillCircle(x - 18 + k * 4.5f, y - 7 + (k % 2) * 4.0f, 1.6f, 0xFFFFE040u);
        House(c, x + 13, y, 12, 0xFFB03828u);
        break;
    default:  // a shrine gate
        c.FillRect(static_cast<int>(x - 11), static_cast<int>(y - 20), 4, 20, 0xFFC83020u);
        c.FillRect(static_cast<int>(x + 7), static_cast<int>(y - 20), 4, 20, 0xFFC83020u);
        c.FillRect(static_cast<int>(x - 16), static_cast<int>(y - 24), 32, 4, 0xFFC83020u);
        c.FillRect(static_cast<int>(x - 13), static_cast<int>(y - 17), 26, 3, 0xFFC83020u);
        c.FillRect(static_cast<int>(x - 16), static_cast<int>(y - 26), 32, 2, 0xFF302020u);
        break;
    }
}

std::vector<uint8_t> Map() {
    Canvas c(1024, 1024, 0xFF1E4A88u);
    PaintGround(c);
    PaintWoods(c);
    PaintRoads(c);
    PaintMountains(c);
    for (int i = 0; i < 9; ++i) PlaceMark(c, i, SheetX(kPlaces[i].x), SheetY(kPlaces[i].y) - 18);
    // A compass rose in the sea's corner.
    const Pt rose{70, 690};
    c.FillCircle(rose.x, rose.y, 22, 0x60F0E8D0u);
    for (int k = 0; k < 4; ++k) {
        const float a = k * 3.14159265f / 2;
        const Pt tip{rose.x + std::sin(a) * 26, rose.y - std::cos(a) * 26};
        FillPolygon(c, {{rose.x + std::cos(a) * 5, rose.y + std::sin(a) * 5}, tip, {rose.x - std::cos(a) * 5, rose.y - std::sin(a) * 5}}, k == 0 ? 0xFFC03020u : 0xFFF0E8D0u);
    }
    c.FillCircle(rose.x, rose.y, 3, 0xFF403020u);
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

// The heroine as she stands in the field, made small enough for the marker and turned to face the places to
// her right, on a little shadow.
std::vector<uint8_t> Figure() {
    const CharaPlan& plan = GetCharaPlan(palvo::chara::ORLEN);
    const Canvas sprite = DrawSpriteIndices(plan, Pose::Idle0);
    const std::vector<uint32_t> colours = SpriteColours(plan);
    const InkBox ink = InkBounds(sprite, 0);
    const float scale = std::min({1.0f, 30.0f / static_cast<float>(ink.w), 56.0f / static_cast<float>(ink.h)});
    Canvas c(32, 64, kClear);
    FillEllipse(c, 16, 60, 11, 3, 0x60000000u);
    const float left = 16 - ink.w * scale / 2, top = 61 - ink.h * scale;
    // Each marker pixel averages the sprite pixels it covers.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i, ++n) {
                    const float sx = ink.x + ink.w - 1 - ((x + (i + 0.5f) / 4) - left) / scale;  // mirrored
                    const float sy = ink.y + ((y + (j + 0.5f) / 4) - top) / scale;
                    if (sx < ink.x || sy < ink.y || sx >= ink.x + ink.w || sy >= ink.y + ink.h) continue;
                    const uint32_t index = sprite.Get(static_cast<int>(sx), static_cast<int>(sy));
                    const uint32_t v = index < colours.size() ? colours[index] : 0;
                    if (!(v >> 24)) continue;
                    r += static_cast<float>(v >> 16 & 0xFF), g += static_cast<float>(v >> 8 & 0xFF), b += static_cast<float>(v & 0xFF);
                    a += 1;
                }
            if (a <= 0) continue;
            const uint32_t colour = 0xFF000000u | static_cast<uint32_t>(r / a) << 16 | static_cast<uint32_t>(g / a) << 8 | static_cast<uint32_t>(b / a);
            c.Set(x, y, Mix(c.Get(x, y) >> 24 ? Opaque(0) : WithAlpha(colour, 0), colour, a / n));
        }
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
