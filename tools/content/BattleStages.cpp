// The battle stages: their scenery meshes (and the three front layers) in the place archives, each place in
// colours, shapes, light, fog and bloom of its own (the lake and the ruins too, whose battles would otherwise be
// fought in front of nothing); the picture that darkens the background during an enemy's
// spell card; and each stage's background-environment file ("data/field/<place>/battle_env.dat", the name the
// place's map script gives the battle).
//
// The scenery is laid out in the battle's world (party at +x, enemies at -x, the camera at z -650 looking
// towards +z) and written in the mesh files' own space: the stage's scale and move undone and z mirrored, as
// the mesh loader mirrors it back.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/SxFile.h"
#include "game/data/BgEnvFile.h"
#include "tools/Canvas.h"
#include "tools/DataTree.h"
#include "tools/DrawKit.h"
#include "tools/content/BattleArt.h"

namespace datatool {
namespace {

using kovolib::Vec3;
using kovolib::Vec4;

// Mid grey: the mesh effect shows the texture as lit.
const Vec4 kNeutral{0.5f, 0.5f, 0.5f, 1.0f};

// A mesh's space for a stage drawn at scale s after a move of x along the world's x axis.
struct MeshSpace {
    float scale;
    float x;
    Vec3 operator()(float wx, float wy, float wz) const { return {(wx - x) / scale, wy / scale, -wz / scale}; }
};

// ---- pictures ----

// What a place's scenery is made of: its ground, its distant view and the things standing in it.
enum class Place { Town, Village, Forest, Bamboo, SunFarm, Palace, Lake, Ruins };

uint32_t Rgb(float r, float g, float b) {
    const auto c = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return 0xFF000000u | c(r) << 16 | c(g) << 8 | c(b);
}

// A colour varied by noise: darker or lighter by up to amount.
uint32_t Vary(uint32_t colour, float noise, float amount) { return Scale(colour, 1.0f + (noise - 0.5f) * 2 * amount); }

// Cells of a jittered grid (stones, tiles): the distance to the cell's edge, 0 on the seam.
float CellEdge(float x, float y, float cell, float jitter, uint32_t seed, int* id) {
    const float row = std::floor(y / cell);
    const float shift = std::fmod(row, 2.0f) * cell * 0.5f;  // bond: every other row half a cell over
    const float cx = std::floor((x + shift) / cell);
    *id = static_cast<int>(cx) * 131 + static_cast<int>(row) * 71;
    const float fx = (x + shift) / cell - cx, fy = y / cell - row;
    const float j = jitter * (Hash01(static_cast<int32_t>(cx), static_cast<int32_t>(row), seed) - 0.5f);
    return std::min({fx - j * 0.2f, 1 - fx + j * 0.2f, fy, 1 - fy}) * cell;
}

std::vector<uint8_t> Ground(Place place) {
    constexpr int kSize = 256;
    Canvas canvas(kSize, kSize, 0xFF000000u);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Noise that wraps at the picture's edge, so the tiles of the floor join without seams.
            const auto wrapped = [&](float scale, uint32_t seed) {
                const float fx = static_cast<float>(x) / kSize, fy = static_cast<float>(y) / kSize;
                const float a = Fbm(fx * scale, fy * scale, seed, 3), b = Fbm((fx - 1) * scale, fy * scale, seed, 3);
                const float c = Fbm(fx * scale, (fy - 1) * scale, seed, 3),
                            d = Fbm((fx - 1) * scale, (fy - 1) * scale, seed, 3);
                return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
            };
            const float n = wrapped(8, 11), fine = Hash01(x, y, 5);
            uint32_t v = 0;
            int id = 0;
            switch (place) {
            case Place::Town: {  // cobbles
                const float edge = CellEdge(static_cast<float>(x), static_cast<float>(y), 32, 1, 3, &id);
                const uint32_t stone = Vary(Rgb(0.50f, 0.47f, 0.43f), Hash01(id, 1, 9), 0.18f);
                v = edge < 2.5f ? Rgb(0.22f, 0.20f, 0.18f) : Vary(stone, n * 0.6f + fine * 0.4f, 0.18f);
                if (edge >= 2.5f && edge < 5) v = Scale(v, 0.85f + 0.03f * edge);
                break;
            }
            case Place::Village:  // grass with blades and a little earth
                v = Vary(Mix(Rgb(0.30f, 0.50f, 0.20f), Rgb(0.45f, 0.40f, 0.22f), std::max(0.0f, n - 0.62f) * 3), fine,
                         0.22f);
                if (Hash01(x, y / 3, 21) > 0.93f) v = Rgb(0.50f, 0.68f, 0.30f);
                break;
            case Place::Forest:  // moss and fallen leaves in the gloom
                v = Vary(Mix(Rgb(0.14f, 0.22f, 0.10f), Rgb(0.30f, 0.20f, 0.10f), wrapped(16, 31)), fine, 0.3f);
                if (Hash01(x / 3, y / 2, 41) > 0.97f) v = Rgb(0.45f, 0.28f, 0.10f);
                break;
            case Place::Bamboo:  // pale moss strewn with narrow leaves
                v = Vary(Mix(Rgb(0.42f, 0.50f, 0.30f), Rgb(0.55f, 0.52f, 0.36f), n), fine, 0.15f);
                if (Hash01(x / 6, y, 51) > 0.985f) v = Rgb(0.62f, 0.66f, 0.38f);
                break;
            case Place::SunFarm:  // tilled rows of warm earth between green
                v = (y / 16) % 2 ? Vary(Rgb(0.46f, 0.32f, 0.18f), n * 0.5f + fine * 0.5f, 0.2f)
                                 : Vary(Rgb(0.40f, 0.50f, 0.18f), n * 0.5f + fine * 0.5f, 0.25f);
                break;
            case Place::Palace: {  // polished stone tiles with dark seams
                const int tx = x / 64, ty = y / 64;
                const bool seam = x % 64 < 2 || y % 64 < 2;
                const uint32_t tile = (tx + ty) % 2 ? Rgb(0.30f, 0.26f, 0.36f) : Rgb(0.38f, 0.34f, 0.44f);
                v = seam ? Rgb(0.12f, 0.10f, 0.15f) : Vary(tile, wrapped(6, 61) * 0.7f + fine * 0.3f, 0.12f);
                break;
            }
            case Place::Lake:  // pale shore sand with grey pebbles
                v = Vary(Mix(Rgb(0.66f, 0.66f, 0.60f), Rgb(0.56f, 0.58f, 0.56f), n), fine, 0.08f);
                if (Hash01(x / 2, y / 2, 71) > 0.985f) v = Rgb(0.44f, 0.46f, 0.46f);
                break;
            case Place::Ruins:  // dry sandy earth strewn with chips of stone
                v = Vary(Mix(Rgb(0.70f, 0.58f, 0.40f), Rgb(0.56f, 0.44f, 0.30f), wrapped(10, 81)), fine, 0.12f);
                if (Hash01(x / 3, y / 3, 83) > 0.98f) v = Rgb(0.80f, 0.74f, 0.62f);
                break;
            }
            canvas.Set(x, y, v);
        }
    return Bmp32(canvas);
}

// The distant view behind the fighters: a sky kept below the bloom's threshold at its brightest, the far layer
// of the place in silhouette, fading into the haze towards the bottom where the ground meets it.
std::vector<uint8_t> Backdrop(Place place) {
    constexpr int kW = 512, kH = 256;
    Canvas canvas(kW, kH, 0xFF000000u);
    // The sky's top and its low edge, the far layer and the near one, by place (in the order of Place).
    struct Tones {
        float sky[3], low[3], far[3], near[3];
    };
    static constexpr Tones kTones[] = {
        {{0.30f, 0.22f, 0.42f}, {0.86f, 0.55f, 0.34f}, {0.36f, 0.24f, 0.26f}, {0.24f, 0.15f, 0.16f}},
        {{0.30f, 0.50f, 0.80f}, {0.66f, 0.78f, 0.86f}, {0.40f, 0.56f, 0.46f}, {0.28f, 0.46f, 0.26f}},
        {{0.10f, 0.18f, 0.14f}, {0.28f, 0.40f, 0.30f}, {0.16f, 0.26f, 0.18f}, {0.08f, 0.13f, 0.09f}},
        {{0.52f, 0.62f, 0.50f}, {0.74f, 0.80f, 0.70f}, {0.50f, 0.60f, 0.44f}, {0.30f, 0.44f, 0.22f}},
        {{0.36f, 0.52f, 0.78f}, {0.84f, 0.66f, 0.42f}, {0.44f, 0.46f, 0.22f}, {0.70f, 0.52f, 0.08f}},
        {{0.12f, 0.10f, 0.18f}, {0.26f, 0.22f, 0.34f}, {0.34f, 0.30f, 0.42f}, {0.20f, 0.17f, 0.26f}},
        {{0.56f, 0.62f, 0.70f}, {0.74f, 0.78f, 0.82f}, {0.30f, 0.46f, 0.58f}, {0.60f, 0.62f, 0.58f}},
        {{0.22f, 0.13f, 0.30f}, {0.80f, 0.46f, 0.34f}, {0.30f, 0.20f, 0.26f}, {0.20f, 0.13f, 0.17f}},
    };
    const Tones& t = kTones[static_cast<int>(place)];
    const auto colour = [](const float (&c)[3]) { return Rgb(c[0], c[1], c[2]); };
    const uint32_t skyTop = colour(t.sky), skyLow = colour(t.low), far = colour(t.far), near = colour(t.near);
    VerticalGradient(canvas, 0, 0, kW, kH, skyTop, skyLow);
    // Clouds or mist drifting across the sky.
    for (int y = 0; y < kH * 2 / 3; ++y)
        for (int x = 0; x < kW; ++x) {
            const float cloud =
                Fbm(static_cast<float>(x) / 90.0f, static_cast<float>(y) / 30.0f, 7 + static_cast<uint32_t>(place), 4);
            if (cloud > 0.58f && place != Place::Palace)
                canvas.Set(x, y, Mix(canvas.Get(x, y), Rgb(0.86f, 0.84f, 0.82f), std::min(0.5f, (cloud - 0.58f) * 3)));
        }
    // The far layer (hills, roofs, a tree line) and the near one, each an outline of its own.
    for (int x = 0; x < kW; ++x) {
        const float fx = static_cast<float>(x);
        float farTop = 150 + 30 * (Fbm(fx / 120.0f, 0.5f, 91, 3) - 0.5f);
        float nearTop = 190 + 24 * (Fbm(fx / 60.0f, 1.5f, 93, 3) - 0.5f);
        switch (place) {
        case Place::Town: {  // roofs and chimneys, lit windows below
            const int house = x / 48;
            const float peak = 120 + 40 * Hash01(house, 0, 5), mid = static_cast<float>(house * 48 + 24);
            farTop = peak + std::abs(fx - mid) * 0.7f;
            if (x % 48 > 30 && x % 48 < 36 && Hash01(house, 1, 5) > 0.5f) farTop = std::min(farTop, peak - 8);
            nearTop = 260;
            break;
        }
        case Place::Forest:  // trunks and a ragged canopy
            farTop = 60 + 50 * Fbm(fx / 18.0f, 0.5f, 95, 3);
            nearTop = (x % 37 < 9) ? 0 : 120 + 60 * Fbm(fx / 10.0f, 2.5f, 97, 2);
            break;
        case Place::Bamboo:  // stalks at two depths
            farTop = (x % 23 < 5) ? 0 : 200;
            nearTop = (x % 41 < 8) ? 0 : 236;
            break;
        case Place::SunFarm:  // a far wood, then the sunflowers' heads
            nearTop = 196 + 8 * std::sin(fx / 9.0f) + 6 * Hash01(x / 9, 0, 3);
            break;
        case Place::Palace:  // the hall's wall; its arches are cut out below
            farTop = 0;
            nearTop = 232;
            break;
        case Place::Lake:  // the still water to the far shore, then the near shore's strip
            farTop = 140 + 6 * (Fbm(fx / 140.0f, 0.5f, 99, 2) - 0.5f);
            nearTop = 247 + 4 * (Fbm(fx / 50.0f, 1.5f, 101, 2) - 0.5f);
            break;
        case Place::Ruins: {  // broken columns against the dusk, fallen blocks in front
            const int column = x / 72;
            farTop = x % 72 < 16 ? 40 + 110 * Hash01(column, 0, 103) : 190 + 10 * Fbm(fx / 40.0f, 0.5f, 105, 2);
            nearTop = 222 + 18 * Hash01(x / 30, 1, 107);
            break;
        }
        default: break;
        }
        for (int y = std::max(0, static_cast<int>(farTop)); y < kH; ++y) {
            const float haze = static_cast<float>(y) / kH * 0.35f;
            canvas.Set(x, y, Mix(Vary(far, Hash01(x, y, 3), 0.05f), skyLow, haze));
        }
        for (int y = std::max(0, static_cast<int>(nearTop)); y < kH; ++y)
            canvas.Set(x, y, Vary(near, Hash01(x, y, 4), 0.08f));
    }
    // The place's own marks: lit windows, bamboo nodes, sunflower faces, tall windows in the hall.
    for (int k = 0; k < 64; ++k) {
        const int x = static_cast<int>(Hash01(k, 0, 17) * kW), y = static_cast<int>(Hash01(k, 1, 17) * kH);
        switch (place) {
        case Place::Town:
            if (canvas.Get(x, y) != 0 && y > 170 && y < 240) canvas.FillRect(x, y, 4, 6, Rgb(0.90f, 0.70f, 0.36f));
            break;
        case Place::SunFarm: {
            const float fx = static_cast<float>((k * 8) % kW) + 4;
            const float fy = 200 + 6 * Hash01(k, 3, 11);
            FillEllipse(canvas, fx, fy, 5, 4, Rgb(0.86f, 0.66f, 0.10f));
            FillEllipse(canvas, fx, fy, 2, 2, Rgb(0.34f, 0.20f, 0.06f));
            break;
        }
        default: break;
        }
    }
    if (place == Place::Lake)  // light ripples across the water
        for (int k = 0; k < 90; ++k) {
            const int x = static_cast<int>(Hash01(k, 5, 109) * kW), y = 146 + static_cast<int>(Hash01(k, 6, 109) * 98);
            canvas.FillRect(x, y, 6 + static_cast<int>(Hash01(k, 7, 109) * 14), 1, Rgb(0.52f, 0.64f, 0.72f));
        }
    if (place == Place::Bamboo)
        for (int x = 0; x < kW; ++x)
            for (int y = 12; y < kH; y += 44)
                if (x % 41 < 8 || x % 23 < 5)
                    canvas.FillRect(x, y + (x % 41 < 8 ? 0 : 20), 1, 2, Rgb(0.22f, 0.32f, 0.16f));
    if (place == Place::Palace)  // arched openings onto the night between the columns, a pale light in each
        for (int x = 0; x < kW; ++x) {
            const float bay = static_cast<float>(x % 128);
            if (bay < 28) continue;
            const float across = (bay - 78) / 50;
            const float top = 110 - 50 * std::sqrt(std::max(0.0f, 1 - across * across));
            for (int y = static_cast<int>(top); y < 200; ++y)
                canvas.Set(x, y, Mix(skyTop, Rgb(0.30f, 0.30f, 0.52f), static_cast<float>(y - 60) / 160.0f));
            if (bay > 66 && bay < 90)
                VerticalGradient(canvas, x, 100, 1, 70, Rgb(0.44f, 0.44f, 0.66f), Rgb(0.26f, 0.24f, 0.40f));
        }
    return Bmp32(canvas);
}

// The things standing on the ground, one face of their boxes each: bricks, planks, bark, a bamboo stalk, a
// sunflower's stem and leaves, a fluted stone column.
std::vector<uint8_t> Prop(Place place) {
    constexpr int kSize = 128;
    Canvas canvas(kSize, kSize, 0xFF000000u);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float fine = Hash01(x, y, 13),
                        n = Fbm(static_cast<float>(x) / 16.0f, static_cast<float>(y) / 16.0f, 19, 3);
            uint32_t v = 0;
            int id = 0;
            switch (place) {
            case Place::Town: {
                const float edge = CellEdge(static_cast<float>(x), static_cast<float>(y) * 2, 32, 0, 7, &id);
                v = edge < 2 ? Rgb(0.70f, 0.64f, 0.56f)
                             : Vary(Rgb(0.58f, 0.30f, 0.22f), Hash01(id, 2, 7) * 0.6f + fine * 0.4f, 0.15f);
                break;
            }
            case Place::Village:
                v = x % 32 < 2 ? Rgb(0.24f, 0.16f, 0.08f)
                               : Vary(Rgb(0.56f, 0.40f, 0.22f),
                                      Fbm(static_cast<float>(x) / 40.0f, static_cast<float>(y) / 4.0f, 23, 3), 0.2f);
                break;
            case Place::Forest:
                v = Vary(Rgb(0.30f, 0.22f, 0.14f),
                         Fbm(static_cast<float>(x) / 3.0f, static_cast<float>(y) / 30.0f, 29, 3), 0.35f);
                break;
            case Place::Bamboo:
                v = y % 42 < 3 ? Rgb(0.34f, 0.46f, 0.18f)
                               : Mix(Rgb(0.46f, 0.66f, 0.26f), Rgb(0.30f, 0.48f, 0.16f), static_cast<float>(x) / kSize);
                v = Vary(v, fine, 0.05f);
                break;
            case Place::SunFarm: v = Vary(Rgb(0.34f, 0.52f, 0.16f), n, 0.2f); break;
            case Place::Palace:
                v = Vary(Mix(Rgb(0.48f, 0.44f, 0.54f), Rgb(0.30f, 0.26f, 0.36f),
                             std::abs(std::sin(static_cast<float>(x) * 0.2f))),
                         n * 0.5f + fine * 0.5f, 0.08f);
                if (y < 10 || y > kSize - 10) v = Rgb(0.52f, 0.48f, 0.58f);
                break;
            case Place::Lake:  // grey weathered wood of the mooring posts
                v = Vary(Rgb(0.42f, 0.38f, 0.32f),
                         Fbm(static_cast<float>(x) / 4.0f, static_cast<float>(y) / 40.0f, 111, 3), 0.3f);
                break;
            case Place::Ruins: {  // sandstone blocks, worn at the joints
                const float edge = CellEdge(static_cast<float>(x), static_cast<float>(y), 42, 0, 113, &id);
                v = edge < 2 ? Rgb(0.40f, 0.32f, 0.22f)
                             : Vary(Rgb(0.72f, 0.62f, 0.46f), Hash01(id, 3, 113) * 0.5f + n * 0.5f, 0.14f);
                break;
            }
            }
            canvas.Set(x, y, v);
        }
    if (place == Place::SunFarm) {
        FillEllipse(canvas, 64, 40, 34, 34, Rgb(0.90f, 0.70f, 0.10f));
        for (int k = 0; k < 16; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / 16.0f;
            FillEllipse(canvas, 64 + std::cos(a) * 30, 40 + std::sin(a) * 30, 8, 8, Rgb(0.96f, 0.78f, 0.16f));
        }
        FillEllipse(canvas, 64, 40, 20, 20, Rgb(0.36f, 0.22f, 0.08f));
    }
    return Bmp32(canvas);
}

// The picture behind an enemy's spell card: deep violet rings and a star drawn round the centre.
std::vector<uint8_t> EnemyCardBackground() {
    Canvas canvas(256, 256, 0xFF140820u);
    for (int ring = 0; ring < 6; ++ring)
        canvas.FillCircle(128, 128, 120.0f - 20.0f * static_cast<float>(ring), ring % 2 ? 0xFF2A1048u : 0xFF1A0A30u);
    for (int k = 0; k < 5; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / 5.0f, b = 6.2831853f * static_cast<float>(k + 2) / 5.0f;
        canvas.Line(128 + std::sin(a) * 100, 128 - std::cos(a) * 100, 128 + std::sin(b) * 100, 128 - std::cos(b) * 100,
                    2, 0xFF4A2078u);
    }
    return Bmp32(canvas);
}

// ---- meshes ----

struct Prop3 {
    float x, z, halfWidth, height;
};

// The ground from near the camera to the backdrop; the backdrop across the view; the props standing on the
// ground. Each part with its picture.
std::vector<kovolib::SxPartData> Scenery(const MeshSpace& m, const std::string& name, bool ground, bool backdrop,
                                         const std::vector<Prop3>& props) {
    std::vector<kovolib::SxPartData> parts;
    if (ground) {
        kovolib::SxPartData part = TexturedMeshPart(name + "_ground.bmp");
        // Tiles of 500 so the picture repeats along the floor.
        for (float z = -700.0f; z < 4000.0f; z += 500.0f)
            for (float x = -4000.0f; x < 4000.0f; x += 500.0f)
                AddMeshQuad(part, m(x, 0, z + 500), m(x + 500, 0, z + 500), m(x + 500, 0, z), m(x, 0, z), kNeutral);
        parts.push_back(std::move(part));
    }
    if (backdrop) {
        kovolib::SxPartData part = TexturedMeshPart(name + "_backdrop.bmp");
        AddMeshQuad(part, m(-5000, 3500, 4000), m(5000, 3500, 4000), m(5000, -10, 4000), m(-5000, -10, 4000), kNeutral);
        parts.push_back(std::move(part));
    }
    if (!props.empty()) {
        kovolib::SxPartData part = TexturedMeshPart(name + "_prop.bmp");
        for (const Prop3& p : props) {
            const Vec3 a = m(p.x - p.halfWidth, 0, p.z - p.halfWidth);
            const Vec3 b = m(p.x + p.halfWidth, p.height, p.z + p.halfWidth);
            AddMeshBox(part, {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)},
                       {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}, kNeutral);
        }
        parts.push_back(std::move(part));
    }
    return parts;
}

// Props in rows behind the fighters, out of their way.
std::vector<Prop3> BackRow(float z, float spacing, float halfWidth, float height, float jitter) {
    std::vector<Prop3> props;
    int k = 0;
    for (float x = -2600.0f; x <= 2600.0f; x += spacing, ++k)
        props.push_back({x, z + (k % 3) * jitter, halfWidth, height * (1.0f - 0.15f * static_cast<float>(k % 2))});
    return props;
}

// Props between the camera and the fighters (front layers): tall ones at the edges of the view, low ones along
// its bottom.
std::vector<Prop3> FrontRow(float halfWidth, float height) {
    return {{-215.0f, -150.0f, halfWidth, height},
            {215.0f, -150.0f, halfWidth, height},
            {-150.0f, -260.0f, 40.0f, 25.0f},
            {10.0f, -270.0f, 30.0f, 18.0f},
            {160.0f, -255.0f, 45.0f, 28.0f}};
}

// ---- the stages ----

struct StageContent {
    const char* place;  // folder and archive name
    const char* mesh;   // the scenery's file; "" when the stage has a sky and a ground file instead
    const char* front;  // "" without a front layer
    MeshSpace space;
    Place look;
    std::vector<Prop3> props;
    std::vector<Prop3> frontProps;
    palvo::BgEnvRecord env;
};

palvo::BgEnvRecord Env(Vec3 ambient, Vec3 light, Vec3 fog, float fogNear, float fogFar, float add, float border,
                       int32_t blur, Vec3 direction) {
    palvo::BgEnvRecord e = palvo::DefaultBgEnv();
    e.ambient = ambient;
    e.lightColor = light;
    e.fogColor = fog;
    e.fogNear = fogNear;
    e.fogFar = fogFar;
    e.bloomAddColor = add;
    e.bloomBorder = border;
    e.bloomBlurCount = blur;
    e.lightDirection = direction;
    return e;
}

std::vector<StageContent> Stages() {
    std::vector<StageContent> stages;
    // The town: grey cobbles, brick houses, a warm evening haze.
    stages.push_back({"ostwen",
                      "w03_ostwen_battle.sx",
                      "w03_ostwen_battle_front.sx",
                      {10.0f, -650.0f},
                      Place::Town,
                      BackRow(1400.0f, 700.0f, 220.0f, 900.0f, 250.0f),
                      FrontRow(20.0f, 500.0f),
                      Env({0.40f, 0.34f, 0.30f}, {0.95f, 0.78f, 0.60f}, {0.85f, 0.62f, 0.45f}, 600.0f, 4500.0f, 0.70f,
                          0.30f, 3, {400.0f, -1000.0f, 500.0f})});
    // The village: open sky, green fields with fences.
    stages.push_back({"village",
                      "",
                      "",
                      {1.0f, 0.0f},
                      Place::Village,
                      BackRow(900.0f, 450.0f, 30.0f, 120.0f, 60.0f),
                      {},
                      Env({0.42f, 0.45f, 0.42f}, {0.90f, 0.90f, 0.80f}, {0.78f, 0.86f, 0.95f}, 800.0f, 6000.0f, 0.55f,
                          0.35f, 2, {-300.0f, -1000.0f, 300.0f})});
    // The forest: dark trunks, green gloom and a heavy fog.
    stages.push_back({"forest",
                      "w02_forest_battle.sx",
                      "w02_forest_battle_front.sx",
                      {10.0f, -1000.0f},
                      Place::Forest,
                      BackRow(700.0f, 380.0f, 70.0f, 1800.0f, 300.0f),
                      FrontRow(24.0f, 1200.0f),
                      Env({0.22f, 0.30f, 0.24f}, {0.55f, 0.70f, 0.50f}, {0.20f, 0.32f, 0.24f}, 200.0f, 2600.0f, 0.45f,
                          0.40f, 2, {200.0f, -1000.0f, -200.0f})});
    // The bamboo grove: pale green stalks in a bright mist, the glow held back as on the farm.
    stages.push_back({"bamboo",
                      "w04_bamboo_battle_back_01.sx",
                      "w04_bamboo_battle_front_01.sx",
                      {10.0f, 0.0f},
                      Place::Bamboo,
                      BackRow(600.0f, 160.0f, 18.0f, 2200.0f, 180.0f),
                      FrontRow(12.0f, 1500.0f),
                      Env({0.45f, 0.50f, 0.42f}, {0.75f, 0.85f, 0.70f}, {0.85f, 0.92f, 0.80f}, 300.0f, 3200.0f, 0.55f,
                          0.45f, 3, {-200.0f, -1000.0f, 600.0f})});
    // The sun farm: golden fields under a warm sky, no fog; the glow held back so the bright fields keep their
    // shapes.
    stages.push_back({"sunfarm",
                      "",
                      "",
                      {1.0f, 0.0f},
                      Place::SunFarm,
                      BackRow(800.0f, 260.0f, 40.0f, 260.0f, 120.0f),
                      {},
                      Env({0.50f, 0.42f, 0.30f}, {1.00f, 0.86f, 0.60f}, {1.0f, 0.9f, 0.7f}, 0.0f, 8000.0f, 0.65f, 0.45f,
                          3, {500.0f, -900.0f, 200.0f})});
    // The castle: violet stone, pillars, a cold light and no fog.
    stages.push_back({"quendal",
                      "battle_back.sx",
                      "",
                      {1.0f, 0.0f},
                      Place::Palace,
                      BackRow(1000.0f, 500.0f, 90.0f, 1600.0f, 0.0f),
                      {},
                      Env({0.28f, 0.26f, 0.38f}, {0.70f, 0.70f, 0.95f}, {0.2f, 0.2f, 0.3f}, 0.0f, 9000.0f, 0.60f, 0.45f,
                          1, {0.0f, -1000.0f, 400.0f})});
    // The lake: a pale shore, the still water under a grey sky, mooring posts, and the mist closing in.
    stages.push_back({"mistlake",
                      "battle_back.sx",
                      "",
                      {1.0f, 0.0f},
                      Place::Lake,
                      BackRow(700.0f, 420.0f, 10.0f, 300.0f, 140.0f),
                      {},
                      Env({0.46f, 0.48f, 0.52f}, {0.70f, 0.74f, 0.82f}, {0.82f, 0.85f, 0.90f}, 500.0f, 9000.0f, 0.55f,
                          0.45f, 3, {-400.0f, -1000.0f, 200.0f})});
    // The ruins: broken sandstone columns under a dusk sky, in a warm haze.
    stages.push_back({"dravel",
                      "battle_back.sx",
                      "",
                      {1.0f, 0.0f},
                      Place::Ruins,
                      BackRow(1100.0f, 560.0f, 70.0f, 1000.0f, 260.0f),
                      {},
                      Env({0.40f, 0.30f, 0.36f}, {0.95f, 0.62f, 0.45f}, {0.55f, 0.34f, 0.40f}, 800.0f, 9000.0f, 0.65f,
                          0.35f, 3, {800.0f, -700.0f, -300.0f})});
    return stages;
}

void Build(DataTree& tree) {
    tree.Archive("data/game.dat").Add("game/battle/bg_02b.bmp", EnemyCardBackground());
    for (const StageContent& stage : Stages()) {
        kovolib::ArchiveWriter& archive = tree.Archive(std::string("data/field/") + stage.place + ".dat");
        const std::string folder = std::string(stage.place) + "/";
        const std::string name = std::string("bt_") + stage.place;
        archive.Add(folder + name + "_ground.bmp", Ground(stage.look));
        archive.Add(folder + name + "_backdrop.bmp", Backdrop(stage.look));
        archive.Add(folder + name + "_prop.bmp", Prop(stage.look));
        if (*stage.mesh) {
            archive.Add(folder + stage.mesh, kovolib::WriteSx(Scenery(stage.space, name, true, true, stage.props)));
        } else {
            // A sky file (the backdrop, never fogged) and a ground file with the props.
            archive.Add(folder + "bt01_sky01.sx", kovolib::WriteSx(Scenery(stage.space, name, false, true, {})));
            archive.Add(folder + "bt01_ground01.sx",
                        kovolib::WriteSx(Scenery(stage.space, name, true, false, stage.props)));
        }
        if (*stage.front) {
            archive.Add(folder + stage.front,
                        kovolib::WriteSx(Scenery(stage.space, name, false, false, stage.frontProps)));
        }
        archive.Add(folder + "battle_env.dat", palvo::WriteBgEnvFile(stage.env, true));
    }
}

const ContentRegistrar registrar(45, "battle stages", Build);

}  // namespace
}  // namespace datatool
