// A 3D scene drawn the way the game draws one: meshes as objects of the object manager, drawn through the
// renderer with shadows and bloom on, on an offscreen 800 x 600 device with the effects the data tool writes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/SxFile.h"
#include "engine/render/RenderManager.h"
#include "engine/render/SxMesh.h"
#include "engine/render/passes/BlurPass.h"
#include "engine/render/passes/BrightnessPass.h"
#include "engine/render/passes/ShadowMapPass.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectManager.h"
#include "platform/RenderDevice.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/stage/Stage.h"
#include "tools/content/PassShaders.h"

using namespace kovolib;

namespace {

uint32_t Red(uint32_t argb) { return (argb >> 16) & 0xFF; }

// One mesh instance of the scene: a receiver draws shadowed, a caster only casts, anything else draws plainly.
class Thing : public Object {
public:
    enum Role { kPlain, kReceiver, kCaster };
    Thing() : Object(0x100, 100, 2000) {}
    void Init() override {}
    void Update() override {}
    void DrawShadow() override {
        if (role != kCaster) return;
        RenderManager::Instance().SetWorld3D(Matrix::Identity());
        RenderManager::Instance().DrawShadowCaster3D(model);
    }
    void Draw() override {
        RenderManager& rm = RenderManager::Instance();
        rm.SetWorld3D(Matrix::Identity());
        if (role == kReceiver)
            rm.DrawModel3DShadowed(model);
        else if (role == kPlain)
            rm.DrawModel3D(model);
    }
    MDL_ID model = 0;
    Role role = kPlain;
};

class PassedScene : public ::testing::Test {
protected:
    void SetUp() override {
        ArchiveWriter shaders;
        shaders.Add(stage::kBasicEffectEntry, stage::BasicEffectFile());
        for (const auto& [name, text] : datatool::PassEffectFiles()) shaders.Add(name, text);
        ArchiveWriter files;
        // A dull grey ground (below the bloom's border), a white lamp and a caster standing before the ground.
        files.Add("scene/grey.bmp", rendertest::SolidBmp(0xFF606060));
        files.Add("scene/white.bmp", rendertest::SolidBmp(0xFFFFFFFF));
        files.Add("scene/ground.sx", WriteSx({rendertest::Square(-130, 0, 0, 120, "grey.bmp")}));
        files.Add("scene/caster.sx", WriteSx({rendertest::Square(-130, 0, 100, 30, "grey.bmp")}));
        files.Add("scene/lamp.sx", WriteSx({rendertest::Square(150, 0, 0, 40, "white.bmp")}));
        ASSERT_TRUE(stage_.Mount("data/shader.dat", 1, shaders));
        ASSERT_TRUE(stage_.Mount("data/stage.dat", 2, files));
        std::string error;
        ASSERT_TRUE(stage_.OpenDevice("scene", &error)) << error;
        ASSERT_TRUE(stage_.StartRenderer(&error)) << error;
        ASSERT_TRUE(stage_.StartPasses());
        RenderManager& rm = RenderManager::Instance();
        ASSERT_TRUE(rm.GetShadowPass() && rm.GetBrightnessPass());
        stage_.device().SetClearColor(0xFF000000u);
        // The light looks along the camera's axis, so a caster's shadow lies right behind it.
        rm.GetShadowPass()->SetLightPosition(0.0f, 0.0f, -1000.0f);
        rm.GetShadowPass()->SetLightTarget(0.0f, 0.0f, 0.0f);

        ObjectManager& objects = ObjectManager::Instance();
        objects.Reset();
        objects.Reserve<Thing>(3);
        for (const auto& [path, role] : {std::pair{"data/scene/ground.sx", Thing::kReceiver},
                                         {"data/scene/caster.sx", Thing::kCaster},
                                         {"data/scene/lamp.sx", Thing::kPlain}}) {
            meshes_.emplace_back(new SxMesh(path));
            ASSERT_TRUE(meshes_.back()->IsLoaded()) << path;
            Thing* thing = objects.Create<Thing>();
            ASSERT_NE(thing, nullptr);
            thing->model = rm.CreateModel3D(meshes_.back().get());
            thing->role = role;
        }
        objects.Update();  // new objects are drawn from their first update on
    }
    void TearDown() override {
        ObjectManager::Instance().ClearScene();
        RenderManager::Instance().Shutdown();  // the models go before their meshes
        meshes_.clear();
        stage_.Close();
    }
    void Frame(bool shadows, bool bloom) {
        RenderManager& rm = RenderManager::Instance();
        rm.SetShadowMapEnabled(shadows);
        rm.SetBrightnessEnabled(bloom);
        ASSERT_TRUE(rm.BeginFrame());
        ObjectManager::Instance().Draw();
        rm.EndFrame();
    }
    uint32_t Pixel(const Vec3& at) {
        const Vec2 p = RenderManager::Instance().ProjectPerspective(Matrix::Identity(), at);
        uint32_t pixel = 0;
        EXPECT_TRUE(stage_.gl()->ReadPixels(stage_.gl()->BackBuffer(), static_cast<int>(p.x), static_cast<int>(p.y),
                                            1, 1, &pixel));
        return pixel;
    }

    stage::Stage stage_;
    std::vector<std::unique_ptr<SxMesh>> meshes_;
};

TEST_F(PassedScene, TheCasterDarkensTheGroundAndTheLampBloomsWithBothPassesOn) {
    const Vec3 behindCaster(-130, 0, 0), openGround(-220, 90, 0), lamp(150, 0, 0), besideLamp(194, 0, 0);
    Frame(false, false);
    const uint32_t ground = Pixel(openGround);
    EXPECT_TRUE(rendertest::Near(ground, 0xFF606060u, 2));
    EXPECT_EQ(Pixel(behindCaster), ground) << "without shadows the caster is not seen";
    EXPECT_EQ(Pixel(besideLamp), 0xFF000000u);

    Frame(true, true);
    // Shadowed ground takes the ambient light (half); lit ground stays as it was.
    EXPECT_TRUE(rendertest::Near(Pixel(openGround), ground, 2));
    EXPECT_TRUE(rendertest::Near(Pixel(behindCaster), 0xFF303030u, 2));
    // The lamp stays white, and its bright parts spill onto the black beside it.
    EXPECT_EQ(Pixel(lamp) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_GT(Red(Pixel(besideLamp)), 8u);
    EXPECT_EQ(stage_.gl()->TakeGlError(), 0u);
}

TEST_F(PassedScene, APassMakesItsTargetsWhenItFirstRunsAndASceneStartLetsThemGo) {
    RenderManager& rm = RenderManager::Instance();
    BlurPass* blur = rm.GetBlurPass();
    BrightnessPass* bloom = rm.GetBrightnessPass();
    ShadowMapPass* shadow = rm.GetShadowPass();
    ASSERT_TRUE(blur && bloom && shadow);
    const auto held = [&] {
        return std::tuple(blur->GetChainTexture(0) != nullptr, bloom->GetQuarterTexture(0) != nullptr,
                          shadow->GetShadowMap() != nullptr);
    };
    EXPECT_EQ(held(), std::tuple(false, false, false)) << "start-up makes no target";
    Frame(false, false);
    EXPECT_EQ(held(), std::tuple(false, false, false)) << "a frame without passes makes none";
    Frame(true, true);
    EXPECT_EQ(held(), std::tuple(false, true, true)) << "shadows and bloom make their own, not the blur's";
    const uint32_t shadowed = Pixel(Vec3(-130, 0, 0));
    // A scene's start lets them go; the next frame with the passes makes them again and draws the same.
    ASSERT_TRUE(rm.ResetState());
    EXPECT_EQ(held(), std::tuple(false, false, false));
    Frame(true, true);
    EXPECT_EQ(held(), std::tuple(false, true, true));
    EXPECT_EQ(Pixel(Vec3(-130, 0, 0)), shadowed);
    EXPECT_EQ(stage_.gl()->TakeGlError(), 0u);
}

}  // namespace
