// The field scene's costs on an offscreen device (SDL_VIDEODRIVER=offscreen where there is no display), on the
// data tool's places with the shadow map and bloom on as the field turns them on, the object count beside each
// figure:
// - one frame of a place's heaviest area: update and collision passes, with or without the draw pass (the draw
//   includes the software rasteriser's work, read back so that the frame is finished);
// - a change of place: the controller built on the place (meshes from its archive, the field, the player, the
//   camera) and its first frame.
#include <benchmark/benchmark.h>

#include <string>

#include "effects/EffectPlayer.h"
#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/render/RenderManager.h"
#include "engine/scene/CollisionList.h"
#include "engine/scene/ObjectManager.h"
#include "engine/text/FontManager.h"
#include "game/action/ActionObject.h"
#include "game/action/EnemyArrangement.h"
#include "game/action/NpcList.h"
#include "game/data/ActionFieldState.h"
#include "game/data/MapData.h"
#include "game/data/PlayerState.h"
#include "game/object/Fade.h"
#include "game/object/GameObjectKeys.h"
#include "platform/RenderDevice.h"
#include "tests/stage/Stage.h"
#include "tools/DataTree.h"
#include "tools/content/FieldPlaces.h"

namespace {

constexpr int kPlaceSlot = 10;

// The data tree mounted once: every archive in a slot of its own, the places' archives together in slot 10.
bool MountTree(stage::Stage& stage) {
    static datatool::DataTree tree = [] {
        datatool::DataTree t;
        datatool::BuildAll(t);
        return t;
    }();
    kovolib::ArchiveManager::Instance().ReleaseAll();
    kovolib::ArchiveWriter places;
    int slot = 0;
    for (const auto& [path, writer] : tree.archives()) {
        if (writer.count() == 0) continue;
        if (path.rfind("data/field/", 0) == 0) {
            const std::vector<uint8_t> bytes = writer.Build();
            std::vector<kovolib::ArchiveRecord> records;
            std::string why;
            if (!kovolib::ParseArchive(bytes.data(), bytes.size(), &records, &why)) return false;
            for (const kovolib::ArchiveRecord& r : records)
                places.Add(r.name, std::vector<uint8_t>(bytes.begin() + r.offset, bytes.begin() + r.offset + r.size));
            continue;
        }
        if (slot == kPlaceSlot) ++slot;
        if (!stage.Mount(path, slot++, writer)) return false;
    }
    return stage.Mount("data/field/places.dat", kPlaceSlot, places);
}

class BenchField {
public:
    ~BenchField() {
        kovolib::ObjectManager::Instance().ClearScene();
        kovolib::FontManager::Instance().ReleaseAll();
        kovolib::EffectPlayer::Instance().Shutdown();
        kovolib::ObjectManager::Instance().SetEffectPlayer(nullptr);
        kovolib::ObjectManager::Instance().Reset();
        stage_.Close();
    }
    bool Open(std::string* error) {
        kovolib::ObjectManager::Instance().Reset();
        kovolib::EffectPlayer::Install();
        if (!MountTree(stage_)) {
            *error = "archives not mounted";
            return false;
        }
        if (!stage_.OpenDevice("field bench", error) || !stage_.StartRenderer(error)) return false;
        if (!stage_.StartPasses()) {
            *error = "passes not made";
            return false;
        }
        kovolib::FontManager::Instance().Init(nullptr);
        return true;
    }
    // The place's layout in the map and the controller created on it: what a change of place does before the
    // scene's first frame.
    palvo::action::ActionObject* Enter(int32_t place, int32_t area) {
        kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
        objects.ClearScene();
        kovolib::CollisionList::Instance().Reset();
        palvo::MapData::Instance().Reset();
        palvo::EnemyArrangement::Instance().Clear();
        palvo::NpcList::Instance().Clear();
        palvo::PlayerState::Instance().SetMapNo(place);
        palvo::PlayerState::Instance().SetArea(area);
        datatool::FillFieldLayout(place);
        palvo::ActionFieldState::Instance().SetPlayerPosition({0.0f, 0.0f, 0.0f});
        objects.AddUpdateMask(palvo::kUpdateMaskField);
        objects.AddDrawMask(palvo::kSceneDrawMask);
        objects.Reserve<palvo::Fade>(2);
        objects.Reserve<palvo::action::ActionObject>(1);
        return objects.Create<palvo::action::ActionObject>(nullptr);
    }
    void Frame(bool draw) {
        kovolib::ObjectManager::Instance().Update();
        kovolib::CollisionList::Instance().Update();
        if (!draw) return;
        kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
        if (!renderer.BeginFrame()) return;
        kovolib::ObjectManager::Instance().Draw();
        renderer.EndFrame();
        uint32_t pixel = 0;
        stage_.gl()->ReadPixels(stage_.gl()->BackBuffer(), 400, 300, 1, 1, &pixel);
        benchmark::DoNotOptimize(pixel);
    }

private:
    stage::Stage stage_;
};

// Argument 0: the place; argument 1: with the draw pass or the update and collision passes alone.
void BM_FieldFrame(benchmark::State& state) {
    BenchField field;
    std::string error;
    if (!field.Open(&error) || !field.Enter(static_cast<int32_t>(state.range(0)), 2)) {
        state.SkipWithError(error.empty() ? "no field" : error.c_str());
        return;
    }
    const bool draw = state.range(1) != 0;
    for (int i = 0; i < 30; ++i) field.Frame(true);
    for (auto _ : state) field.Frame(draw);
    state.counters["objects"] = kovolib::ObjectManager::Instance().GetObjectCount();
}
BENCHMARK(BM_FieldFrame)->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_FieldPlaceChange(benchmark::State& state) {
    BenchField field;
    std::string error;
    if (!field.Open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int32_t place = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        if (!field.Enter(place, 1)) {
            state.SkipWithError("no field");
            return;
        }
        field.Frame(true);
    }
    state.counters["objects"] = kovolib::ObjectManager::Instance().GetObjectCount();
}
BENCHMARK(BM_FieldPlaceChange)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

}  // namespace
