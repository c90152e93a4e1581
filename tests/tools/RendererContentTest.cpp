// The renderer on the data tool's own output: the basic mesh effect builds and draws the test mesh, and the
// loading screen's icons load.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/assets/ArchiveManager.h"
#include "engine/assets/EffectFile.h"
#include "engine/base/ReportError.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/LoadingScreen.h"
#include "engine/render/RenderManager.h"
#include "engine/render/SxMesh.h"
#include "engine/render/TextureManager.h"
#include "platform/RenderDevice.h"
#include "tests/stage/Stage.h"
#include "tests/support/GeneratedTree.h"
#include "tools/DataTree.h"

namespace {

// Mounts three archives, opens a device and starts the textures for each test. The member order
// matters: device_ is a reference obtained from stage_, so stage_ has to be declared, and thus
// constructed, before it.
class RendererContent : public ::testing::Test {
protected:
    void SetUp() override {
        kovolib::ArchiveManager::Instance().ReleaseAll();
        int slot = 0;
        for (const char* path : {"data/system.dat", "data/shader.dat", "data/game.dat"}) {
            ASSERT_TRUE(stage_.Mount(path, slot, tree_.archives().at(path))) << path;
            ++slot;
        }
        std::string error;
        // The textures are started only once the device is open; a failed assertion leaves SetUp
        // at that point with the reason in error.
        ASSERT_TRUE(stage_.OpenDevice("content test", &error)) << error;
        stage_.StartTextures();
    }
    void TearDown() override { stage_.Close(); }
    const datatool::DataTree& tree_ = testsupport::GeneratedTree();
    stage::Stage stage_;
    kovolib::GraphicsDevice& device_ = stage_.device();
    kovolib::ErrorCapture errors_;
};

TEST_F(RendererContent, TheBasicEffectHasItsTechniquesAndDrawsTheTestMesh) {
    int32_t size = 0;
    // The effect source is parsed directly before the renderer touches it, so a syntax error is
    // reported with the parser's own message rather than as a failed start.
    const uint8_t* data = kovolib::ArchiveManager::Instance().GetFile(kovolib::kBasicEffectPath, &size);
    ASSERT_NE(data, nullptr);
    kovolib::EffectDesc desc;
    std::string error;
    ASSERT_TRUE(kovolib::ParseEffect(data, static_cast<size_t>(size), &desc, &error)) << error;
    // An assertion, not an expectation, because the next two lines index the list.
    ASSERT_EQ(desc.techniques.size(), 2u);
    EXPECT_EQ(desc.techniques[0].name, "defshader");
    EXPECT_EQ(desc.techniques[1].name, "fogshader");

    auto& renderer = kovolib::RenderManager::Instance();
    ASSERT_TRUE(renderer.Initialize(&device_));
    kovolib::Effect* effect = renderer.GetBasicEffect();
    // A lookup that yields kNoHandle means the effect does not declare the parameter under that
    // name.
    for (const char* name : {"WorldMatrix", "WVProjMatrix", "Light", "Ambient", "LightColor", "CameraPos",
                             "FogColor", "FogNearFar"})
        EXPECT_NE(effect->GetParameterByName(name), kovolib::kNoHandle) << name;

    // The test owns the mesh while the renderer's model is built from the raw pointer, so the
    // models are released at the end, while the mesh is still alive.
    std::unique_ptr<kovolib::SxMesh> mesh(new kovolib::SxMesh("data/game/test/cube.sx"));
    ASSERT_TRUE(mesh->IsLoaded());
    const kovolib::MDL_ID id = renderer.CreateModel3D(mesh.get());
    auto* model = static_cast<kovolib::Model3D*>(renderer.GetModel(id));
    model->SetAnimating(true);
    // Black as the clear colour makes any non-zero colour at the centre proof of drawing.
    device_.SetClearColor(0xFF000000);
    // The world matrix is set inside the frame and before the draw that uses it; the model is
    // advanced after the frame ends, so each round draws the next pose.
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(renderer.BeginFrame());
        renderer.SetWorld3D(kovolib::MatrixScaling(60, 60, 60));
        renderer.DrawModel3D(id);
        renderer.EndFrame();
        model->AdvanceFrame();
    }
    // (400, 300) is the middle of the 800 x 600 screen. The mask drops the top byte: an untouched
    // pixel 0xFF000000 becomes 0 and fails.
    uint32_t centre = 0;
    ASSERT_TRUE(device_.GetDevice()->ReadPixels(device_.GetDevice()->BackBuffer(), 400, 300, 1, 1, &centre));
    EXPECT_NE(centre & 0x00FFFFFF, 0u) << "the cube covers the centre";
    EXPECT_TRUE(errors_.reports().empty()) << errors_.reports()[0].text;
    renderer.ReleaseModels();
}

TEST_F(RendererContent, TheLoadingIconsAndScreenImagesLoad) {
    auto& renderer = kovolib::RenderManager::Instance();
    ASSERT_TRUE(renderer.Initialize(&device_));
    // The strings own the characters that the pointers refer to. Each pointer is taken after its
    // string is assigned, and the strings must not change while the pointers are in use.
    std::string names[10];
    const char* pointers[10];
    for (int i = 0; i < 10; ++i) {
        char name[64];
        std::snprintf(name, sizeof(name), "data/game/load/orlen_walk_%03d.bmp", i);
        names[i] = name;
        pointers[i] = names[i].c_str();
    }
    kovolib::LoadingScreen::Initialize(pointers, 330, 230, 10, 6);
    // Checked before the other images are loaded, so a report here belongs to the loading screen.
    EXPECT_TRUE(errors_.reports().empty());
    for (const char* image : {"data/system/fade.bmp", "data/system/fade_white.bmp", "data/system/shimmer.bmp"})
        EXPECT_GT(kovolib::TextureManager::Instance().Load(image), 1) << image;
    EXPECT_TRUE(errors_.reports().empty());
}

}  // namespace
