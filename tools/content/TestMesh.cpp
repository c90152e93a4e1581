// A small animated mesh with its companion and textures, for checking the mesh path end to end: a textured
// cube turning about y in eight frames (its texture found through the shared "common" folder) over a
// vertex-coloured floor, a companion that loops, scrolls the cube's texture and swaps in a second texture
// on odd frames.
#include "engine/assets/BmpFile.h"
#include "engine/assets/SxFile.h"
#include "engine/assets/TgaFile.h"
#include "engine/base/Math.h"
#include "tools/Canvas.h"
#include "tools/content/TestMesh.h"
#include "tools/DataTree.h"

namespace datatool {
namespace {

constexpr int kFrames = 8;

std::vector<uint8_t> Checker(uint32_t a, uint32_t b, const char* label, bool tga) {
    Canvas canvas(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) canvas.Set(x, y, ((x / 8 + y / 8) & 1) ? a : b);
    canvas.FillRect(16, 24, 32, 15, 0xFF000000u);
    canvas.TextCentered(32, 28, label, 0xFFFFFFFFu);
    const auto rgba = canvas.Rgba();
    return tga ? kovolib::WriteTga(rgba.data(), 64, 64, true) : kovolib::WriteBmp24(rgba.data(), 64, 64);
}

kovolib::SxPartData Cube() {
    kovolib::SxPartData part;
    AppendCube(&part, 1.0f, kovolib::Vec3(0, 0, 0));
    // Mid grey: the texture as it is.
    part.colors.assign(part.positions.size(), kovolib::Vec4{0.5f, 0.5f, 0.5f, 1});
    part.hasMaterial = true;
    part.hasTexture = true;
    part.textureName = "test_checker.bmp";
    for (int k = 1; k <= kFrames; ++k)
        part.matrices.push_back(kovolib::MatrixRotationY(static_cast<float>(k - 1) * 3.14159265f / 4.0f));
    return part;
}

kovolib::SxPartData Floor() {
    kovolib::SxPartData part;
    const kovolib::Vec3 corner[4] = {{-3, -1, -3}, {3, -1, -3}, {3, -1, 3}, {-3, -1, 3}};
    // Mid grey is the neutral tint of the mesh effect.
    const kovolib::Vec4 color[4] = {
        {0.5f, 0.1f, 0.1f, 1}, {0.1f, 0.5f, 0.1f, 1}, {0.1f, 0.1f, 0.5f, 1}, {0.5f, 0.5f, 0.1f, 1}};
    for (int k : {0, 2, 1, 0, 3, 2}) {
        part.positions.push_back(corner[k]);
        part.colors.push_back(color[k]);
    }
    part.matrices.assign(kFrames, kovolib::Matrix::Identity());
    return part;
}

void Build(DataTree& tree) {
    kovolib::ArchiveWriter& game = tree.Archive("data/game.dat");
    game.Add("game/test/cube.sx", kovolib::WriteSx({Cube(), Floor()}));

    kovolib::SxCompanion companion = kovolib::DefaultSxCompanion();
    companion.words[2] = 1;   // standard alpha blending
    companion.words[5] = 1;   // alpha reference
    companion.words[10] = 1;  // loop
    companion.textures = {"test_checker_alt.tga"};
    for (int k = 0; k <= kFrames; ++k)
        companion.frames.push_back({1.0f, 0.125f * k, 0.0f, static_cast<uint32_t>(k & 1)});
    game.Add("game/test/cube.sxa", kovolib::WriteSxCompanion(companion));

    game.Add("game/common/test_checker.bmp", Checker(0xFFE0E0E0u, 0xFF3060A0u, "SX", false));
    game.Add("game/test/test_checker_alt.tga", Checker(0xFFF0C040u, 0xC0A02020u, "ALT", true));
}

const ContentRegistrar registrar(11, "test mesh", Build);

}  // namespace
void AppendCube(kovolib::SxPartData* part, float halfSide, const kovolib::Vec3& centre) {
    using kovolib::Vec2;
    using kovolib::Vec3;
    // Each face: its normal and two axes spanning it.
    const Vec3 faces[6][3] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const auto& f : faces) {
        const Vec3 n = f[0], u = f[1], v = f[2];
        const Vec3 corner[4] = {n - u - v, n + u - v, n + u + v, n - u + v};
        const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int k : {0, 2, 1, 0, 3, 2}) {
            part->positions.push_back(corner[k] * halfSide + centre);
            part->normals.push_back(n);
            part->texCoords.push_back(uv[k]);
        }
    }
}

}  // namespace datatool
