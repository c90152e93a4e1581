// What the full-screen passes cost on an 800 x 600 offscreen frame (run with SDL_VIDEODRIVER=offscreen where
// there is no display): a field-like frame of a textured ground and forty lit boxes drawn through the render
// manager and the object manager, with bloom on against off, and with shadows on against off. Each iteration
// draws the frame both ways; the counters give the time of each and their ratio, and the processor time the
// whole process (the driver's render threads included) spent on each, which a busy machine disturbs less.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/assets/BmpFile.h"
#include "engine/assets/SxFile.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/passes/ShadowMapPass.h"
#include "engine/render/RenderManager.h"
#include "engine/render/SxMesh.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectManager.h"
#include "game/object/GameObjectKeys.h"
#include "platform/RenderDevice.h"
#include "tests/stage/Stage.h"
#include "tools/content/PassShaders.h"
#include "tools/content/TestMesh.h"

namespace {

using kovolib::Matrix;
using kovolib::Vec2;
using kovolib::Vec3;

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A ground square of 1000 units in 20 x 20 cells, facing up, its texture repeated every cell.
kovolib::SxPartData Ground() {
    kovolib::SxPartData part;
    constexpr int kCells = 20;
    constexpr float kCell = 50.0f, kHalf = kCells * kCell / 2.0f;
    for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x) {
            const float x0 = x * kCell - kHalf, z0 = z * kCell - kHalf;
            const Vec3 c[4] = {{x0, 0, z0}, {x0 + kCell, 0, z0}, {x0 + kCell, 0, z0 + kCell}, {x0, 0, z0 + kCell}};
            const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            for (int k : {0, 2, 1, 0, 3, 2}) {
                part.positions.push_back(c[k]);
                part.normals.push_back(Vec3(0, 1, 0));
                part.texCoords.push_back(uv[k]);
            }
        }
    part.hasMaterial = part.hasTexture = true;
    part.textureName = "ground.bmp";
    return part;
}

// A box of 40 units standing on the ground.
kovolib::SxPartData Box() {
    kovolib::SxPartData part;
    datatool::AppendCube(&part, 20.0f, Vec3(0, 20.0f, 0));
    part.hasMaterial = part.hasTexture = true;
    part.textureName = "box.bmp";
    return part;
}

std::vector<uint8_t> Picture(int side, uint32_t seed, uint8_t base) {
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        seed = seed * 1664525u + 1013904223u;
        const uint8_t v = static_cast<uint8_t>(base + (seed >> 27));
        rgba[i] = v;
        rgba[i + 1] = v;
        rgba[i + 2] = static_cast<uint8_t>(v - 8);
        rgba[i + 3] = 255;
    }
    return rgba;
}

// A thing of the scene: a mesh instance drawn at its place, casting a shadow; the ground receives them.
class Prop : public kovolib::Object {
public:
    Prop() : Object(palvo::kKindGimmick, 100, 2000) {}
    void Init() override {}
    void Update() override {}
    void DrawShadow() override {
        kovolib::RenderManager& rm = kovolib::RenderManager::Instance();
        rm.SetWorld3D(world);
        rm.DrawShadowCaster3D(model);
    }
    void Draw() override {
        kovolib::RenderManager& rm = kovolib::RenderManager::Instance();
        rm.SetWorld3D(world);
        if (receiver)
            rm.DrawModel3DShadowed(model);
        else
            rm.DrawModel3D(model);
    }
    Matrix world = Matrix::Identity();
    kovolib::MDL_ID model = 0;
    bool receiver = false;
};

// The device, textures, renderer with its six passes, and the scene's objects; shut down in the program's
// order when it goes.
class Scene {
public:
    bool Open(std::string* error) {
        kovolib::ArchiveWriter shaders;
        shaders.Add(stage::kBasicEffectEntry, stage::BasicEffectFile());
        for (const auto& [name, text] : datatool::PassEffectFiles()) shaders.Add(name, text);
        kovolib::ArchiveWriter stageFiles;
        const auto groundPicture = Picture(128, 7, 60), boxPicture = Picture(64, 11, 200);
        const auto shimmer = Picture(16, 3, 128);
        stageFiles.Add("bench/ground.bmp", kovolib::WriteBmp32(groundPicture.data(), 128, 128));
        stageFiles.Add("bench/box.bmp", kovolib::WriteBmp32(boxPicture.data(), 64, 64));
        stageFiles.Add("bench/ground.sx", kovolib::WriteSx({Ground()}));
        stageFiles.Add("bench/box.sx", kovolib::WriteSx({Box()}));
        stageFiles.Add("system/shimmer.bmp", kovolib::WriteBmp32(shimmer.data(), 16, 16));
        kovolib::ArchiveManager::Instance().ReleaseAll();
        if (!stage_.Mount("data/shader.dat", 1, shaders) || !stage_.Mount("data/stage.dat", 2, stageFiles)) {
            *error = "archives not mounted";
            return false;
        }
        if (!stage_.OpenDevice("bench", error) || !stage_.StartRenderer(error)) return false;
        stage_.StartPasses();
        kovolib::RenderManager& rm = kovolib::RenderManager::Instance();
        if (!rm.GetBrightnessPass() || !rm.GetShadowPass()) {
            *error = "passes not made";
            return false;
        }

        // A camera above and behind the field, looking down at its middle.
        const Vec3 eye(0.0f, 450.0f, -650.0f);
        stage_.device().SetViewMatrix(kovolib::MatrixLookAtLH(eye, Vec3(0, 0, 0), Vec3(0, 1, 0)));
        stage_.device().SetProjectionMatrix(
            kovolib::MatrixPerspectiveFovLH(45.0f * 0.017453292f, 800.0f / 600.0f, 1.0f, 3000.0f));
        rm.SetEyePosition(eye);
        rm.GetShadowPass()->SetLightPosition(300.0f, 900.0f, -300.0f);
        rm.GetShadowPass()->SetLightTarget(0.0f, 0.0f, 0.0f);

        groundMesh_ = new kovolib::SxMesh("data/bench/ground.sx");
        boxMesh_ = new kovolib::SxMesh("data/bench/box.sx");
        if (!groundMesh_ || !boxMesh_ || !groundMesh_->IsLoaded() || !boxMesh_->IsLoaded()) {
            *error = "meshes not loaded";
            return false;
        }
        auto& objects = kovolib::ObjectManager::Instance();
        objects.Reset();
        objects.Reserve<Prop>(41);
        Prop* ground = objects.Create<Prop>();
        if (!ground) {
            *error = "no objects";
            return false;
        }
        ground->model = rm.CreateModel3D(groundMesh_);
        ground->receiver = true;
        for (int i = 0; i < 40; ++i) {
            Prop* box = objects.Create<Prop>();
            if (!box) break;
            box->model = rm.CreateModel3D(boxMesh_);
            box->world = kovolib::MatrixTranslation(static_cast<float>(i % 8) * 110.0f - 385.0f, 0.0f,
                                                    static_cast<float>(i / 8) * 150.0f - 300.0f);
        }
        objects.Update();  // new objects are drawn from their first update on
        return true;
    }
    ~Scene() {
        kovolib::ObjectManager::Instance().ClearScene();
        // The models go with the renderer before their meshes; the stage takes down the rest.
        kovolib::RenderManager::Instance().Shutdown();
        delete groundMesh_;
        delete boxMesh_;
        stage_.Close();
    }

    // One frame, waited for; its time in milliseconds, and the process's processor time in *cpuMs.
    double Frame(double* cpuMs) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuMs();
        kovolib::RenderManager& rm = kovolib::RenderManager::Instance();
        if (rm.BeginFrame()) {
            kovolib::ObjectManager::Instance().Draw();
            rm.EndFrame();
        }
        uint32_t pixel = 0;
        stage_.gl()->ReadPixels(stage_.gl()->BackBuffer(), 0, 0, 1, 1, &pixel);
        benchmark::DoNotOptimize(pixel);
        *cpuMs = ProcessCpuMs() - cpuStart;
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

private:
    stage::Stage stage_;
    kovolib::SxMesh* groundMesh_ = nullptr;
    kovolib::SxMesh* boxMesh_ = nullptr;
};

// Frames with a feature off and on in turn; counters off_ms, on_ms and on/off.
template <class Switch>
void OnVersusOff(benchmark::State& state, Switch set) {
    Scene scene;
    std::string error;
    if (!scene.Open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double off = 0.0, on = 0.0, offCpu = 0.0, onCpu = 0.0, cpu = 0.0;
    for (auto _ : state) {
        set(false);
        off += scene.Frame(&cpu);
        offCpu += cpu;
        set(true);
        on += scene.Frame(&cpu);
        onCpu += cpu;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["off_ms"] = off / n;
    state.counters["on_ms"] = on / n;
    state.counters["on/off"] = off > 0.0 ? on / off : 0.0;
    state.counters["off_cpu_ms"] = offCpu / n;
    state.counters["on_cpu_ms"] = onCpu / n;
    state.counters["cpu on/off"] = offCpu > 0.0 ? onCpu / offCpu : 0.0;
}

void BM_BloomOnVersusOff(benchmark::State& state) {
    OnVersusOff(state, [](bool on) { kovolib::RenderManager::Instance().SetBrightnessEnabled(on); });
}
BENCHMARK(BM_BloomOnVersusOff)->Unit(benchmark::kMillisecond);

void BM_ShadowsOnVersusOff(benchmark::State& state) {
    OnVersusOff(state, [](bool on) { kovolib::RenderManager::Instance().SetShadowMapEnabled(on); });
}
BENCHMARK(BM_ShadowsOnVersusOff)->Unit(benchmark::kMillisecond);

}  // namespace
