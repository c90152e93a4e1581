// The effects that are scene objects: the 25 images of the dash attack's slash sprite, the six images of the
// doll's cut strip, and the five effect meshes with their companions and textures (the heal's ring, pillar and
// sparkles, and the two parts of a battle character's attack). The sprites are drawn additively, so their
// pictures are light on black; the meshes add their textures, tinted by their vertex colours, to the picture.
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/BmpFile.h"
#include "engine/assets/SxFile.h"
#include "engine/assets/TgaFile.h"
#include "engine/base/Math.h"
#include "game/data/EffectId.h"
#include "tools/Canvas.h"
#include "tools/content/CharacterTable.h"
#include "tools/DataTree.h"

namespace datatool {
namespace {

using kovolib::Matrix;
using kovolib::Vec2;
using kovolib::Vec3;
using kovolib::Vec4;

constexpr float kPi = 3.14159265f;

uint32_t Grey(int level, uint32_t tint) {
    // tint's channels scaled by level / 255, opaque.
    const auto channel = [level](uint32_t c) { return (c * static_cast<uint32_t>(level) / 255u) & 0xFFu; };
    return 0xFF000000u | channel(tint >> 16 & 0xFF) << 16 | channel(tint >> 8 & 0xFF) << 8 | channel(tint & 0xFF);
}

// ---- sprite images ----

// The dash slash: a crescent swept round the sprite's centre in its first frames, then fading.
std::vector<uint8_t> DashSlash(int frame) {
    constexpr int kSize = 128;
    Canvas canvas(kSize, kSize, 0xFF000000u);
    const float sweep = std::fmin(1.0f, static_cast<float>(frame + 1) / 8.0f);
    const int level = frame < 8 ? 255 : 255 - (frame - 7) * 255 / 18;  // fading from frame 8, out at 25
    const float start = 0.75f * kPi, end = start - sweep * 1.4f * kPi;
    const int steps = 40;
    for (int i = 0; i < steps; ++i) {
        const float a0 = start + (end - start) * static_cast<float>(i) / steps;
        const float a1 = start + (end - start) * static_cast<float>(i + 1) / steps;
        // Thickest in the middle of the arc, brightest at its leading end.
        const float t = static_cast<float>(i) / steps;
        const float thickness = 2.0f + 9.0f * std::sin(t * kPi);
        const int shade = level * (80 + static_cast<int>(175.0f * t)) / 255;
        canvas.Line(64 + 48 * std::cos(a0), 64 - 48 * std::sin(a0), 64 + 48 * std::cos(a1), 64 - 48 * std::sin(a1),
                    thickness, Grey(shade, 0xFFB0E0FFu));
    }
    return kovolib::WriteBmp24(canvas.Rgba().data(), kSize, kSize);
}

// The doll's cut: one stroke, then a crossing one, both flaring and fading.
std::vector<uint8_t> CutStrip(int frame) {
    constexpr int kSize = 64;
    Canvas canvas(kSize, kSize, 0xFF000000u);
    const float first = std::fmin(1.0f, static_cast<float>(frame + 1) / 3.0f);
    const int level = frame < 4 ? 255 : 255 - (frame - 3) * 90;
    canvas.Line(8, 8, 8 + 48 * first, 8 + 48 * first, frame == 2 ? 6.0f : 4.0f, Grey(level, 0xFFFFD0E0u));
    if (frame >= 2) {
        const float second = std::fmin(1.0f, static_cast<float>(frame - 1) / 2.0f);
        canvas.Line(56, 8, 56 - 48 * second, 8 + 48 * second, 4.0f, Grey(level, 0xFFFFA0C0u));
    }
    return kovolib::WriteBmp24(canvas.Rgba().data(), kSize, kSize);
}

// ---- mesh textures: white shapes in alpha, tinted by the vertex colours ----

std::vector<uint8_t> AlphaTexture(int size, float (*alphaAt)(float u, float v)) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / size, v = (static_cast<float>(y) + 0.5f) / size;
            const float a = std::fmax(0.0f, std::fmin(1.0f, alphaAt(u, v)));
            rgba.insert(rgba.end(), {255, 255, 255, static_cast<uint8_t>(a * 255.0f)});
        }
    }
    return kovolib::WriteTga(rgba.data(), size, size, true);
}

// A soft ring round the texture's centre, clear at the rim.
float RingAlpha(float u, float v) {
    const float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
    return 1.0f - std::fabs(r - 0.75f) * 6.0f;
}
// A band bright along the middle and fading towards the top.
float PillarAlpha(float u, float v) {
    return (1.0f - std::fabs(u - 0.5f) * 2.0f) * (0.3f + 0.7f * v) * (v < 0.97f ? 1.0f : 0.0f);
}
// A four-pointed star.
float SparkAlpha(float u, float v) {
    const float x = std::fabs(u - 0.5f) * 2.0f, y = std::fabs(v - 0.5f) * 2.0f;
    return std::fmax(1.0f - (x * 6.0f + y), 1.0f - (y * 6.0f + x)) * (x < 0.95f && y < 0.95f ? 1.0f : 0.0f);
}
// A blade: bright along its edge (v = 0), soft towards its back.
float BladeAlpha(float, float v) { return 1.0f - v; }

// ---- meshes ----

// Two triangles of a quad given by its corners in order, with the texture over it (v 0 at the first edge).
void AddQuad(kovolib::SxPartData& part, const Vec3 (&c)[4], const Vec4& color) {
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k : {0, 1, 2, 0, 2, 3}) {
        part.positions.push_back(c[k]);
        part.colors.push_back(color);
        part.texCoords.push_back(uv[k]);
    }
}

kovolib::SxPartData TexturedPart(const char* texture) {
    kovolib::SxPartData part;
    part.hasMaterial = true;  // the texture name is part of the material
    part.hasTexture = true;
    part.textureName = texture;
    return part;
}

struct MeshPlay {
    uint32_t follow;  // 1: follows its owner
    Vec3 offset;
    uint32_t delay;
};

// The companion: texture times vertex colour, added to the picture through its alpha, no alpha test, played
// once; alpha by frame from fade.
std::vector<uint8_t> Companion(const MeshPlay& play, int frames, float (*fade)(int frame, int frames)) {
    kovolib::SxCompanion c = kovolib::DefaultSxCompanion();
    c.words[0] = play.follow;
    c.words[1] = 1;  // modulate
    c.words[2] = 3;  // source alpha, one
    c.words[4] = 0;  // no alpha test
    c.words[5] = 0;
    c.words[6] = std::bit_cast<uint32_t>(play.offset.x);
    c.words[7] = std::bit_cast<uint32_t>(play.offset.y);
    c.words[8] = std::bit_cast<uint32_t>(play.offset.z);
    c.words[9] = play.delay;
    c.words[10] = 0;
    for (int k = 0; k <= frames; ++k) c.frames.push_back({fade(k, frames), 0.0f, 0.0f, 0});
    return kovolib::WriteSxCompanion(c);
}

// Full for the first two thirds, then out.
float LateFade(int frame, int frames) {
    const float t = static_cast<float>(frame) / static_cast<float>(frames);
    return t < 0.66f ? 1.0f : std::fmax(0.0f, (1.0f - t) / 0.34f);
}

// Heal, first layer: a ring on the ground widening from 20 to 95 units.
kovolib::SxPartData HealRing(int frames) {
    kovolib::SxPartData part = TexturedPart("heal_ring.tga");
    const Vec3 c[4] = {{-1, 2, 1}, {1, 2, 1}, {1, 2, -1}, {-1, 2, -1}};
    AddQuad(part, c, {0.6f, 1.0f, 0.6f, 1.0f});
    for (int k = 1; k <= frames; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(frames);
        const float r = 20.0f + 75.0f * std::sqrt(t);
        part.matrices.push_back(kovolib::MatrixScaling(r, 1.0f, r));
    }
    return part;
}

// Heal, second layer: four crossed bands of light rising to 160 units and turning.
kovolib::SxPartData HealPillar(int frames) {
    kovolib::SxPartData part = TexturedPart("heal_pillar.tga");
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * kPi / 4.0f;
        const float x = 25.0f * std::cos(a), z = 25.0f * std::sin(a);
        const Vec3 c[4] = {{-x, 1, -z}, {x, 1, z}, {x, 0, z}, {-x, 0, -z}};
        AddQuad(part, c, {0.7f, 1.0f, 0.8f, 0.8f});
    }
    for (int k = 1; k <= frames; ++k) {
        const float grow = std::fmin(1.0f, static_cast<float>(k) / 10.0f);
        part.matrices.push_back(kovolib::MatrixMultiply(kovolib::MatrixScaling(1.0f, 160.0f * grow, 1.0f),
                                                        kovolib::MatrixRotationY(static_cast<float>(k) * 0.08f)));
    }
    return part;
}

// Heal, third layer: twelve stars on a helix, rising 80 units while the helix turns.
kovolib::SxPartData HealSparkles(int frames) {
    kovolib::SxPartData part = TexturedPart("heal_spark.tga");
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 2.0f * kPi / 6.0f;
        const Vec3 at(40.0f * std::cos(a), static_cast<float>(i) * 8.0f, 40.0f * std::sin(a));
        const float s = 9.0f;
        const Vec3 c[4] = {at + Vec3(-s, s, 0), at + Vec3(s, s, 0), at + Vec3(s, -s, 0), at + Vec3(-s, -s, 0)};
        AddQuad(part, c, {1.0f, 1.0f, 0.7f, 1.0f});
    }
    for (int k = 1; k <= frames; ++k)
        part.matrices.push_back(kovolib::MatrixMultiply(kovolib::MatrixRotationY(static_cast<float>(k) * 0.15f),
                                                        kovolib::MatrixTranslation(0, static_cast<float>(k) * 2.5f, 0)));
    return part;
}

// Attack, first part: a green crescent blade of 90 units swept from upper front to lower back.
kovolib::SxPartData AttackBlade(int frames) {
    kovolib::SxPartData part = TexturedPart("vessa_blade.tga");
    const int segments = 10;
    for (int i = 0; i < segments; ++i) {
        const float a0 = kPi * 0.5f * static_cast<float>(i) / segments, a1 = kPi * 0.5f * static_cast<float>(i + 1) / segments;
        const Vec3 c[4] = {{90 * std::cos(a0), 90 * std::sin(a0), 0}, {90 * std::cos(a1), 90 * std::sin(a1), 0},
                           {60 * std::cos(a1), 60 * std::sin(a1), 0}, {60 * std::cos(a0), 60 * std::sin(a0), 0}};
        AddQuad(part, c, {0.4f, 1.0f, 0.5f, 1.0f});
    }
    for (int k = 1; k <= frames; ++k)
        part.matrices.push_back(kovolib::MatrixRotationZ(0.6f - 2.2f * static_cast<float>(k) / static_cast<float>(frames)));
    return part;
}

// Attack, second part: eight rays of a burst widening at the blow's end.
kovolib::SxPartData AttackBurst(int frames) {
    kovolib::SxPartData part = TexturedPart("vessa_blade.tga");
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * kPi / 4.0f + 0.2f;
        const Vec3 dir(std::cos(a), std::sin(a), 0), side(-std::sin(a) * 6.0f, std::cos(a) * 6.0f, 0);
        const Vec3 tip = dir * 70.0f;
        const Vec3 c[4] = {side * -1.0f, side, tip + side * 0.2f, tip - side * 0.2f};
        AddQuad(part, c, {0.8f, 1.0f, 0.6f, 1.0f});
    }
    for (int k = 1; k <= frames; ++k) {
        const float s = 0.3f + 0.9f * static_cast<float>(k) / static_cast<float>(frames);
        part.matrices.push_back(kovolib::MatrixScaling(s, s, s));
    }
    return part;
}

struct MeshRecipe {
    int frames;
    kovolib::SxPartData (*part)(int frames);
    MeshPlay play;
};

// In the order of the effect mesh indexes. The heal's layers come one after another: the ring at once and
// where the unit stood, the pillar and the sparkles a little later and following the unit.
const MeshRecipe kMeshes[palvo::kEffectMeshCount] = {
    {30, HealRing, {0, Vec3(), 0}},
    {36, HealPillar, {1, Vec3(), 4}},
    {30, HealSparkles, {1, Vec3(0, 20, 0), 10}},
    {12, AttackBlade, {0, Vec3(20, 30, 0), 0}},
    {16, AttackBurst, {0, Vec3(70, 40, 0), 8}},
};

void Build(DataTree& tree) {
    for (int f = 0; f < palvo::kDashSlashFrames; ++f) AddDataFile(tree, palvo::GetDashSlashImagePath(f), DashSlash(f));
    for (int f = 0; f < palvo::kCutStripFrames; ++f) AddDataFile(tree, palvo::GetCutStripImagePaths()[f], CutStrip(f));

    for (int i = 0; i < palvo::kEffectMeshCount; ++i) {
        const MeshRecipe& r = kMeshes[i];
        const std::string path = palvo::GetEffectMeshPath(i);
        AddDataFile(tree, path, kovolib::WriteSx({r.part(r.frames)}));
        AddDataFile(tree, path + "a", Companion(r.play, r.frames, LateFade));
    }
    AddDataFile(tree, "data/game/effect/eff901/heal_ring.tga", AlphaTexture(64, RingAlpha));
    AddDataFile(tree, "data/game/effect/eff901/heal_pillar.tga", AlphaTexture(64, PillarAlpha));
    AddDataFile(tree, "data/game/effect/eff901/heal_spark.tga", AlphaTexture(32, SparkAlpha));
    AddDataFile(tree, "data/game/effect/eff902/vessa_blade.tga", AlphaTexture(32, BladeAlpha));
}

const ContentRegistrar registrar(34, "effect objects", Build);

}  // namespace
}  // namespace datatool
