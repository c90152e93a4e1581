// The field's scenery: for each of the nine places every mesh its lists name (distant view, backgrounds, wall
// models, foregrounds, foreground wall models) with the pictures they wear, in the place's archive under
// "<place>/"; the place's background-environment file; the two skies and the cloud effect of the open sky.
//
// Each place has a look of its own a player tells apart at a glance: the town's brick houses under an evening
// sky, the village's fences and green fields, the shop's shelves, the forest's dark trunks, the lake's water and
// mist, the bamboo grove's pale stalks, the ruins' broken pillars at dusk, the sunflower fields and the castle's
// violet halls. The backgrounds of one place differ in the layout of their props.
//
// The scenery is laid out in the field's world (the path along x at z = 0, the camera in front at z -800) and
// written in the mesh files' own space: divided by the place's background scale and with z mirrored, as the
// mesh loader mirrors it back.
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/SxFile.h"
#include "game/data/PlaceTable.h"
#include "game/data/BgEnvFile.h"
#include "tools/Canvas.h"
#include "tools/DataTree.h"
#include "tools/content/BattleArt.h"
#include "tools/content/EffectRecipes.h"
#include "tools/content/FieldPlaces.h"

namespace datatool {
namespace {

using kovolib::Vec3;
using kovolib::Vec4;
using palvo::action::PlaceMesh;
using palvo::action::PlacePlan;

const Vec4 kNeutral{0.5f, 0.5f, 0.5f, 1.0f};

// ---- pictures ----

uint32_t Shade(uint32_t c, int delta) {
    auto ch = [&](int shift) {
        int v = static_cast<int>((c >> shift) & 0xFF) + delta;
        return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v) << shift;
    };
    return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

// A small deterministic generator for the layouts and the pictures' speckles.
struct Dice {
    uint32_t state;
    explicit Dice(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    uint32_t Next() {
        state = state * 1103515245u + 12345u;
        return (state >> 8) & 0xFFFFFF;
    }
    float Range(float a, float b) { return a + (b - a) * static_cast<float>(Next()) / 16777215.0f; }
};

Canvas Speckled(uint32_t fill, int delta, uint32_t seed, int count) {
    Canvas c(128, 128, fill);
    Dice d(seed);
    for (int i = 0; i < count; ++i) {
        const int x = static_cast<int>(d.Range(0, 126)), y = static_cast<int>(d.Range(0, 126));
        c.FillRect(x, y, 2, 2, Shade(fill, (i % 2 ? delta : -delta)));
    }
    return c;
}

// Courses of blocks: bricks, cobbles, stone.
Canvas Blocks(uint32_t fill, uint32_t mortar, int bw, int bh, uint32_t seed) {
    Canvas c = Speckled(fill, 14, seed, 300);
    for (int y = 0, row = 0; y < 128; y += bh, ++row) {
        c.FillRect(0, y, 128, 2, mortar);
        for (int x = (row % 2) * bw / 2; x < 128 + bw; x += bw) c.FillRect(x % 128, y, 2, bh, mortar);
    }
    return c;
}

Canvas Planks(uint32_t fill, uint32_t line, bool vertical) {
    Canvas c = Speckled(fill, 10, fill, 200);
    for (int k = 0; k < 128; k += 16) {
        if (vertical)
            c.FillRect(k, 0, 2, 128, line);
        else
            c.FillRect(0, k, 128, 2, line);
    }
    return c;
}

// A sky: top colour to horizon colour, with soft blobs for clouds when asked.
Canvas Sky(uint32_t top, uint32_t horizon, bool clouds, uint32_t seed) {
    Canvas c(128, 128);
    for (int y = 0; y < 128; ++y) {
        const float t = static_cast<float>(y) / 127.0f;
        auto mix = [&](int shift) {
            const float a = static_cast<float>((top >> shift) & 0xFF),
                        b = static_cast<float>((horizon >> shift) & 0xFF);
            return static_cast<uint32_t>(a + (b - a) * t) << shift;
        };
        c.FillRect(0, y, 128, 1, 0xFF000000u | mix(16) | mix(8) | mix(0));
    }
    if (clouds) {
        Dice d(seed);
        for (int i = 0; i < 7; ++i) {
            const float x = d.Range(10, 118), y = d.Range(10, 70);
            for (int k = 0; k < 4; ++k)
                c.FillCircle(x + k * 6.0f - 9.0f, y + (k % 2) * 3.0f, d.Range(5, 9), 0xFFF4F6FAu);
        }
    }
    return c;
}

// A backdrop: the sky, then a row of silhouettes in the given colour rising from the bottom.
Canvas Backdrop(uint32_t top, uint32_t horizon, uint32_t shape, int kind, uint32_t seed) {
    Canvas c = Sky(top, horizon, kind == 1, seed);
    Dice d(seed + 7);
    switch (kind) {
        case 0:  // roofs and chimneys
            for (int x = 0; x < 128; x += 16) {
                const int h = static_cast<int>(d.Range(20, 44));
                c.FillRect(x, 128 - h, 14, h, shape);
                c.Line(static_cast<float>(x) - 1, static_cast<float>(128 - h), static_cast<float>(x) + 7,
                       static_cast<float>(120 - h), 3, shape);
                c.Line(static_cast<float>(x) + 7, static_cast<float>(120 - h), static_cast<float>(x) + 15,
                       static_cast<float>(128 - h), 3, shape);
            }
            break;
        case 1:  // rolling hills
            for (int x = 0; x < 128; ++x) {
                const int h = 26 + static_cast<int>(10.0 * std::sin(x * 0.09) + 6.0 * std::sin(x * 0.23 + 1.0));
                c.FillRect(x, 128 - h, 1, h, shape);
            }
            break;
        case 2:  // trunks
            for (int i = 0; i < 14; ++i) {
                const int x = static_cast<int>(d.Range(0, 124));
                c.FillRect(x, 0, static_cast<int>(d.Range(3, 7)), 128, shape);
            }
            break;
        case 3:  // low shore line
            c.FillRect(0, 108, 128, 20, shape);
            break;
        case 4:  // broken columns
            for (int x = 4; x < 128; x += 22) {
                const int h = static_cast<int>(d.Range(16, 60));
                c.FillRect(x, 128 - h, 9, h, shape);
            }
            break;
        default:  // a stone wall with banners
            c = Blocks(shape, Shade(shape, -30), 32, 16, seed);
            for (int x = 12; x < 128; x += 40) {
                c.FillRect(x, 10, 14, 50, 0xFF8A1C30u);
                c.FillRect(x, 10, 14, 4, 0xFFD0A040u);
            }
            break;
    }
    return c;
}

Canvas Leaves(uint32_t fill, uint32_t seed) {
    Canvas c(128, 128, Shade(fill, -30));
    Dice d(seed);
    for (int i = 0; i < 90; ++i)
        c.FillCircle(d.Range(0, 128), d.Range(0, 128), d.Range(5, 11), i % 3 ? fill : Shade(fill, 25));
    return c;
}

Canvas Stalk(uint32_t fill) {
    Canvas c(64, 128, fill);
    c.FillRect(0, 0, 8, 128, Shade(fill, 30));
    for (int y = 10; y < 128; y += 40) c.FillRect(0, y, 64, 4, Shade(fill, -40));
    return c;
}

Canvas Water(uint32_t fill, uint32_t seed) {
    Canvas c(128, 128, fill);
    Dice d(seed);
    for (int i = 0; i < 40; ++i) {
        const float x = d.Range(0, 120), y = d.Range(0, 126);
        c.Line(x, y, x + d.Range(6, 16), y, 1, Shade(fill, 40));
    }
    return c;
}

// Ice: the water's streaks on pale blue-white, crossed by long dark cracks.
Canvas Ice(uint32_t seed) {
    constexpr uint32_t kIce = 0xFFCFE2EEu;
    Canvas c = Water(kIce, seed);
    Dice d(seed);
    for (int i = 0; i < 6; ++i) {
        float x = d.Range(0, 128), y = d.Range(0, 128);
        for (int k = 0; k < 5; ++k) {
            const float nx = x + d.Range(-22, 22), ny = y + d.Range(-22, 22);
            c.Line(x, y, nx, ny, 1, Shade(kIce, -70));
            x = nx, y = ny;
        }
    }
    return c;
}

Canvas Flower() {
    Canvas c(64, 64, 0xFF3C7A20u);
    c.FillCircle(32, 32, 30, 0xFFF2C418u);
    for (int k = 0; k < 12; ++k) {
        const float a = static_cast<float>(k) * 0.5236f;
        c.FillCircle(32 + 22 * std::cos(a), 32 + 22 * std::sin(a), 8, 0xFFFFD830u);
    }
    c.FillCircle(32, 32, 13, 0xFF5A3418u);
    return c;
}

Canvas Shelves() {
    Canvas c = Planks(0xFF5A3820u, 0xFF3A2410u, false);
    Dice d(77);
    const uint32_t bottles[] = {0xFF30A060u, 0xFFC04040u, 0xFF4060C0u, 0xFFE0C050u};
    for (int row = 0; row < 4; ++row) {
        c.FillRect(0, row * 32 + 28, 128, 4, 0xFF2A180Au);
        for (int x = 4; x < 124; x += 12) c.FillRect(x, row * 32 + 12, 8, 16, bottles[d.Next() % 4]);
    }
    return c;
}

// ---- meshes ----

struct Space {
    float scale;
    Vec3 operator()(float x, float y, float z) const { return {x / scale, y / scale, -z / scale}; }
};

// Parts by picture, in the order first used.
class MeshBuilder {
public:
    MeshBuilder(Space space, std::string prefix) : m_(space), prefix_(std::move(prefix)) {}

    void Box(const std::string& picture, float cx, float y0, float cz, float hx, float height, float hz) {
        const Vec3 a = m_(cx - hx, y0, cz - hz), b = m_(cx + hx, y0 + height, cz + hz);
        AddMeshBox(Part(picture), {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)},
                   {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}, kNeutral);
    }
    // Level ground from z0 to z1 in tiles of the given size, the picture repeating on each.
    void Ground(const std::string& picture, float x0, float x1, float z0, float z1, float y, float tile) {
        for (float z = z0; z < z1; z += tile)
            for (float x = x0; x < x1; x += tile)
                AddMeshQuad(Part(picture), m_(x, y, z + tile), m_(x + tile, y, z + tile), m_(x + tile, y, z),
                            m_(x, y, z), kNeutral);
    }
    // An upright picture across x at depth z.
    void Wall(const std::string& picture, float x0, float x1, float y0, float y1, float z, float tile) {
        for (float x = x0; x < x1; x += tile)
            AddMeshQuad(Part(picture), m_(x, y1, z), m_(x + tile, y1, z), m_(x + tile, y0, z), m_(x, y0, z), kNeutral);
    }
    std::vector<uint8_t> Write() const { return kovolib::WriteSx(parts_); }
    bool Empty() const { return parts_.empty(); }

private:
    kovolib::SxPartData& Part(const std::string& picture) {
        const std::string name = prefix_ + picture + ".bmp";
        auto it = index_.find(name);
        if (it != index_.end()) return parts_[it->second];
        index_[name] = parts_.size();
        parts_.push_back(TexturedMeshPart(name));
        return parts_.back();
    }

    Space m_;
    std::string prefix_;
    std::vector<kovolib::SxPartData> parts_;
    std::map<std::string, size_t> index_;
};

// The place's pictures, by the short names the scenery uses.
struct Look {
    std::map<std::string, Canvas> pictures;
};

Look LookOf(int32_t place) {
    Look l;
    auto& p = l.pictures;
    switch (place) {
        case 0:
            p.emplace("ground", Blocks(0xFF8A8478u, 0xFF5E574Cu, 24, 16, 1));
            p.emplace("back", Backdrop(0xFF5A3C78u, 0xFFF0A060u, 0xFF3A2838u, 0, 2));
            p.emplace("brick", Blocks(0xFFA85038u, 0xFFD8C8B0u, 16, 8, 3));
            p.emplace("roof", Planks(0xFF7A2A22u, 0xFF4A1410u, false));
            p.emplace("post", Planks(0xFF3A3430u, 0xFF22201Cu, true));
            p.emplace("stone", Blocks(0xFF9A968Cu, 0xFF5E5A52u, 32, 16, 4));
            break;
        case 1:
            p.emplace("ground", Speckled(0xFF5A9A3Cu, 20, 11, 900));
            p.emplace("back", Backdrop(0xFF5C90E0u, 0xFFCFE4F8u, 0xFF4C8A34u, 1, 12));
            p.emplace("fence", Planks(0xFFA07848u, 0xFF604020u, true));
            p.emplace("leaves", Leaves(0xFF3C8A2Cu, 13));
            p.emplace("thatch", Planks(0xFFC8A050u, 0xFF8A6A28u, false));
            p.emplace("hill", Speckled(0xFF6AAA48u, 16, 14, 400));
            break;
        case 2:
            p.emplace("ground", Planks(0xFF9A6A3Cu, 0xFF6A4420u, false));
            p.emplace("back", Planks(0xFFE8D8B0u, 0xFFC8B890u, true));
            p.emplace("shelf", Shelves());
            p.emplace("counter", Planks(0xFF6A4024u, 0xFF40240Eu, false));
            p.emplace("post", Planks(0xFF4A3018u, 0xFF2A1808u, true));
            break;
        case 3:
            p.emplace("ground", Speckled(0xFF2E4A24u, 24, 31, 900));
            p.emplace("back", Backdrop(0xFF0C1C10u, 0xFF30583Au, 0xFF14281Au, 2, 32));
            p.emplace("bark", Planks(0xFF5A3C22u, 0xFF34200Eu, true));
            p.emplace("leaves", Leaves(0xFF2A6A28u, 33));
            p.emplace("hill", Leaves(0xFF1E4A20u, 34));
            break;
        case 4:
            p.emplace("ground", Speckled(0xFFB8B8A8u, 14, 41, 600));
            p.emplace("back", Backdrop(0xFF9AA8B8u, 0xFFDCE2E8u, 0xFF7A8898u, 3, 42));
            p.emplace("water", Water(0xFF4A7898u, 43));
            p.emplace("ice", Ice(44));
            p.emplace("reed", Stalk(0xFF7A8A48u));
            p.emplace("plank", Planks(0xFF6A5A48u, 0xFF403428u, false));
            break;
        case 5:
            p.emplace("ground", Speckled(0xFF9A8A5Cu, 16, 51, 700));
            p.emplace("back", Backdrop(0xFFC8E0B0u, 0xFFEAF4E0u, 0xFF9CC078u, 2, 52));
            p.emplace("bamboo", Stalk(0xFF7CB04Cu));
            p.emplace("thatch", Planks(0xFFB09858u, 0xFF786030u, false));
            p.emplace("wood", Planks(0xFF7A5A38u, 0xFF4A3418u, true));
            break;
        case 6:
            p.emplace("ground", Speckled(0xFFC8A870u, 18, 61, 800));
            p.emplace("back", Backdrop(0xFF3A2050u, 0xFFD07858u, 0xFF4A3040u, 4, 62));
            p.emplace("stone", Blocks(0xFFB0A080u, 0xFF807050u, 32, 20, 63));
            p.emplace("vine", Leaves(0xFF4A6A30u, 64));
            break;
        case 7:
            p.emplace("ground", Planks(0xFF8AA040u, 0xFF6A7A28u, false));
            p.emplace("back", Backdrop(0xFFF08040u, 0xFFF8D890u, 0xFFC89830u, 1, 72));
            p.emplace("flower", Flower());
            p.emplace("stem", Stalk(0xFF3C7A20u));
            p.emplace("hill", Speckled(0xFFD8B040u, 20, 74, 500));
            break;
        default:
            p.emplace("ground", Blocks(0xFF504060u, 0xFF2C2038u, 32, 32, 81));
            p.emplace("back", Backdrop(0xFF302840u, 0xFF302840u, 0xFF5A4C6Au, 5, 82));
            p.emplace("pillar", Blocks(0xFF686078u, 0xFF383048u, 64, 24, 83));
            p.emplace("gold", Planks(0xFFC8A040u, 0xFF8A6A20u, false));
            p.emplace("pool", Water(0xFF4058A8u, 84));
            break;
    }
    return l;
}

// The background of one place at one index (variant), or its front half.
void PlaceScenery(MeshBuilder& b, int32_t place, int32_t variant, bool front) {
    Dice d(static_cast<uint32_t>(place * 100 + variant * 7 + (front ? 50 : 0)));
    const float span = 3200.0f;
    if (front) {
        // Things between the camera and the path, at the edges of the view and low along its bottom.
        // Thin or low, and far apart, so that they pass by without hiding the path for long.
        for (float x = -span; x <= span; x += d.Range(760.0f, 1100.0f)) {
            const float z = d.Range(-320.0f, -220.0f);
            switch (place) {
                case 0:
                    b.Box("post", x, 0, z, 6, 380, 6);
                    b.Box("roof", x, 380, z, 18, 24, 18);
                    break;
                case 1: b.Box("fence", x, 0, z, 160, 50, 6); break;
                case 2: b.Box("post", x, 0, z, 10, 800, 10); break;
                case 3: b.Box("bark", x, 0, z, d.Range(14, 20), 2400, d.Range(14, 20)); break;
                case 4:
                    for (int k = 0; k < 5; ++k) b.Box("reed", x + k * 14.0f, 0, z, 3, d.Range(60, 120), 3);
                    break;
                case 5: b.Box("bamboo", x, 0, z, 6, 2600, 6); break;
                case 6: b.Box("stone", x, 0, z, d.Range(40, 90), d.Range(20, 45), 40); break;
                case 7:
                    b.Box("stem", x, 0, z, 3, 50, 3);
                    b.Box("flower", x, 50, z - 6, 16, 32, 3);
                    break;
                default: b.Box("pillar", x, 0, z, 16, 1200, 16); break;
            }
        }
        return;
    }
    const float scaleSpan = place == 2 ? 1400.0f : span;
    b.Ground("ground", -scaleSpan, scaleSpan, -600.0f, place == 2 ? 600.0f : 2800.0f, 0.0f,
             place == 2 ? 200.0f : 400.0f);
    switch (place) {
        case 0:  // the town's street: brick houses with red roofs, and the town wall's stone gate towers behind
            b.Wall("back", -5000, 5000, -50, 3000, 2800, 10000);
            for (float x = -span; x <= span; x += d.Range(480, 620)) {
                const float z = d.Range(450, 600 + variant * 100.0f), h = d.Range(300, 540), w = d.Range(170, 230);
                b.Box("brick", x, 0, z, w, h, 140);
                b.Box("roof", x, h, z, w + 20, 50, 160);
            }
            for (const float x : {-1500.0f, -900.0f, 900.0f, 1500.0f}) {
                b.Box("stone", x, 0, 1300, 260, 900, 260);
                b.Box("roof", x, 900, 1300, 290, 70, 290);
            }
            b.Box("stone", -1200, 560, 1300, 420, 220, 160);  // the arch over the gate
            b.Box("stone", 1200, 560, 1300, 420, 220, 160);
            break;
        case 1:  // fields, a fence along the path, trees and cottages further back
            b.Wall("back", -6000, 6000, -50, 3500, 3000, 12000);
            for (float x = -span; x <= span; x += 380) b.Box("fence", x, 0, 170, 170, 55, 5);
            for (int i = 0; i < 10 + variant * 3; ++i) {
                const float x = d.Range(-span, span), z = d.Range(700, 2200);
                b.Box("fence", x, 0, z, 18, 220, 18);
                b.Box("leaves", x, 200, z, 140, 260, 140);
            }
            if (variant == 3) b.Ground("fence", -200, 200, 0, 2800, 1, 400);  // the crossing path
            if (variant == 5) b.Box("fence", 0, 0, 600, 1800, 260, 20);       // the dead end
            break;
        case 2:  // the shop: plastered back wall, shelves of bottles, a counter
            b.Wall("back", -1400, 1400, 0, 800, 450, 200);
            for (float x = -1200; x <= 1200; x += 260) b.Box("shelf", x, 0, 400, 110, d.Range(300, 420), 40);
            b.Box("counter", 380, 0, 180, 220, 95, 50);
            break;
        case 3: {  // dark trunks and leaves in the gloom
            b.Wall("back", -6000, 6000, -50, 4000, 2800, 12000);
            const int trunks = variant >= 14 ? 22 : 40;  // the clearings are open
            for (int i = 0; i < trunks; ++i) {
                const float x = d.Range(-span, span), z = d.Range(variant >= 14 ? 900.0f : 250.0f, 2400);
                const float r = d.Range(30, 75);
                b.Box("bark", x, 0, z, r, 2400, r);
                b.Box("leaves", x, d.Range(700, 1100), z, r * 4, 160, r * 4);
            }
            break;
        }
        case 4:  // a shore, the lake beyond it, reeds; the second one with a pier into the water
            b.Wall("back", -6000, 6000, -50, 3000, 2800, 12000);
            b.Ground("water", -span, span, 160, 2800, 2, 400);
            for (int i = 0; i < 40; ++i) {
                const float x = d.Range(-span, span), z = d.Range(140, 260);
                b.Box("reed", x, 0, z, 3, d.Range(90, 180), 3);
            }
            if (variant == 1) {
                // The frozen edge of the lake left of the pier, where the skating starts.
                b.Ground("ice", -720, -120, 160, 1060, 3, 300);
                b.Box("plank", 0, 8, 700, 90, 10, 540);
                for (float z = 250; z < 1250; z += 200) b.Box("plank", 80, -20, z, 8, 30, 8);
            }
            break;
        case 5:  // a grove of pale bamboo
            b.Wall("back", -6000, 6000, -50, 3500, 2600, 12000);
            for (int i = 0; i < 110; ++i) {
                const float x = d.Range(-span, span), z = d.Range(220, 2300), r = d.Range(9, 15);
                b.Box("bamboo", x, 0, z, r, 2600, r);
            }
            break;
        case 6:  // the ruins: broken pillars and fallen blocks under a dusk sky
            b.Wall("back", -6000, 6000, -50, 3000, 2800, 12000);
            for (float x = -span; x <= span; x += d.Range(300, 420)) {
                const float z = d.Range(350, 900);
                b.Box("stone", x, 0, z, 55, d.Range(150, 900), 55);
                if (d.Next() % 2) b.Box("stone", x + d.Range(-120, 120), 0, z - 120, d.Range(40, 90), 50, 35);
            }
            for (int i = 0; i < 12; ++i) b.Box("vine", d.Range(-span, span), 0, d.Range(300, 900), 60, 20, 30);
            break;
        case 7:  // rows of sunflowers in the fields
            for (float z = 300 + variant * 40.0f; z < 1700; z += 170) {
                for (float x = -span; x <= span; x += d.Range(120, 170)) {
                    const float h = d.Range(150, 230);
                    b.Box("stem", x, 0, z, 4, h, 4);
                    b.Box("flower", x, h, z - 6, 28, 56, 4);
                }
            }
            break;
        default: {  // the castle: violet stone, pillars, a gallery on two floors
            const bool room = variant >= 4 && variant <= 8;
            const float wallZ = room ? 380.0f : 600.0f;
            b.Wall("back", -span, span, 0, 1400, wallZ, 400);
            for (float x = -span; x <= span; x += 420) {
                b.Box("pillar", x, 0, wallZ - 60, 50, 1400, 50);
                b.Box("gold", x, 1250, wallZ - 60, 60, 20, 60);
            }
            if (variant >= 1 && variant <= 3)
                b.Box("pillar",
                      variant == 2   ? -1200.0f
                      : variant == 3 ? 1200.0f
                                     : 0.0f,
                      300, wallZ - 200, 1200, 40, 120);
            if (variant == 9) {  // the gate
                b.Box("pillar", -300, 0, 300, 90, 900, 90);
                b.Box("pillar", 300, 0, 300, 90, 900, 90);
                b.Box("gold", 0, 900, 300, 400, 80, 100);
            }
            break;
        }
    }
}

// The distant view: hills or a tree line far behind the background.
void DistantScenery(MeshBuilder& b, int32_t place) {
    Dice d(static_cast<uint32_t>(place + 900));
    for (float x = -9000; x <= 9000; x += d.Range(900, 1500)) {
        const float h = d.Range(500, 1300);
        b.Box("hill", x, -20, 5200, d.Range(700, 1200), h, 300);
    }
}

// A wall model in its own units (scaled by its entry when drawn), standing on its origin.
void WallModel(MeshBuilder& b, const std::string& file) {
    if (file.find("house") != std::string::npos) {
        const bool bamboo = file.find("bamboo") != std::string::npos;
        b.Box(bamboo ? "wood" : "fence", 0, 0, 0, 15, 18, 10);
        b.Box("thatch", 0, 18, 0, 17, 8, 12);
    } else if (file.find("storehouse") != std::string::npos) {
        b.Box("fence", 0, 0, 0, 9, 24, 9);
        b.Box("thatch", 0, 24, 0, 10, 5, 10);
    } else if (file.find("maruta") != std::string::npos) {
        // Logs lying along the path; the middle one is a floor 200 long and 20 high at scale 10.
        const float half = file.find("big") != std::string::npos     ? 15.0f
                           : file.find("small") != std::string::npos ? 5.0f
                                                                     : 10.0f;
        b.Box("bark", 0, -2, 0, half, 2, 2);
    } else if (file.find("sunflower") != std::string::npos) {
        b.Box("stem", 0, 0, 0, 0.5f, 20, 0.5f);
        b.Box("flower", 0, 20, -0.8f, 3.5f, 7, 0.5f);
    } else if (file.find("daiza") != std::string::npos) {
        b.Box("pillar", 0, 0, 0, 6, 8, 6);
        b.Box("gold", 0, 8, 0, 6.5f, 0.6f, 6.5f);
    } else if (file.find("door_open") != std::string::npos) {
        b.Box("pillar", -7, 0, 0, 2, 24, 2);
        b.Box("pillar", 7, 0, 0, 2, 24, 2);
        b.Box("gold", 0, 24, 0, 9, 2, 2);
    } else if (file.find("door_close") != std::string::npos) {
        b.Box("gold", 0, 0, 0, 7, 24, 1);
    } else if (file.find("poul") != std::string::npos) {
        b.Box("pool", 0, 0, 0, 15, 0.6f, 6);
    }
}

palvo::BgEnvRecord Env(Vec3 ambient, Vec3 light, Vec3 fog, float fogNear, float fogFar, float add, float border,
                       int32_t blur, Vec3 direction) {
    palvo::BgEnvRecord e = palvo::DefaultBgEnv();
    e.ambient = ambient, e.lightColor = light, e.fogColor = fog;
    e.fogNear = fogNear, e.fogFar = fogFar;
    e.bloomAddColor = add, e.bloomBorder = border, e.bloomBlurCount = blur;
    e.lightDirection = direction;
    e.nearClip = 10.0f;
    e.farClip = 20000.0f;
    return e;
}

palvo::BgEnvRecord PlaceEnv(int32_t place) {
    switch (place) {
        case 0:
            return Env({0.42f, 0.36f, 0.32f}, {0.95f, 0.80f, 0.62f}, {0.80f, 0.58f, 0.48f}, 1500, 7000, 0.65f, 0.32f, 3,
                       {-600, 1000, -400});
        case 1:
            return Env({0.45f, 0.48f, 0.45f}, {0.92f, 0.92f, 0.82f}, {0.80f, 0.88f, 0.96f}, 2000, 9000, 0.55f, 0.35f, 2,
                       {-927.18f, 1135.0f, 374.6f});
        case 2:
            return Env({0.50f, 0.44f, 0.36f}, {0.90f, 0.78f, 0.56f}, {0.30f, 0.22f, 0.14f}, 1500, 5000, 0.50f, 0.40f, 2,
                       {-300, 1000, -600});
        case 3:
            return Env({0.24f, 0.32f, 0.26f}, {0.55f, 0.72f, 0.52f}, {0.16f, 0.28f, 0.20f}, 600, 4200, 0.45f, 0.40f, 2,
                       {300, 1000, -300});
        case 4:
            return Env({0.46f, 0.48f, 0.52f}, {0.70f, 0.74f, 0.82f}, {0.82f, 0.85f, 0.90f}, 300, 3600, 0.70f, 0.30f, 3,
                       {-400, 1000, 200});
        case 5:
            return Env({0.48f, 0.52f, 0.44f}, {0.78f, 0.88f, 0.70f}, {0.86f, 0.92f, 0.80f}, 700, 4800, 0.90f, 0.25f, 4,
                       {-200, 1000, -500});
        case 6:
            return Env({0.40f, 0.30f, 0.36f}, {0.95f, 0.62f, 0.45f}, {0.55f, 0.34f, 0.40f}, 1200, 6000, 0.75f, 0.30f, 3,
                       {800, 700, -300});
        case 7:
            return Env({0.52f, 0.44f, 0.32f}, {1.00f, 0.88f, 0.60f}, {1.00f, 0.88f, 0.66f}, 2500, 10000, 1.10f, 0.22f,
                       5, {500, 1000, -200});
        default:
            return Env({0.30f, 0.28f, 0.40f}, {0.72f, 0.70f, 0.95f}, {0.18f, 0.16f, 0.26f}, 1500, 6000, 0.60f, 0.45f, 1,
                       {0, 1000, -500});
    }
}

std::vector<uint8_t> SkyMesh(float scale, const std::string& picture) {
    MeshBuilder b(Space{scale}, "");
    b.Wall(picture, -12000, 12000, -2000, 9000, 9000, 24000);
    return b.Write();
}

// Clouds drifting across the sky of the backdrops, behind everything else. The effect plays at the field's
// origin, on the path: the puffs rise from a row of small spheres far behind it, just before the nearest backdrop
// (the grove's, at z 2600) and along the whole path, low enough to show under the top of the view there (the eye
// 158 high at z -800, looking 7 degrees down with a 30-degree view) and high enough that no puff, grown to its
// full size, reaches down to the ground, which would cut it off in a hard edge.
const fx::Recipe kSkyRecipes[] = {
    {"sky_cloud", 0, fx::kEndless,
     [](fx::EffectBuilder& b) {
         // A few clouds are there from the first frame; each lives under the 300 updates a stopped background has
         // to clear.
         for (float x = -3200.0f; x <= 3200.0f; x += 800.0f) {
             fx::EmitterDesc& clouds = fx::Smoke(b, 0.01f, 0, 120, 280, 500, fx::C(1, 1, 1, 0.25f));
             clouds.offset = {x, 420, 2450};
             fx::AddBurst(clouds, 1);
         }
     }},
};
const fx::RecipeShelf skyShelf(60, kSkyRecipes);

void Build(DataTree& tree) {
    for (int32_t place = 0; place < 9; ++place) {
        const PlacePlan& plan = *palvo::action::GetPlacePlan(place);
        kovolib::ArchiveWriter& archive = tree.Archive(plan.archive);
        const std::string folder = std::string(plan.folder) + "/";
        const std::string prefix = std::string("fd_") + plan.folder + "_";
        for (const auto& [name, picture] : LookOf(place).pictures)
            archive.Add(folder + prefix + name + ".bmp", Bmp32(picture));
        const Space space{plan.backgroundScale};
        auto add = [&](const std::string& file, const MeshBuilder& b) {
            if (!file.empty() && !b.Empty()) archive.Add(folder + file, b.Write());
        };
        for (const PlaceMesh& mesh : plan.distant) {
            MeshBuilder b(space, prefix);
            DistantScenery(b, place);
            add(mesh.file, b);
        }
        for (size_t i = 0; i < plan.background.size(); ++i) {
            MeshBuilder b(space, prefix);
            PlaceScenery(b, place, static_cast<int32_t>(i), false);
            add(plan.background[i].file, b);
        }
        for (size_t i = 0; i < plan.front.size(); ++i) {
            MeshBuilder b(space, prefix);
            if (!plan.front[i].file.empty()) PlaceScenery(b, place, static_cast<int32_t>(i), true);
            add(plan.front[i].file, b);
        }
        for (const std::vector<PlaceMesh>* list : {&plan.walls, &plan.frontWalls}) {
            for (const PlaceMesh& mesh : *list) {
                MeshBuilder b(Space{1.0f}, prefix);
                WallModel(b, mesh.file);
                add(mesh.file, b);
            }
        }
        archive.Add(FieldEnvPath(place).substr(std::string("data/field/").size()),
                    palvo::WriteBgEnvFile(PlaceEnv(place), true));
    }
    kovolib::ArchiveWriter& game = tree.Archive("data/game.dat");
    game.Add("game/object/sky_day.bmp", Bmp32(Sky(0xFF3A70D0u, 0xFFB8D4F0u, true, 5)));
    game.Add("game/object/sky_sunset.bmp", Bmp32(Sky(0xFFE06030u, 0xFFF8D890u, true, 6)));
    game.Add("game/object/sky_00.sx", SkyMesh(1.0f, "sky_day"));
    game.Add("game/object/sunfarm_sky.sx", SkyMesh(10.0f, "sky_sunset"));
}

const ContentRegistrar registrar(46, "field scenery", Build);

}  // namespace
}  // namespace datatool
