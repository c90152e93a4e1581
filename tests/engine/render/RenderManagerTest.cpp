// The renderer on an offscreen device: start-up and its failures, screen-effect requests, the state reset and
// callbacks, the model table, quads and meshes drawn and read back, projections and the screen capture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/assets/ImageLoader.h"
#include "engine/assets/SxFile.h"
#include "engine/base/ReportError.h"
#include "engine/render/SxMesh.h"
#include "platform/FileIO.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace kovolib;
using rendertest::Bytes;
using rendertest::Near;
using rendertest::SolidBmp;

namespace {

constexpr uint32_t kClear = 0xFF0000FF;  // the device's clear colour

// A centred square of half size h at file depth z.
SxPartData Square(float h, float z, const char* texture, int frames = 1) {
    return rendertest::Square(0, 0, z, h, texture, frames);
}

void Unregistered() {}
int g_calls[3] = {};
std::string g_order;
void CallbackA() { ++g_calls[0], g_order += "a"; }
void CallbackB() { ++g_calls[1], g_order += "b"; }

class RenderManagerTest : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        g_calls[0] = g_calls[1] = g_calls[2] = 0;
        g_order.clear();
    }
    // Draws inside the frame brackets.
    template <class Fn>
    void Frame(Fn draw) {
        ASSERT_TRUE(renderer().BeginFrame());
        draw();
        renderer().EndFrame();
    }
    // The whole back buffer after a frame that draws the model (with the draw calls it took when asked).
    std::vector<uint32_t> ModelPicture(MDL_ID id, const Matrix& world, uint64_t* draws = nullptr) {
        Frame([&] {
            renderer().SetWorld3D(world);
            const uint64_t before = gl()->drawCount();
            renderer().DrawModel3D(id);
            if (draws) *draws = gl()->drawCount() - before;
        });
        std::vector<uint32_t> pixels(800 * 600);
        EXPECT_TRUE(gl()->ReadPixels(gl()->BackBuffer(), 0, 0, 800, 600, pixels.data()));
        return pixels;
    }
    ErrorCapture errors_;
};

TEST_F(RenderManagerTest, StartUpLoadsTheBasicEffectOrReportsWhyNot) {
    Start({}, false, false);
    EXPECT_FALSE(renderer().Initialize(&device_));
    EXPECT_TRUE(errors_.Contains("No Found Shader Files"));
    EXPECT_NE(Log().find("###Error::D3DXCreateEffectFromFile No Found Shader Files\n"), std::string::npos);

    const std::string broken = "@effect 1\n@technique defshader\n@pass\n@vertex\nvoid main() { nonsense; }\n"
                               "@fragment\nvoid main() {}\n";
    Mount({{"shader/sx_basic.fxb", Bytes(broken.begin(), broken.end())}}, false);
    errors_.Clear();
    EXPECT_FALSE(renderer().Initialize(&device_));
    ASSERT_EQ(errors_.reports().size(), 1u);
    EXPECT_EQ(errors_.reports()[0].caption, "Error");
    EXPECT_NE(errors_.reports()[0].text.find("technique defshader pass 0"), std::string::npos);
    EXPECT_NE(Log().find("###Error::D3DXCreateEffectFromFile (-2147467259)\n"), std::string::npos);

    Mount({}, true);
    errors_.Clear();
    ASSERT_TRUE(renderer().Initialize(&device_));
    EXPECT_TRUE(errors_.reports().empty());
    EXPECT_NE(Log().find("D3DXCreateEffectFromFile basic ok\n"), std::string::npos);
    EXPECT_TRUE(renderer().IsBeginSceneEnabled());
    EXPECT_FALSE(renderer().IsFogOn());
    EXPECT_EQ(renderer().GetBasicEffect()->TechniqueCount(), 2u);
    // The passes are wired separately; without them every pass getter answers null and the frame still runs.
    renderer().CreateBlurPass();
    EXPECT_TRUE(renderer().BeginFrame());
    renderer().EndFrame();
    EXPECT_EQ(gl()->TakeGlError(), 0u);
}

TEST_F(RenderManagerTest, ScreenEffectRequestsAreRefusedWhileOneRuns) {
    Start({});
    EXPECT_TRUE(renderer().SetScreenEffect(kScreenEffectCapture));
    EXPECT_EQ(renderer().GetScreenEffect(), kScreenEffectCapture | kScreenEffectPending);
    EXPECT_FALSE(renderer().SetScreenEffect(kScreenEffectBlur));
    EXPECT_EQ(renderer().GetScreenEffect(), kScreenEffectCapture | kScreenEffectPending);
    EXPECT_FALSE(renderer().SetScreenEffect(kScreenEffectNone));
    EXPECT_EQ(renderer().GetScreenEffect(), 0u);
    EXPECT_TRUE(renderer().SetScreenEffect(kScreenEffectBlur));

    // The begin step clears the pending bit; the end step follows in the same frame.
    ASSERT_TRUE(renderer().BeginFrame());
    EXPECT_EQ(renderer().GetScreenEffect(), kScreenEffectBlur);
    EXPECT_EQ(renderer().GetFrameScreenEffect(), kScreenEffectBlur);
    // Cleared while the frame is drawn: the begun effect still ends with this frame.
    renderer().SetScreenEffect(kScreenEffectNone);
    EXPECT_EQ(renderer().GetFrameScreenEffect(), kScreenEffectBlur);
    // Requested while the frame is drawn: no end step in this frame, begin and end with the next one.
    EXPECT_TRUE(renderer().SetScreenEffect(kScreenEffectShimmer));
    renderer().EndFrame();
    EXPECT_EQ(renderer().GetFrameScreenEffect(), 0u);
    EXPECT_EQ(renderer().GetScreenEffect(), kScreenEffectShimmer | kScreenEffectPending);
    ASSERT_TRUE(renderer().BeginFrame());
    EXPECT_EQ(renderer().GetFrameScreenEffect(), kScreenEffectShimmer);
    renderer().EndFrame();
    // Every scene start clears the mode.
    renderer().ResetState();
    EXPECT_EQ(renderer().GetScreenEffect(), 0u);
}

TEST_F(RenderManagerTest, ResetPutsTheStandingStateAndDefaultsBackAndRunsTheCallbacks) {
    Start({});
    renderer().SetLightDirection(Vec3(0, 0, 2));
    EXPECT_EQ(renderer().GetLightDirection(), (Vec4{0, 0, 1, 1}));
    renderer().SetAmbient(Vec3(1, 0, 0));
    renderer().SetLightColor(Vec3(0, 1, 0));
    renderer().SetFogColor(Vec3(0, 0, 0));
    renderer().SetFogNearFar(10, 20);
    gl()->SetRenderState(platform::RS::AlphaBlendEnable, 0);
    gl()->SetRenderState(platform::RS::ZEnable, 1);
    gl()->SetTextureStageState(0, platform::TSS::ColorOp, platform::TOP::Modulate);
    renderer().AddResetCallback(CallbackA);
    renderer().AddResetCallback(CallbackB);
    renderer().AddResetCallback(CallbackA);

    EXPECT_TRUE(renderer().ResetState());
    const float n = 1.0f / std::sqrt(3.0f);
    EXPECT_NEAR(renderer().GetLightDirection().x, n, 1e-6);
    EXPECT_NEAR(renderer().GetLightDirection().y, -n, 1e-6);
    EXPECT_NEAR(renderer().GetLightDirection().z, n, 1e-6);
    EXPECT_EQ(renderer().GetLightDirection().w, 1.0f);
    EXPECT_EQ(*renderer().GetAmbient(), Vec3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(renderer().GetLightColor(), Vec3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(renderer().GetFogColor(), Vec3(1, 1, 1));
    EXPECT_EQ(renderer().GetFogNearFar()[0], 0.0f);
    EXPECT_EQ(renderer().GetFogNearFar()[1], 5000.0f);
    EXPECT_EQ(gl()->GetRenderState(platform::RS::AlphaBlendEnable), 1u);
    EXPECT_EQ(gl()->GetRenderState(platform::RS::ZEnable), 0u);
    EXPECT_EQ(gl()->GetRenderState(platform::RS::AlphaRef), 1u);
    EXPECT_EQ(gl()->GetRenderState(platform::RS::Ambient), 0xFF808080u);
    EXPECT_EQ(gl()->GetTextureStageState(0, platform::TSS::ColorOp), platform::TOP::SelectArg1);
    EXPECT_EQ(g_order, "aba");

    // Removing a callback registered twice removes its first registration only; an unknown one changes nothing.
    renderer().RemoveResetCallback(CallbackA);
    renderer().RemoveResetCallback(Unregistered);
    g_order.clear();
    renderer().OnResetDevice();
    EXPECT_EQ(g_order, "ba");

    renderer().AddLostCallback(CallbackB);
    renderer().OnLostDevice();
    EXPECT_EQ(g_calls[1], 3);
    renderer().RemoveLostCallback(CallbackB);
    renderer().OnLostDevice();
    EXPECT_EQ(g_calls[1], 3);

    // No multisampling on this device: asking for it leaves it off.
    renderer().SetMultisample(true);
    EXPECT_FALSE(renderer().IsMultisampleOn());
    EXPECT_EQ(gl()->GetRenderState(platform::RS::MultisampleAntialias), 0u);
}

TEST_F(RenderManagerTest, ModelIdsRestartEveryScene) {
    Start({});
    for (int i = 1; i <= 300; ++i) EXPECT_EQ(renderer().CreateModel2D(1, 1, 0, 1, 0, 1), i);
    const uint32_t before = GraphicsHeap().GetStats().usedBlocks;
    renderer().ReleaseModels();
    EXPECT_LT(GraphicsHeap().GetStats().usedBlocks, before) << "the models were freed";
    EXPECT_EQ(renderer().ModelCount(), 0u);
    EXPECT_EQ(renderer().CreateModel2DTopLeft(250, 20, 1, 0, 0, 1), 1);
    EXPECT_EQ(renderer().CreateModel2DBottom(8, 16, 0, 1, 0, 1), 2);
    EXPECT_NE(renderer().GetModel(2), nullptr);
    EXPECT_EQ(renderer().GetModel(3), nullptr);

    // Unknown ids are reported, except by the shadow casters while shadows are off.
    renderer().DrawModelById(99);
    renderer().DrawModel3DBasic(99);
    renderer().DrawModelAlpha(99, 0.5f);
    EXPECT_EQ(errors_.Count("Render Error::Not Found MDL_ID"), 3u);
    errors_.Clear();
    renderer().DrawShadowCaster(99);
    renderer().DrawShadowCaster3D(99);
    EXPECT_TRUE(errors_.reports().empty());
    renderer().SetShadowMapEnabled(true);
    renderer().DrawShadowCaster(99);
    EXPECT_EQ(errors_.Count("Render Error::Not Found MDL_ID"), 1u);
}

TEST_F(RenderManagerTest, QuadsDrawInTheTwoDimensionalWorldWithTints) {
    Start({{"white.bmp", SolidBmp(0xFFFFFFFF)}, {"red.bmp", SolidBmp(0xFFFF0000)}});
    const MDL_ID quad = renderer().CreateModel2D(50, 50, 0, 1, 0, 1);
    const TEX_ID red = textures().Load("data/red.bmp");
    const TEX_ID white = textures().Load("data/white.bmp");
    Frame([&] {
        textures().SetTex(red);
        renderer().SetWorld2D(MatrixTranslation(100, 100, 0));
        renderer().DrawModelById(quad);
        // Half alpha over the clear colour; the vertices are opaque black again afterwards.
        textures().SetTex(white);
        renderer().SetWorld2D(MatrixTranslation(-200, 0, 0));
        renderer().DrawModelAlpha(quad, 0.5f);
        renderer().SetWorld2D(MatrixTranslation(-200, -200, 0));
        renderer().DrawModelAlpha(quad, 1.5f);  // held to 1
        renderer().SetWorld2D(MatrixTranslation(200, -200, 0));
        renderer().DrawModelColor(quad, 0x40FFFFFF);
    });
    // The origin is the screen centre with y up: (100, 100) lands on pixel (500, 200).
    EXPECT_EQ(Pixel(500, 200), 0xFFFF0000u);
    EXPECT_EQ(Pixel(449, 200), kClear);
    EXPECT_EQ(Pixel(500, 149), kClear);
    // White at alpha 127 over the blue clear colour; the colour tint's alpha 0x40 likewise.
    EXPECT_TRUE(Near(Pixel(200, 300) | 0xFF000000u, 0xFF7F7FFF, 2));
    EXPECT_EQ(Pixel(200, 500), 0xFFFFFFFFu);
    EXPECT_TRUE(Near(Pixel(600, 500) | 0xFF000000u, 0xFF4040FF, 2));
    const auto* model = static_cast<Model2D*>(renderer().GetModel(quad));
    for (const Vertex2D& v : model->vertices()) EXPECT_EQ(v.color, 0xFF000000u);
    EXPECT_EQ(gl()->TakeGlError(), 0u);
}

TEST_F(RenderManagerTest, WorldTransformsAndProjections) {
    Start({});
    const Matrix m = MatrixTranslation(1, 2, 3);
    renderer().SetWorld3D(m);
    const Matrix wvp = renderer().GetWorldViewProjection();
    EXPECT_EQ(wvp, MatrixMultiply(m, *device_.GetViewProjection()));
    renderer().SetWorld2D(MatrixTranslation(5, 5, 0));
    EXPECT_EQ(renderer().GetWorldViewProjection(), wvp) << "a 2D world leaves the 3D product alone";
    EXPECT_EQ(renderer().GetWorld(), MatrixMultiply(MatrixTranslation(5, 5, 0), *device_.GetViewProjection2D()));
    renderer().SetWorldOrtho(m);
    EXPECT_EQ(renderer().GetWorldViewProjection(), MatrixMultiply(m, *device_.GetScreenViewProjection()));

    // The camera looks at the origin from 500 in front: the origin lands on the screen centre.
    const Vec2 centre = renderer().ProjectPerspective(Matrix::Identity(), Vec3(0, 0, 0));
    EXPECT_NEAR(centre.x, 400.0f, 1e-3);
    EXPECT_NEAR(centre.y, 300.0f, 1e-3);
    const float yScale = 1.0f / std::tan(45.0f * 0.017453292f / 2.0f);
    const Vec2 p = renderer().ProjectPerspective(MatrixTranslation(100, 0, 0), Vec3(0, 50, 0));
    EXPECT_NEAR(p.x, 400.0f + 100.0f * yScale / (4.0f / 3.0f) / 500.0f * 400.0f, 1e-2);
    EXPECT_NEAR(p.y, 300.0f - 50.0f * yScale / 500.0f * 300.0f, 1e-2);
    const Vec2 o = renderer().ProjectOrtho(Matrix::Identity(), Vec3(100, 100, 0));
    EXPECT_NEAR(o.x, 500.0f, 1e-3);
    EXPECT_NEAR(o.y, 200.0f, 1e-3);
}

TEST_F(RenderManagerTest, MeshesDrawWithTheirCompanionsTexturesAndStates) {
    SxCompanion companion = DefaultSxCompanion();
    companion.words[2] = 1;  // standard blending
    companion.words[4] = 1;
    companion.words[5] = 1;
    companion.textures = {"red.bmp"};
    companion.frames = {{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 1}};
    Start({{"stage/m.sx", WriteSx({Square(100, 0, "green.bmp", 2)})},
           {"stage/m.sxa", WriteSxCompanion(companion)},
           {"common/green.bmp", SolidBmp(0xFF00FF00)},
           {"stage/red.bmp", SolidBmp(0xFFFF0000)},
           {"cyan.bmp", SolidBmp(0xFF00FFFF)}});
    std::unique_ptr<SxMesh> mesh(new SxMesh("data/stage/m.sx"));
    ASSERT_TRUE(mesh->IsLoaded());
    ASSERT_TRUE(mesh->part(0).texture()) << "found in the common folder";
    ASSERT_TRUE(mesh->companionEntry(1));
    EXPECT_FALSE(mesh->companionEntry(2));
    const MDL_ID id = renderer().CreateModel3D(mesh.get());
    auto* model = static_cast<Model3D*>(renderer().GetModel(id));
    const auto draw = [&] {
        Frame([&] {
            renderer().SetWorld3D(Matrix::Identity());
            renderer().DrawModel3D(id);
        });

    };
    draw();
    EXPECT_EQ(Pixel(400, 300), 0xFF00FF00u) << "the part's own texture, fully lit";
    EXPECT_EQ(Pixel(10, 10), kClear);
    // The standing state is back after the draw.
    EXPECT_EQ(gl()->GetRenderState(platform::RS::AlphaBlendEnable), 1u);
    EXPECT_EQ(gl()->GetRenderState(platform::RS::ZEnable), 0u);
    EXPECT_EQ(gl()->GetRenderState(platform::RS::AlphaRef), 1u);

    model->SetFrame(2);  // the frame record names companion texture 1
    draw();
    EXPECT_EQ(Pixel(400, 300), 0xFFFF0000u);
    SharedTextureRef cyan;
    ASSERT_TRUE(textures().LoadShared("data/cyan.bmp", &cyan, true));
    model->SetTextures(&cyan);
    draw();
    EXPECT_EQ(Pixel(400, 300), 0xFF00FFFFu);
    model->SetTextures(nullptr);

    // Fog from distance 0 to 1 covers everything in the fog colour.
    renderer().FogOn();
    renderer().SetEyePosition(Vec3(0, 0, -500));
    renderer().SetFogColor(Vec3(1, 1, 0));
    renderer().SetFogNearFar(0, 1);
    draw();
    EXPECT_EQ(Pixel(400, 300), 0xFFFFFF00u);
    renderer().FogOff();

    // A hidden model draws nothing and changes no state.
    model->SetVisible(false);
    gl()->SetRenderState(platform::RS::AlphaRef, 7);
    draw();
    EXPECT_EQ(Pixel(400, 300), kClear);
    EXPECT_EQ(gl()->GetRenderState(platform::RS::AlphaRef), 7u);
    EXPECT_EQ(gl()->TakeGlError(), 0u);

    textures().ReleaseShared(&cyan);
    renderer().ReleaseModels();
}

// A mesh hands its vertices to the driver once, at load, each corner its triangles share once, and draws from there
// with the picture its vertices in memory give, each part from its own place in the buffer; an animated draw
// rewrites the vertices, and every draw after it shows them as rewritten.
TEST_F(RenderManagerTest, MeshesDrawFromTheirVertexBufferUntilAnAnimatedDrawRewritesThem) {
    SxPartData left = rendertest::Square(-150, 0, 100, 60, "green.bmp", 3);
    left.matrices[1] = MatrixTranslation(0, 120, 0);  // frame 2
    SxPartData right = rendertest::Square(150, 0, 100, 60, "red.bmp", 3);
    Start({{"stage/m.sx", WriteSx({left, right})},
           {"stage/green.bmp", SolidBmp(0xFF00FF00)},
           {"stage/red.bmp", SolidBmp(0xFFFF0000)}});
    std::unique_ptr<SxMesh> mesh(new SxMesh("data/stage/m.sx"));
    ASSERT_TRUE(mesh->IsLoaded());
    ASSERT_TRUE(mesh->vertexBuffer());
    // Two squares of two triangles: four corners each, six triangle corners each by index, and those again with
    // the triangles in reverse order.
    EXPECT_EQ(mesh->vertexBuffer()->size(), 8 * sizeof(SxVertex));
    EXPECT_EQ(mesh->vertexBuffer()->indexCount(), 24u);
    const MDL_ID id = renderer().CreateModel3D(mesh.get());
    auto* model = static_cast<Model3D*>(renderer().GetModel(id));
    const auto picture = [&] { return ModelPicture(id, Matrix::Identity()); };
    const std::vector<uint32_t> held = picture();
    EXPECT_TRUE(mesh->part(0).drawsFromBuffer() && mesh->part(1).drawsFromBuffer());
    const auto at = [](const std::vector<uint32_t>& p, int x, int y) { return p[static_cast<size_t>(y) * 800 + x]; };
    EXPECT_EQ(at(held, 128, 300), 0xFF00FF00u);
    EXPECT_EQ(at(held, 672, 300), 0xFFFF0000u);
    for (int i = 0; i < 2; ++i) mesh->part(i).SetVertexBuffer(nullptr, 0);
    EXPECT_EQ(picture(), held) << "the same picture from the vertices in memory";

    // Frame 2 lifts the left part; the rewritten vertices stay for the plain draw after it.
    ASSERT_TRUE(mesh->part(0).drawVertices());
    uint32_t first = 0;
    for (int i = 0; i < 2; ++i) {
        mesh->part(i).SetVertexBuffer(mesh->vertexBuffer(), first);
        first += 3 * mesh->part(i).triangleCount();
    }
    model->SetAnimating(true);
    model->SetFrame(2);
    std::vector<uint32_t> lifted = picture();
    EXPECT_FALSE(mesh->part(0).drawsFromBuffer());
    EXPECT_EQ(at(lifted, 128, 100), 0xFF00FF00u);
    EXPECT_EQ(at(lifted, 128, 350), kClear);
    EXPECT_EQ(at(lifted, 672, 300), 0xFFFF0000u);
    model->SetAnimating(false);
    EXPECT_EQ(picture(), lifted);
    renderer().ReleaseModels();
}

TEST_F(RenderManagerTest, MeshRunsOutsideTheViewAreLeftOutWithThePictureUnchanged) {
    // A row of 71 small squares far wider than the view (about 220 units either side at this depth), each of its
    // own colour: 142 triangles, nine runs.
    SxPartData row;
    for (int k = 0; k < 71; ++k) {
        const SxPartData square = rendertest::Square(-700.0f + 20.0f * static_cast<float>(k), 0, 100, 8, nullptr);
        row.positions.insert(row.positions.end(), square.positions.begin(), square.positions.end());
        row.texCoords.insert(row.texCoords.end(), square.texCoords.begin(), square.texCoords.end());
        const Vec4 colour = {static_cast<float>(k % 3) * 0.5f, static_cast<float>(k % 5) * 0.25f, 1.0f, 1.0f};
        row.colors.insert(row.colors.end(), square.positions.size(), colour);
    }
    row.matrices.assign(1, Matrix::Identity());
    Start({{"stage/row.sx", WriteSx({row})}});
    std::unique_ptr<SxMesh> mesh(new SxMesh("data/stage/row.sx"));
    ASSERT_TRUE(mesh->IsLoaded() && mesh->vertexBuffer());
    SxMeshPart& part = mesh->part(0);
    EXPECT_EQ(part.runCount(), 9u);
    const MDL_ID id = renderer().CreateModel3D(mesh.get());
    uint64_t draws = 0;
    const auto picture = [&](float x, float y) { return ModelPicture(id, MatrixTranslation(x, y, 0), &draws); };
    // Squares across each side of the view (at -100 and 170 runs whose middles lie outside reach into it), and
    // the row wholly beside, above and below it.
    const struct {
        float x, y;
        bool seen;
    } cases[] = {{0, 0, true},      {150, 0, true},     {-150, 0, true},  {-100, 0, true}, {0, 160, true},
                 {0, -160, true},   {0, 170, true},     {1000, 0, false}, {-1000, 0, false},
                 {0, 180, false},   {0, -180, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row moved by " << c.x << ", " << c.y);
        const std::vector<uint32_t> left = picture(c.x, c.y);
        EXPECT_EQ(draws, c.seen ? 1u : 0u);
        part.SetVertexBuffer(nullptr, 0);  // every triangle drawn, from the vertices in memory
        EXPECT_EQ(picture(c.x, c.y), left);
        EXPECT_EQ(draws, 1u);
        part.SetVertexBuffer(mesh->vertexBuffer(), 0);
        if (c.x == 0 && c.y == 0) {
            // The squares that reach over the view's edges are drawn up to them.
            EXPECT_NE(left[300 * 800 + 0], kClear);
            EXPECT_NE(left[300 * 800 + 799], kClear);
        }
    }
    renderer().ReleaseModels();
}

// Where the order of a mesh's triangles cannot change the picture (depth tested and written, nothing blended), a
// draw from the buffer puts the nearest first, so the driver's depth test spares the pixels they cover; the order
// shows only where two triangles tie at the depth test, which is how these cases see it.
TEST_F(RenderManagerTest, MeshesDrawTheirNearestTrianglesFirstWhereTheOrderCannotShow) {
    const auto coloured = [](SxPartData part, const Vec4& colour) {
        part.colors.assign(part.positions.size(), colour);
        return part;
    };
    const auto joined = [](std::initializer_list<SxPartData> squares) {
        SxPartData part;
        for (const SxPartData& s : squares) {
            part.positions.insert(part.positions.end(), s.positions.begin(), s.positions.end());
            part.texCoords.insert(part.texCoords.end(), s.texCoords.begin(), s.texCoords.end());
            part.colors.insert(part.colors.end(), s.colors.begin(), s.colors.end());
        }
        part.matrices.assign(1, Matrix::Identity());
        return part;
    };
    const Vec4 red = {1, 0, 0, 1}, green = {0, 1, 0, 1}, blue = {0, 0, 1, 1};
    // Overlapping squares at three depths, each drawn over by a nearer one, and in the middle two on one plane
    // (red first in the file, green after it) tied at the depth test where they overlap.
    const SxPartData depths = joined({coloured(rendertest::Square(-80, 0, -40, 60, nullptr), blue),
                                      coloured(rendertest::Square(-40, 0, 0, 60, nullptr), red),
                                      coloured(rendertest::Square(0, 0, 0, 60, nullptr), green),
                                      coloured(rendertest::Square(40, 0, 40, 60, nullptr), blue)});
    // The two faces of a two-sided square: red, then green on the same corners.
    SxPartData back = coloured(rendertest::Square(0, 0, 0, 60, nullptr), green);
    std::reverse(back.positions.begin(), back.positions.end());
    const SxPartData sides = joined({coloured(rendertest::Square(0, 0, 0, 60, nullptr), red), back});
    SxCompanion blended = DefaultSxCompanion();
    blended.words[2] = 1;  // source alpha, inverse source alpha
    blended.frames = {{}, {}};
    Start({{"depths.sx", WriteSx({depths})},
           {"blended.sx", WriteSx({depths})},
           {"blended.sxa", WriteSxCompanion(blended)},
           {"sides.sx", WriteSx({sides})}});
    const auto redAt = [](uint32_t p) { return ((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) < 0x40; };
    const auto greenAt = [](uint32_t p) { return ((p >> 8) & 0xFF) > 0xC0 && ((p >> 16) & 0xFF) < 0x40; };
    const struct {
        const char* what;
        const char* mesh;
        uint32_t zEnable;
        bool redOnTop;  // where red and green tie
    } cases[] = {
        {"depth tested, nothing blended: nearest first", "data/depths.sx", 1, true},
        {"blended: in the depth order", "data/blended.sx", 1, false},
        {"not depth tested: in the depth order", "data/depths.sx", 0, false},
        {"two faces on the same corners: in the depth order", "data/sides.sx", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<SxMesh> mesh(new SxMesh(c.mesh));
        ASSERT_TRUE(mesh->IsLoaded() && mesh->vertexBuffer());
        const MDL_ID id = renderer().CreateModel3D(mesh.get());
        static_cast<Model3D*>(renderer().GetModel(id))->SetZEnable(c.zEnable);
        const std::vector<uint32_t> buffered = ModelPicture(id, Matrix::Identity());
        ASSERT_TRUE(mesh->part(0).drawsFromBuffer());
        const uint32_t tied = buffered[300 * 800 + 330];
        EXPECT_TRUE(c.redOnTop ? redAt(tied) : greenAt(tied)) << rendertest::Hex(tied);
        // Everywhere else the picture is the one the depth order gives, drawn from the vertices in memory.
        mesh->part(0).SetVertexBuffer(nullptr, 0);
        const std::vector<uint32_t> inOrder = ModelPicture(id, Matrix::Identity());
        size_t differing = 0;
        for (size_t i = 0; i < inOrder.size(); ++i) differing += inOrder[i] != buffered[i];
        if (c.redOnTop) {
            EXPECT_TRUE(greenAt(inOrder[300 * 800 + 330]));
            EXPECT_GT(differing, 0u);
        } else {
            EXPECT_EQ(differing, 0u);
        }
        renderer().ReleaseModels();
    }
}

// Two models whose draws each keep only the nearest fragment leave the same picture in either order; the renderer
// says so only for those. A small red square stands before a large green one; the middle pixel is where they meet.
TEST_F(RenderManagerTest, ModelDrawsAreOrderFreeOnlyWhereEitherOrderLeavesThePicture) {
    Start({{"near.sx", WriteSx({Square(60, 50, "red.bmp")})},
           {"far.sx", WriteSx({Square(100, 0, "green.bmp")})},
           {"red.bmp", SolidBmp(0x80FF0000)},
           {"green.bmp", SolidBmp(0x8000FF00)}});
    std::unique_ptr<SxMesh> nearMesh(new SxMesh("data/near.sx"));
    std::unique_ptr<SxMesh> farMesh(new SxMesh("data/far.sx"));
    const MDL_ID nearId = renderer().CreateModel3D(nearMesh.get());
    const MDL_ID farId = renderer().CreateModel3D(farMesh.get());
    auto* nearModel = static_cast<Model3D*>(renderer().GetModel(nearId));
    auto* farModel = static_cast<Model3D*>(renderer().GetModel(farId));
    const struct {
        const char* what;
        uint32_t blendMode, zEnable, zWrite, zFunc;
        bool orderFree;
    } cases[] = {
        {"opaque, depth tested and written", 0, 1, 1, platform::Cmp::LessEqual, true},
        {"opaque, tested by less", 0, 1, 1, platform::Cmp::Less, true},
        {"blended", 1, 1, 1, platform::Cmp::LessEqual, false},
        {"not depth tested", 0, 0, 1, platform::Cmp::LessEqual, false},
        {"depths not written", 0, 1, 0, platform::Cmp::LessEqual, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (Model3D* model : {nearModel, farModel}) {
            model->SetBlendMode(c.blendMode);
            model->SetAlphaTestMode(0);
            model->SetZEnable(c.zEnable);
        }
        gl()->SetRenderState(platform::RS::ZWriteEnable, c.zWrite);
        gl()->SetRenderState(platform::RS::ZFunc, c.zFunc);
        EXPECT_EQ(renderer().DrawsOrderFree(nearId), c.orderFree);
        EXPECT_EQ(renderer().DrawsOrderFree(farId), c.orderFree);
        uint32_t middle[2] = {};
        for (int order = 0; order < 2; ++order) {
            Frame([&] {
                renderer().SetWorld3D(Matrix::Identity());
                renderer().DrawModel3D(order == 0 ? farId : nearId);
                renderer().DrawModel3D(order == 0 ? nearId : farId);
            });
            middle[order] = Pixel(400, 300);
        }
        EXPECT_EQ(middle[0] == middle[1], c.orderFree) << rendertest::Hex(middle[0]) << " drawn far first, " << rendertest::Hex(middle[1]);
    }
    gl()->SetRenderState(platform::RS::ZWriteEnable, 1);
    gl()->SetRenderState(platform::RS::ZFunc, platform::Cmp::LessEqual);
    EXPECT_FALSE(renderer().DrawsOrderFree(kovolib::kNoModel)) << "no model";
    renderer().ReleaseModels();
}

TEST_F(RenderManagerTest, WithoutACompanionBlendingIsOffAndAlphaIsTestedAt128) {
    Start({{"m.sx", WriteSx({Square(100, 0, "half.bmp")})}, {"half.bmp", SolidBmp(0x90FFFFFF)},
           {"n.sx", WriteSx({Square(100, 0, "low.bmp")})}, {"low.bmp", SolidBmp(0x70FFFFFF)}});
    std::unique_ptr<SxMesh> half(new SxMesh("data/m.sx"));
    std::unique_ptr<SxMesh> low(new SxMesh("data/n.sx"));
    const MDL_ID a = renderer().CreateModel3D(half.get());
    const MDL_ID b = renderer().CreateModel3D(low.get());
    Frame([&] {
        renderer().SetWorld3D(Matrix::Identity());
        renderer().DrawModel3DBasic(a);
    });
    EXPECT_EQ(Pixel(400, 300) & 0x00FFFFFF, 0x00FFFFFFu) << "alpha 0x90 passes and is written without blending";
    Frame([&] {
        renderer().SetWorld3D(Matrix::Identity());
        renderer().DrawModel3DBasic(b);
    });
    EXPECT_EQ(Pixel(400, 300), kClear) << "alpha 0x70 fails the test at 128";
    renderer().ReleaseModels();
}

TEST_F(RenderManagerTest, EachDrawModeOfAMeshBlendsTestsAndDepthTestsAsItSays) {
    // A square of texture 0x40FF8000 over the clear colour 0x80204060, one mesh per row with its own companion.
    // Expected pixels by the blend formulas, alpha included (the back buffer keeps it).
    struct Case {
        const char* what;
        uint32_t colorOp, blend, separate, alphaTest, alphaRef, zEnable;
        uint32_t expected;
        bool behind = false;  // drawn after an opaque green square nearer the camera
    };
    constexpr uint32_t kOff = 0x80204060;  // the clear colour: nothing drawn
    const Case cases[] = {
        {"blending off", 0, 0, 0, 0, 0, 1, 0x40FF8000},
        {"source alpha, inverse source alpha", 0, 1, 0, 0, 0, 1, 0x70585048},
        {"one, one", 0, 2, 0, 0, 0, 1, 0xC0FFC060},
        {"source alpha, one", 0, 3, 0, 0, 0, 1, 0x90606060},
        {"zero, inverse source colour", 0, 4, 0, 0, 0, 1, 0x60002060},
        {"zero, source colour", 0, 5, 0, 0, 0, 1, 0x20202000},
        {"separate alpha one, inverse source alpha", 0, 1, 1, 0, 0, 1, 0xA0585048},
        {"separate alpha one, one", 0, 1, 2, 0, 0, 1, 0xC0585048},
        {"separate alpha source alpha, one", 0, 1, 3, 0, 0, 1, 0x90585048},
        {"separate alpha zero, inverse source colour", 0, 1, 4, 0, 0, 1, 0x60585048},
        {"separate alpha zero, source colour", 0, 1, 5, 0, 0, 1, 0x20585048},
        {"alpha test off", 0, 0, 0, 0, 255, 1, 0x40FF8000},
        {"alpha 0x40 at least 0x30", 0, 0, 0, 1, 0x30, 1, 0x40FF8000},
        {"alpha 0x40 at least 0x50", 0, 0, 0, 1, 0x50, 1, kOff},
        {"alpha 0x40 at most 0x50", 0, 0, 0, 2, 0x50, 1, 0x40FF8000},
        {"alpha 0x40 at most 0x30", 0, 0, 0, 2, 0x30, 1, kOff},
        {"alpha reference above a byte is the strictest", 0, 0, 0, 1, 0x1000, 1, kOff},
        // A mesh draws through its effect's own shader, which takes no texture-stage colour operation.
        {"colour op modulate", 1, 0, 0, 0, 0, 1, 0x40FF8000},
        {"colour op add", 2, 0, 0, 0, 0, 1, 0x40FF8000},
        {"colour op subtract", 3, 0, 0, 0, 0, 1, 0x40FF8000},
        // Behind an opaque square drawn first: hidden with the depth test, drawn over it without.
        {"depth test on, behind", 0, 0, 0, 0, 0, 1, 0xFF00FF00, true},
        {"depth test off, behind", 0, 0, 0, 0, 0, 0, 0x40FF8000, true},
    };
    rendertest::Files files = {{"t.bmp", SolidBmp(0x40FF8000)},
                               {"g.bmp", SolidBmp(0xFF00FF00)},
                               {"near.sx", WriteSx({Square(50, 100, "g.bmp")})}};  // the file's z is mirrored: nearer
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string name = "m" + std::to_string(i);
        SxCompanion companion = DefaultSxCompanion();
        const Case& c = cases[i];
        for (const auto& [word, value] : {std::pair{1, c.colorOp}, std::pair{2, c.blend}, std::pair{3, c.separate},
                                          std::pair{4, c.alphaTest}, std::pair{5, c.alphaRef}})
            companion.words[word] = value;
        companion.frames = {{}, {}};
        files.push_back({name + ".sx", WriteSx({Square(100, 0, "t.bmp")})});
        files.push_back({name + ".sxa", WriteSxCompanion(companion)});
    }
    Start(files);
    device_.SetClearColor(kOff);
    std::unique_ptr<SxMesh> nearMesh(new SxMesh("data/near.sx"));
    ASSERT_TRUE(nearMesh->IsLoaded());
    const MDL_ID occluder = renderer().CreateModel3D(nearMesh.get());
    static_cast<Model3D*>(renderer().GetModel(occluder))->SetAlphaTestMode(0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        std::unique_ptr<SxMesh> mesh(new SxMesh(("data/m" + std::to_string(i) + ".sx").c_str()));
        ASSERT_TRUE(mesh->IsLoaded());
        const MDL_ID id = renderer().CreateModel3D(mesh.get());
        static_cast<Model3D*>(renderer().GetModel(id))->SetZEnable(c.zEnable);
        Frame([&] {
            renderer().SetWorld3D(Matrix::Identity());
            if (c.behind) renderer().DrawModel3D(occluder);
            renderer().DrawModel3D(id);
        });
        EXPECT_TRUE(Near(Pixel(400, 300), c.expected, 2));
        // Whatever the mode, the standing state is back afterwards.
        EXPECT_EQ(gl()->GetRenderState(platform::RS::AlphaBlendEnable), 1u);
        EXPECT_EQ(gl()->GetRenderState(platform::RS::SeparateAlphaBlendEnable), 0u);
        EXPECT_EQ(gl()->GetRenderState(platform::RS::SrcBlend), platform::Blend::SrcAlpha);
        EXPECT_EQ(gl()->GetRenderState(platform::RS::DestBlend), platform::Blend::InvSrcAlpha);
        EXPECT_EQ(gl()->GetRenderState(platform::RS::AlphaRef), 1u);
        EXPECT_EQ(gl()->GetRenderState(platform::RS::AlphaFunc), platform::Cmp::GreaterEqual);
        EXPECT_EQ(gl()->GetTextureStageState(0, platform::TSS::ColorOp), platform::TOP::SelectArg1);
        EXPECT_EQ(gl()->GetRenderState(platform::RS::ZEnable), 0u);
    }
    EXPECT_EQ(gl()->TakeGlError(), 0u);
    renderer().ReleaseModels();
}

TEST_F(RenderManagerTest, SceneOwnedMeshTexturesStayUntilTheTexturesAreReleased) {
    Start({{"stage/m.sx", WriteSx({Square(10, 0, "wall.bmp")})}, {"stage/wall.bmp", SolidBmp(0xFF808080)}});
    std::unique_ptr<SxMesh> mesh(new SxMesh("data/stage/m.sx"));
    const SharedTexture* entry = textures().FindShared("data/stage/wall.bmp");
    ASSERT_NE(entry, nullptr);
    std::unique_ptr<SxMesh> second(new SxMesh("data/stage/m.sx"));
    EXPECT_EQ(entry->references, 2);
    second.reset();
    EXPECT_EQ(entry->references, 1);
    mesh->MarkSceneOwned();
    EXPECT_EQ(entry->sceneOwned, 1);
    mesh.reset();
    EXPECT_NE(entry->texture, nullptr);
    EXPECT_EQ(entry->references, 1);
    textures().ReleaseAll();
    EXPECT_EQ(textures().FindShared("data/stage/wall.bmp"), nullptr);
}

TEST_F(RenderManagerTest, QuarterCaptureIs200By150AndReloadsOpaque) {
    testsupport::TempDir dir;
    Start({{"red.bmp", SolidBmp(0xFFFF0000)}});
    const std::string path = dir.File("save001.bmp");
    ASSERT_TRUE(platform::WriteFileAtomic(path, Bytes{'o', 'l', 'd'}));
    EXPECT_FALSE(renderer().WriteCaptureFile(path)) << "no capture yet";
    EXPECT_EQ(testsupport::ReadText(path), "old");

    const MDL_ID quad = renderer().CreateModel2DTopLeft(400, 300, 1, 0, 0, 1);
    const TEX_ID red = textures().Load("data/red.bmp");
    // Leave the back buffer with a translucent alpha where the quad is, as blending does.
    Frame([&] {
        textures().SetTex(red);
        renderer().SetWorld2D(MatrixTranslation(-400, 0, 0));
        renderer().DrawModelColor(quad, 0x80000000);
    });
    renderer().CaptureScreen(0.25f);
    ASSERT_NE(renderer().GetCaptureTexture(), nullptr);
    EXPECT_EQ(renderer().GetCaptureTexture()->width(), 200);
    EXPECT_EQ(renderer().GetCaptureTexture()->height(), 150);
    ASSERT_TRUE(renderer().WriteCaptureFile(path));

    std::unique_ptr<platform::Texture> thumb;
    ASSERT_TRUE(textures().LoadFileTexture(path, &thumb));
    EXPECT_EQ(thumb->width(), 200);
    EXPECT_EQ(thumb->height(), 150);
    ImageLoader loader;
    const ImagePtr image(loader.LoadFile(path));
    ASSERT_TRUE(image && image->pixels);
    for (int i = 0; i < 200 * 150; ++i) ASSERT_EQ(image->pixels[4 * i + 3], 0xFF) << "pixel " << i;
    // Top-left quarter: the quad over the clear colour; bottom right: the clear colour.
    const uint8_t* topLeft = image->pixels + (10 * 200 + 10) * 4;
    const uint8_t* bottomRight = image->pixels + (140 * 200 + 190) * 4;
    EXPECT_GT(topLeft[2], 100);  // red
    EXPECT_EQ(bottomRight[0], 0xFF);  // blue
    EXPECT_EQ(bottomRight[2], 0x00);

    // A fractional size is truncated; a size below a pixel gives no capture at all.
    renderer().CaptureScreen(0.333f);
    EXPECT_EQ(renderer().GetCaptureTexture()->width(), 266);
    EXPECT_EQ(renderer().GetCaptureTexture()->height(), 199);
    renderer().CaptureScreen(0.0f);
    EXPECT_FALSE(renderer().HasCapture());
    EXPECT_FALSE(renderer().WriteCaptureFile(dir.File("none.bmp")));

    // A device loss drops the texture but keeps the encoded capture for the thumbnail.
    renderer().CaptureScreen(0.25f);
    renderer().OnLostDevice();
    EXPECT_EQ(renderer().GetCaptureTexture(), nullptr);
    EXPECT_TRUE(renderer().HasCapture());
    EXPECT_FALSE(renderer().WriteCaptureFile(dir.File("missing/x.bmp")));
    renderer().ReleaseModels();
    EXPECT_FALSE(renderer().HasCapture());
}

TEST_F(RenderManagerTest, ShutdownTwiceAndInitializeAgain) {
    Start({});
    renderer().CreateModel2D(1, 1, 0, 1, 0, 1);
    renderer().Shutdown();
    renderer().Shutdown();
    EXPECT_EQ(renderer().GetDevice(), nullptr);
    EXPECT_FALSE(renderer().BeginFrame());
    renderer().EndFrame();
    ASSERT_TRUE(renderer().Initialize(&device_));
    EXPECT_EQ(renderer().CreateModel2D(1, 1, 0, 1, 0, 1), 1);
}

}  // namespace
