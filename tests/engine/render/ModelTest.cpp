// The model family's vertex set-ups and animation stepping (no device needed).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/assets/SxFile.h"
#include "engine/render/Model.h"
#include "engine/render/SxMesh.h"

using namespace kovolib;

namespace {

// Checks the numbers the models hand to the renderer: quad corners, texture coordinates and vertex
// layout first, then mesh settings, bounds and frame stepping. The 2D tests call a set-up and
// compare the stored vertices with Corner values written out by hand. The 3D tests go through the
// fixture, which builds a tiny mesh file in memory, mounts it as an archive and loads it by path,
// so a model reads its settings by the ordinary loading route. A model is given only a raw mesh
// pointer, so each test keeps the mesh alive beside it.
struct Corner {
    float x, y, u, v;
};

// Also requires z 0 and opaque black on each vertex, so a call after a quad set-up checks that the
// set-up wrote the colour too.
void ExpectQuad(const Model2D& m, const Corner (&expected)[4]) {
    for (int i = 0; i < 4; ++i) {
        const Vertex2D& v = m.vertices()[i];
        EXPECT_EQ(v.x, expected[i].x) << "vertex " << i;
        EXPECT_EQ(v.y, expected[i].y) << "vertex " << i;
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_EQ(v.u, expected[i].u) << "vertex " << i;
        EXPECT_EQ(v.v, expected[i].v) << "vertex " << i;
        EXPECT_EQ(v.color, 0xFF000000u);
    }
}

TEST(Model2D, TheThreeQuadSetUps) {
    Model2D m;
    // The v pair comes before the u pair: 0.1 and 0.9 are v at top and bottom, 0.2 and 0.8 are u
    // at left and right.
    m.SetCenteredQuad(10, 20, 0.1f, 0.9f, 0.2f, 0.8f);
    ExpectQuad(m, {{-10, 20, 0.2f, 0.1f}, {10, 20, 0.8f, 0.1f}, {-10, -20, 0.2f, 0.9f}, {10, -20, 0.8f, 0.9f}});
    m.SetVertexColor(0x12345678);
    for (const Vertex2D& v : m.vertices()) EXPECT_EQ(v.color, 0x12345678u);
    // Standing on its bottom: half height 16 spans y 0 to 32.
    m.SetBottomQuad(8, 16, 0, 1, 0, 1);
    // The tint 0x12345678 set above must be gone: a new set-up puts the vertices back to opaque
    // black.
    ExpectQuad(m, {{-8, 32, 0, 0}, {8, 32, 1, 0}, {-8, 0, 0, 1}, {8, 0, 1, 1}});
    // The battle meters: 250 x 20 from the origin, upright with vLow 1 and vHigh 0.
    m.SetCornerQuad(250, 20, 1, 0, 0, 1);
    ExpectQuad(m, {{0, 0, 0, 1}, {250, 0, 1, 1}, {0, 20, 0, 0}, {250, 20, 1, 0}});
    // 322 is position (2), diffuse colour (64) and one texture coordinate set (256); the stride is
    // 12 + 4 + 8 bytes.
    EXPECT_EQ(m.GetFVF(), 322u);
    EXPECT_EQ(m.GetStride(), 24u);
    EXPECT_EQ(m.GetPrimitiveType(), platform::PrimitiveType::TriangleStrip);
    EXPECT_EQ(m.GetPrimitiveCount(), 2u);
    EXPECT_EQ(m.GetVertexCount(), 4u);
}

TEST(ModelRect, SourceAndDrawVertices) {
    ModelRect r;
    // The order is top, bottom, left, right, so the first corner is x 20, y 10.
    r.SetRect(10, 110, 20, 220, 0, 1, 0, 1, 0x80FFFFFF);
    EXPECT_EQ(r.GetFVF(), 324u);
    EXPECT_EQ(r.GetStride(), 28u);
    const VertexRect* d = r.drawVertices();
    EXPECT_EQ(d[0].x, 20.0f);
    EXPECT_EQ(d[0].y, 10.0f);
    EXPECT_EQ(d[1].x, 220.0f);
    EXPECT_EQ(d[2].y, 110.0f);
    EXPECT_EQ(d[3].u, 1.0f);
    EXPECT_EQ(d[3].v, 1.0f);
    EXPECT_EQ(d[2].rhw, 1.0f);
    EXPECT_EQ(d[1].color, 0x80FFFFFFu);
    // Transform moves the draw vertices from the source ones, without division by w.
    Matrix m = MatrixScaling(2, 2, 1);
    m.m[3][0] = 5;
    // Gives each transformed point a w of 4. x becomes 220 * 2 + 5 = 445; dividing by w would give
    // 111.25.
    m.m[3][3] = 4;
    r.Transform(m);
    EXPECT_EQ(r.drawVertices()[1].x, 445.0f);
    EXPECT_EQ(r.drawVertices()[1].y, 20.0f);
    EXPECT_EQ(r.drawVertices()[1].rhw, 1.0f);
    EXPECT_EQ(r.sourceVertices()[1].x, 220.0f);
    // Each transform starts from the source vertices, so identity brings back 220 instead of
    // keeping 445.
    r.Transform(Matrix::Identity());
    EXPECT_EQ(r.drawVertices()[1].x, 220.0f);
}

class Model3DTest : public ::testing::Test {
protected:
    void TearDown() override { ArchiveManager::Instance().ReleaseAll(); }
    // A one-triangle mesh of frameCount frames, with a companion when loop is 0 or 1.
    std::unique_ptr<SxMesh> Mesh(int frameCount, int loop, const Matrix& lastFrame = Matrix::Identity()) {
        SxPartData part;
        part.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        part.matrices.assign(static_cast<size_t>(frameCount), Matrix::Identity());
        // Needs a frameCount of at least 1, since back() on an empty vector is undefined.
        part.matrices.back() = lastFrame;
        ArchiveWriter writer;
        writer.Add("m.sx", WriteSx({part}));
        if (loop >= 0) {
            SxCompanion companion = DefaultSxCompanion();
            // Distinct values from 100 to 105 let a test tell which word each setting was read
            // from.
            for (uint32_t w = 0; w < 6; ++w) companion.words[w] = 100 + w;
            companion.words[10] = static_cast<uint32_t>(loop);
            // One entry more than there are frames: frames count from 1, so the last index equals
            // frameCount.
            companion.frames.resize(static_cast<size_t>(frameCount) + 1);
            writer.Add("m.sxa", WriteSxCompanion(companion));
        }
        archive_ = writer.Build();
        ArchiveManager::Instance().ReleaseAll();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_TRUE(ArchiveManager::Instance().LoadFromMemory("data/a.dat", 0, archive_.data(), archive_.size()));
        return std::unique_ptr<SxMesh>(new SxMesh("data/m.sx"));
    }
    // The load gets only a pointer and a size, so the bytes stay here after Mesh returns and still
    // exist when TearDown releases the archives.
    std::vector<uint8_t> archive_;
};

TEST_F(Model3DTest, TakesTheCompanionsSettings) {
    const auto mesh = Mesh(2, 1);
    Model3D model(mesh.get());
    EXPECT_TRUE(model.visible());
    EXPECT_FALSE(model.animating());
    EXPECT_TRUE(model.loop());
    // Words 1 to 5 in order, hence 101 to 105.
    EXPECT_EQ(model.colorOpMode(), 101u);
    EXPECT_EQ(model.blendMode(), 102u);
    EXPECT_EQ(model.separateAlphaMode(), 103u);
    EXPECT_EQ(model.alphaTestMode(), 104u);
    EXPECT_EQ(model.alphaRef(), 105u);
    EXPECT_EQ(model.zEnable(), 1u);
    EXPECT_EQ(model.GetVertices(), nullptr);
    EXPECT_EQ(model.GetFVF(), 0u);
    // Without a companion: blending off, alpha test greater-or-equal at 128.
    const auto plain = Mesh(1, -1);
    Model3D defaults(plain.get());
    EXPECT_EQ(defaults.blendMode(), 0u);
    EXPECT_EQ(defaults.alphaTestMode(), 1u);
    EXPECT_EQ(defaults.alphaRef(), 128u);
    EXPECT_FALSE(defaults.loop());
}

TEST_F(Model3DTest, BoundsHoldTheVerticesWhereTheLastFramePutThem) {
    const auto mesh = Mesh(2, 1, MatrixTranslation(5.0f, 0.0f, 0.0f));
    Model3D model(mesh.get());
    Vec3 low, high;
    ASSERT_TRUE(model.GetBounds(&low, &high));
    EXPECT_EQ(low.x, 0.0f);
    EXPECT_EQ(low.y, 0.0f);
    EXPECT_EQ(high.x, 1.0f);
    EXPECT_EQ(high.y, 1.0f);
    EXPECT_EQ(low.z, high.z);
    // Frame 2 is matrices[1], the translation by 5, so x moves from 0..1 to 5..6. The bounds
    // follow the part's current vertices, not the file's.
    mesh->part(0).Animate(2, 1.0f, 0.0f, 0.0f);
    ASSERT_TRUE(model.GetBounds(&low, &high));
    EXPECT_EQ(low.x, 5.0f);
    EXPECT_EQ(high.x, 6.0f);
    EXPECT_EQ(high.y, 1.0f);
    // No mesh loaded: nothing to tell.
    SxMesh missing("data/none.sx");
    EXPECT_FALSE(Model3D(&missing).GetBounds(&low, &high));
}

TEST_F(Model3DTest, AdvanceFrameStopsOrWrapsAtTheLastFrame) {
    const auto once = Mesh(10, 0);
    Model3D model(once.get());
    EXPECT_FALSE(model.AdvanceFrame()) << "not animating";
    EXPECT_EQ(model.frame(), 0);
    model.SetAnimating(true);
    for (int f = 1; f <= 9; ++f) {
        EXPECT_FALSE(model.AdvanceFrame());
        EXPECT_EQ(model.frame(), f);
    }
    // The tenth step reaches the last frame and reports it; further steps stay on 10 and keep
    // answering true.
    EXPECT_TRUE(model.AdvanceFrame());
    EXPECT_EQ(model.frame(), 10);
    EXPECT_TRUE(model.AdvanceFrame());
    EXPECT_EQ(model.frame(), 10);

    const auto looping = Mesh(10, 1);
    Model3D loop(looping.get());
    loop.SetAnimating(true);
    loop.SetFrame(8);
    EXPECT_FALSE(loop.AdvanceFrame());
    EXPECT_EQ(loop.frame(), 9);
    // A looping model reports the end on the same step but goes from 9 straight to 1, so frame()
    // shows neither 10 nor 0 here.
    EXPECT_TRUE(loop.AdvanceFrame());
    EXPECT_EQ(loop.frame(), 1);
    EXPECT_FALSE(loop.AdvanceFrame());
    EXPECT_EQ(loop.frame(), 2);
}

}  // namespace
