/*
 * Checks how SxMesh turns a mesh file and an optional companion file into parts, a depth-sorted
 * draw list and animated vertices. Helpers build part data in memory, the writer turns it into
 * file bytes, Mount puts those in an archive, and Load constructs a mesh that reads them back by
 * path, so Mount has to come before Load. The archive manager and the system log are shared by the
 * whole process: the fixture empties the first around a test, and log checks look past a mark
 * taken just before loading. Damaged input is made by patching or cutting valid bytes at known
 * offsets.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/assets/SxFile.h"
#include "engine/base/MemoryManager.h"
#include "engine/base/SystemLog.h"
#include "engine/render/SxMesh.h"
#include "platform/ByteIO.h"

using kovolib::Matrix;
using kovolib::SxCompanion;
using kovolib::SxMesh;
using kovolib::SxPartData;
using kovolib::Vec2;
using kovolib::Vec3;
using kovolib::Vec4;
using Bytes = std::vector<uint8_t>;

namespace {

// One triangle per entry of zs, each vertex at file depth zs[t][k].
SxPartData Triangles(const std::vector<std::array<float, 3>>& zs) {
    SxPartData part;
    // x holds the triangle index and y the corner index, so a vertex can still be traced to its
    // origin after sorting. With {{1, 2, 3}, {4, 5, 6}}, position 5 is (1, 2, 6).
    for (size_t t = 0; t < zs.size(); ++t)
        for (int k = 0; k < 3; ++k) part.positions.push_back({static_cast<float>(t), static_cast<float>(k), zs[t][k]});
    return part;
}

// A part with every optional array, a material with a texture, and two frame matrices.
SxPartData FullPart() {
    SxPartData part = Triangles({{1, 2, 3}, {4, 5, 6}});
    // Two triangles make 6 positions, and the optional arrays need one entry per position. u grows
    // by 0.25 a vertex, so vertex 2 has 0.5 and vertex 5 has 1.25, the numbers the tests below
    // rely on.
    for (int i = 0; i < 6; ++i) {
        part.normals.push_back({0, 1, 0});
        part.colors.push_back({1.0f, 0.5f, 0.0f, 1.0f});
        part.texCoords.push_back({0.25f * i, 0.5f});
    }
    part.hasMaterial = true;
    part.hasTexture = true;
    part.textureName = "wall.bmp";
    for (int i = 0; i < kovolib::kSxMaterialWords; ++i) part.material[i] = 100 + i;
    // The first frame leaves positions alone and the second moves them, so a result shows which
    // frame was applied. Three different offsets also reveal swapped axes.
    part.matrices = {kovolib::MatrixTranslation(0, 0, 0), kovolib::MatrixTranslation(10, 20, 30)};
    return part;
}

class SxMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        kovolib::ArchiveManager::Instance().ReleaseAll();
        // Counted after the release, as TearDown also releases before it counts, so both numbers
        // are taken with no archive mounted.
        graphicsBlocks_ = kovolib::GraphicsHeap().GetStats().usedBlocks;
    }
    void TearDown() override {
        kovolib::ArchiveManager::Instance().ReleaseAll();
        // Meshes held in a test's local variables are already destroyed here. One kept in a
        // fixture member would still be alive and would be counted as a leak.
        EXPECT_EQ(kovolib::GraphicsHeap().GetStats().usedBlocks, graphicsBlocks_) << "mesh storage was not freed";
    }
    // Replaces whatever was mounted before. Entry names go without the leading "data/":
    // "stage/m.sx" is opened as "data/stage/m.sx". A failed ASSERT leaves just this function and
    // the test body runs on.
    void Mount(const std::vector<std::pair<std::string, Bytes>>& files) {
        kovolib::ArchiveManager::Instance().ReleaseAll();
        kovolib::ArchiveWriter writer;
        for (const auto& [name, bytes] : files) writer.Add(name, bytes);
        const Bytes archive = writer.Build();
        ASSERT_TRUE(
            kovolib::ArchiveManager::Instance().LoadFromMemory("data/game.dat", 0, archive.data(), archive.size()));
    }
    // With a null companion the mesh looks for one beside itself, under its own path with an "a"
    // added: m.sx goes with m.sxa. A failed load still returns an object, so callers check
    // IsLoaded() first.
    std::unique_ptr<SxMesh> Load(const char* path = "data/stage/m.sx", const char* companion = nullptr) {
        return std::unique_ptr<SxMesh>(new SxMesh(path, companion));
    }
    // The mark must come from LogSize() with the log not cleared since: substr throws when the
    // start lies past the end of the text.
    std::string LogSince(size_t at) { return kovolib::SystemLog::Instance().Text().substr(at); }
    size_t LogSize() { return kovolib::SystemLog::Instance().Text().size(); }
    uint32_t graphicsBlocks_ = 0;
};

TEST_F(SxMeshTest, WithoutACompanionTheDefaultsHold) {
    Mount({{"stage/m.sx", kovolib::WriteSx({Triangles({{0, 0, 0}})})}});
    const auto mesh = Load();
    ASSERT_TRUE(mesh->IsLoaded());
    const uint32_t expected[kovolib::kSxCompanionWords] = {0, 0, 0, 0, 1, 128, 0, 0, 0, 0, 0};
    for (int i = 0; i < kovolib::kSxCompanionWords; ++i) EXPECT_EQ(mesh->companionWords()[i], expected[i]) << i;
    EXPECT_FALSE(mesh->loop());
    EXPECT_FALSE(mesh->animating());
    EXPECT_EQ(mesh->frames(), nullptr);
    EXPECT_EQ(mesh->textureCount(), 0);
    // Triangles sets no matrices, yet the loaded mesh counts one frame.
    EXPECT_EQ(mesh->frameCount(), 1u);
}

TEST_F(SxMeshTest, PartsAndVerticesAreBuiltFromTheFile) {
    SxPartData bare = Triangles({{0, 0, 0}});
    Mount({{"stage/m.sx", kovolib::WriteSx({FullPart(), bare})}});
    const auto mesh = Load();
    ASSERT_TRUE(mesh->IsLoaded());
    ASSERT_EQ(mesh->partCount(), 2);
    EXPECT_EQ(mesh->frameCount(), 2u);

    const kovolib::SxMeshPart& full = mesh->part(0);
    EXPECT_EQ(full.flags(), kovolib::kSxNormals | kovolib::kSxColors | kovolib::kSxTexCoords);
    EXPECT_EQ(full.triangleCount(), 2u);
    EXPECT_EQ(full.textureName(), "wall.bmp");
    // Material word i was written as 100 + i, so word 19 reads 119.
    EXPECT_EQ(full.material()[19], 119u);
    // The file's two matrices plus the copy put in front of them make three, so file frame n (from
    // 0) sits at index n + 1.
    ASSERT_EQ(full.matrixCount(), 3u);
    // File matrices are mirrored in z; matrix 0 repeats matrix 1.
    EXPECT_EQ(full.matrices()[0], full.matrices()[1]);
    EXPECT_FLOAT_EQ(full.matrices()[2](3, 2), -30.0f);
    EXPECT_FLOAT_EQ(full.matrices()[1](2, 2), -1.0f);
    // (1, 0.5, 0, 1) packs to alpha 255, red 255, green 127, blue 0.
    EXPECT_EQ(full.baseVertices()[0].color, 0xFFFF7F00u);
    EXPECT_FLOAT_EQ(full.baseVertices()[5].u, 1.25f);
    EXPECT_FLOAT_EQ(full.baseVertices()[5].v, 0.5f);
    // Base vertices keep the file's positions; draw vertices are mirrored by matrix 0.
    EXPECT_FLOAT_EQ(full.baseVertices()[2].z, 3.0f);

    const kovolib::SxMeshPart& plain = mesh->part(1);
    EXPECT_FALSE(plain.hasTexture());
    // The bare part has no normals, colours or texture coordinates. Its vertices must still hold
    // defined values in those fields: the default colour and zeros.
    for (uint32_t i = 0; i < plain.vertexCount(); ++i) {
        EXPECT_EQ(plain.baseVertices()[i].color, kovolib::SxMeshPart::kDefaultColor);
        EXPECT_EQ(plain.baseVertices()[i].nx, 0.0f);
        EXPECT_EQ(plain.baseVertices()[i].ny, 0.0f);
        EXPECT_EQ(plain.drawVertices()[i].ny, 0.0f);
        EXPECT_EQ(plain.drawVertices()[i].u, 0.0f);
    }
}

TEST_F(SxMeshTest, ColoursAreTruncatedAndClamped) {
    EXPECT_EQ(kovolib::PackSxColor(1.0f, 0.5f, 0.0f, 1.0f), 0xFFFF7F00u);
    // Values above 1 stop at 255, while negative ones and NaN become 0. Alpha 0.5 gives 127.5, cut
    // to 0x7F where rounding would give 0x80.
    EXPECT_EQ(kovolib::PackSxColor(2.0f, -1.0f, NAN, 0.5f), 0x7FFF0000u);
    // 0.999 x 255 is 254.7, 0.004 x 255 is 1.02 and 0.01 x 255 is 2.55. Cut down they are FE, 01
    // and 02.
    EXPECT_EQ(kovolib::PackSxColor(0.999f, 0.004f, 0.01f, 0.0f), 0x00FE0102u);
}

// Triangles and parts go by their largest mirrored z, largest first; equal keys keep file order.
TEST_F(SxMeshTest, DepthOrderIsStableAndLargestFirst) {
    // Draw z is the negated file z.
    const SxPartData part = Triangles({{-1, -1, -1}, {-3, 0, 0}, {-1, 0, -1}});
    const SxPartData a = Triangles({{-2, -2, -2}});
    // A single far vertex decides the key: b counts as 5 although its other two vertices are at 0.
    // Sorting by the average (about 1.7) would put it behind a.
    const SxPartData b = Triangles({{-5, 0, 0}});
    const SxPartData c = Triangles({{0, -2, 0}});
    Mount({{"stage/m.sx", kovolib::WriteSx({part, a, b, c})}});
    const auto mesh = Load();
    ASSERT_TRUE(mesh->IsLoaded());
    const kovolib::SxMeshPart& p = mesh->part(0);
    EXPECT_FLOAT_EQ(p.maxZ(), 3.0f);
    // Triangle t has x == t in all its vertices.
    const float order[3] = {p.drawVertices()[0].x, p.drawVertices()[3].x, p.drawVertices()[6].x};
    // The triangles' keys are 1, 3 and 1, so triangle 1 comes first, and 0 stays ahead of 2
    // because they tie.
    EXPECT_EQ(order[0], 1.0f);
    EXPECT_EQ(order[1], 0.0f);
    EXPECT_EQ(order[2], 2.0f);
    EXPECT_EQ(p.baseVertices()[3].x, 1.0f) << "base vertices keep file order";

    // Parts: b (5), then part 0 (3), then a and c (2 each) in file order.
    const auto* list = mesh->drawList();
    // The list points at the mesh's own parts, which keep their file index: b is part 2 but is
    // drawn first.
    EXPECT_EQ(list[0], &mesh->part(2));
    EXPECT_EQ(list[1], &mesh->part(0));
    EXPECT_EQ(list[2], &mesh->part(1));
    EXPECT_EQ(list[3], &mesh->part(3));

    // A part lying wholly below -10000 keeps the starting value.
    Mount({{"stage/m.sx", kovolib::WriteSx({Triangles({{20000, 20000, 20000}})})}});
    EXPECT_FLOAT_EQ(Load()->part(0).maxZ(), -10000.0f);
}

TEST_F(SxMeshTest, AnimationRebuildsDrawVerticesFromTheFrame) {
    SxCompanion companion = kovolib::DefaultSxCompanion();
    companion.words[10] = 1;
    companion.textures = {"glow.bmp"};
    // The last value of a record is a texture number counted from 1, with 0 meaning the part's own
    // texture. Record 2 asks for texture 7 where the companion has one.
    companion.frames = {{1.0f, 0, 0, 0}, {0.5f, 0.25f, -0.5f, 1}, {1.0f, 0, 0, 7}};
    Mount({{"stage/m.sx", kovolib::WriteSx({FullPart()})}, {"stage/m.sxa", kovolib::WriteSxCompanion(companion)}});
    const size_t logAt = LogSize();
    const auto mesh = Load();
    ASSERT_TRUE(mesh->IsLoaded());
    EXPECT_TRUE(mesh->loop());
    ASSERT_EQ(mesh->textureCount(), 1);
    EXPECT_EQ(mesh->companionTexture(1), "glow.bmp");
    ASSERT_NE(mesh->frames(), nullptr);
    EXPECT_EQ(mesh->frames()[1].textureNumber, 1u);
    EXPECT_EQ(mesh->frames()[2].textureNumber, 0u) << "a texture the companion lacks falls back to the part's";
    EXPECT_NE(LogSince(logAt).find("frame 2 names texture 7 of 1"), std::string::npos);

    kovolib::SxMeshPart& part = mesh->part(0);
    part.Animate(2, 0.5f, 0.25f, -0.5f);
    // This reference is read again after the later Animate calls, so it holds only while Animate
    // rewrites the vertices in place and does not reallocate them.
    const kovolib::SxVertex& v = part.drawVertices()[2];  // file order again
    EXPECT_FLOAT_EQ(v.x, 0.0f + 10.0f);
    EXPECT_FLOAT_EQ(v.y, 2.0f + 20.0f);
    EXPECT_FLOAT_EQ(v.z, -3.0f - 30.0f);
    // The factor 0.5 scales alpha alone: 255 becomes 127 (7F), and the colour bytes stay as they
    // were.
    EXPECT_EQ(v.color, 0x7FFF7F00u);
    EXPECT_FLOAT_EQ(v.u, 0.5f + 0.25f);
    EXPECT_FLOAT_EQ(v.v, 0.0f);
    EXPECT_FLOAT_EQ(v.ny, 1.0f);
    // Frames past the part's matrices use its last one.
    EXPECT_EQ(&part.FrameMatrix(9), &part.matrices()[2]);
    // Matrices 0 and 1 have equal values, so the addresses are compared to tell which one was
    // chosen.
    EXPECT_EQ(&part.FrameMatrix(-1), &part.matrices()[0]);

    // Drawn again, the vertices follow every change of frame, alpha factor and offset, and come back to file
    // order after a depth sort.
    part.Animate(9, 0.5f, 0.25f, -0.5f);
    EXPECT_FLOAT_EQ(v.x, 10.0f);
    part.Animate(1, 0.5f, 0.25f, -0.5f);
    EXPECT_FLOAT_EQ(v.x, 0.0f);
    EXPECT_FLOAT_EQ(v.z, -3.0f);
    // From here each call changes one argument and keeps the rest, so a draw that skipped the
    // rebuild without comparing that argument would show the old value.
    part.Animate(1, 1.0f, 0.25f, -0.5f);
    EXPECT_EQ(v.color, 0xFFFF7F00u);
    part.Animate(1, 1.0f, 0.0f, -0.5f);
    EXPECT_FLOAT_EQ(v.u, 0.5f);
    part.Animate(1, 1.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(v.v, 0.5f);

    // A depth sort that reorders the draw vertices is undone by the next animated draw, whatever its values.
    Mount({{"stage/m.sx", kovolib::WriteSx({Triangles({{1, 1, 1}, {-5, -5, -5}})})}});
    const auto sorted = Load();
    kovolib::SxMeshPart& near = sorted->part(0);
    near.Animate(1, 1.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(near.drawVertices()[0].z, -1.0f);
    near.SortTriangles();
    EXPECT_FLOAT_EQ(near.drawVertices()[0].z, 5.0f);
    // Same arguments as the call before the sort. Skipping the rebuild because nothing changed
    // would leave the sorted order in place.
    near.Animate(1, 1.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(near.drawVertices()[0].z, -1.0f) << "file order again";
}

TEST_F(SxMeshTest, TextureLookupPaths) {
    EXPECT_EQ(SxMesh::Directory("data/game/stage/m.sx"), "data/game/stage/");
    EXPECT_EQ(SxMesh::Directory("m.sx"), "");
    EXPECT_EQ(SxMesh::FirstTexturePath("data/game/stage/", "a.bmp"), "data/game/stage/a.bmp");
    // "common" takes the place of the last directory. Without a parent, or with no directory at
    // all, the path starts at "common/".
    EXPECT_EQ(SxMesh::CommonTexturePath("data/game/stage/", "a.bmp"), "data/game/common/a.bmp");
    EXPECT_EQ(SxMesh::CommonTexturePath("stage/", "a.bmp"), "common/a.bmp");
    EXPECT_EQ(SxMesh::CommonTexturePath("", "a.bmp"), "common/a.bmp");
}

// Every cut of a valid mesh, and every damaged count, leaves no mesh and a log line naming the file.
TEST_F(SxMeshTest, DamagedMeshesAreRejected) {
    const Bytes good = kovolib::WriteSx({FullPart(), Triangles({{0, 0, 0}})});
    // Works on a copy of the valid file. An at2 of 0 means no second patch, so offset 0, the part
    // count, can be changed only through the first pair.
    auto patched = [&](size_t at, uint32_t value, size_t at2 = 0, uint32_t value2 = 0) {
        Bytes b = good;
        platform::StoreU32(b.data() + at, value);
        if (at2) platform::StoreU32(b.data() + at2, value2);
        return b;
    };
    // Offsets in the first part: flags 4, triangles 8, vertices 12; arrays of 6 vertices take 6 x 48 bytes.
    const size_t material = 16 + 6 * 48;
    // 16 + 288 puts the material at 304 and the name at 312. The matrix count follows 32 bytes of
    // name and 80 of material, at 424.
    const size_t name = material + 8;
    Bytes unterminated = good;
    for (size_t i = 0; i < kovolib::kSxNameSize; ++i) unterminated[name + i] = 'x';
    // Patching 1000 triangles together with 3000 vertices keeps the three-per-triangle rule, which
    // leaves the size check to reject them. Three times 0x60000000 does not fit in 32 bits.
    std::vector<std::pair<std::string, Bytes>> cases = {
        {"no parts", patched(0, 0)},
        {"part count too large", patched(0, 0x40000000)},
        {"vertex count not three per triangle", patched(12, 7)},
        {"triangle count overflowing", patched(8, 0x60000000)},
        {"vertex arrays past the end", patched(8, 1000, 12, 3000)},
        {"texture name without a terminator", unterminated},
        {"no matrices", patched(name + 32 + 80, 0)},
        {"matrix count past the end", patched(name + 32 + 80, 1000)},
    };
    for (size_t n : {size_t(0), size_t(3), size_t(20), name + 5, good.size() - 1})
        cases.push_back({"cut to " + std::to_string(n), Bytes(good.begin(), good.begin() + n)});
    // Every other cut, straight through the parser the mesh uses.
    std::vector<kovolib::SxPartView> parts;
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(kovolib::ParseSx(good.data(), n, &parts, nullptr)) << "cut to " << n;
    // The uncut bytes must parse, or the failures above would prove nothing about the cuts.
    EXPECT_TRUE(kovolib::ParseSx(good.data(), good.size(), &parts, nullptr));
    for (const auto& [what, file] : cases) {
        Mount({{"stage/m.sx", file}});
        const size_t logAt = LogSize();
        const auto mesh = Load();
        EXPECT_FALSE(mesh->IsLoaded()) << what;
        EXPECT_EQ(mesh->partCount(), 0) << what;
        EXPECT_NE(LogSince(logAt).find("SxMesh::SxMesh Error::data/stage/m.sx"), std::string::npos) << what;
    }
    Mount({{"stage/other.sx", good}});
    const size_t logAt = LogSize();
    EXPECT_FALSE(Load()->IsLoaded());
    EXPECT_NE(LogSince(logAt).find("data/stage/m.sx not found"), std::string::npos);
}

// A companion with fewer frame records than the mesh has frames, or damaged otherwise, is set aside: the
// mesh keeps the defaults.
TEST_F(SxMeshTest, DamagedCompanionsLeaveTheDefaults) {
    SxCompanion companion = kovolib::DefaultSxCompanion();
    // Differs from the default 0, so reading 0 back below shows that the companion's header was
    // dropped too.
    companion.words[2] = 2;
    companion.textures = {"a.bmp", "b.bmp"};
    companion.frames.resize(3);  // frames 0..2 of a two-frame mesh
    const Bytes good = kovolib::WriteSxCompanion(companion);
    Bytes unterminated = good;
    // The header takes 48 bytes, eleven words and the texture count at 44. Skipping one 32-byte
    // name damages the second name and leaves the first one valid.
    for (size_t i = 0; i < kovolib::kSxNameSize; ++i) unterminated[48 + 32 + i] = 'y';
    Bytes tooManyTextures = good;
    platform::StoreU32(tooManyTextures.data() + 44, 0x10000000);
    // A frame record is 16 bytes, so the first case keeps two records where a two-frame mesh needs
    // three. The last one stops at byte 30, inside the header.
    std::vector<std::pair<std::string, Bytes>> cases = {
        {"one frame record short", Bytes(good.begin(), good.end() - 16)},
        {"texture name without a terminator", unterminated},
        {"texture count past the end", tooManyTextures},
        {"header cut", Bytes(good.begin(), good.begin() + 30)},
    };
    for (const auto& [what, file] : cases) {
        Mount({{"stage/m.sx", kovolib::WriteSx({FullPart()})}, {"stage/m.sxa", file}});
        const size_t logAt = LogSize();
        const auto mesh = Load();
        ASSERT_TRUE(mesh->IsLoaded()) << what;
        EXPECT_EQ(mesh->companionWords()[2], 0u) << what;
        EXPECT_EQ(mesh->companionWords()[5], 128u) << what;
        EXPECT_EQ(mesh->frames(), nullptr) << what;
        EXPECT_EQ(mesh->textureCount(), 0) << what;
        EXPECT_NE(LogSince(logAt).find("SxMesh::LoadCompanion Error::data/stage/m.sxa"), std::string::npos) << what;
    }
    // The same companion read under a path of its own.
    Mount({{"stage/m.sx", kovolib::WriteSx({FullPart()})}, {"stage/shared.sxa", good}});
    // No m.sxa is mounted here, so the values can only come from the path passed in. Loading the
    // undamaged bytes also shows that the damage caused the rejections above.
    const auto mesh = Load("data/stage/m.sx", "data/stage/shared.sxa");
    ASSERT_NE(mesh->frames(), nullptr);
    EXPECT_EQ(mesh->companionWords()[2], 2u);
    EXPECT_EQ(mesh->textureCount(), 2);
}

}  // namespace
