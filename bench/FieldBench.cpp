// The field scene's costs in the whole game started on the data tool's tree (run with SDL_VIDEODRIVER=offscreen
// where there is no display), each place entered as a loaded game enters it (its map script run, its archive
// loaded, shadows and bloom on as the field turns them on), the live-object count beside each figure:
// - the heaviest area of a place (the one with the most live objects once it has settled): the update alone
//   (object and collision passes), the update with the draw submission (object, collision and draw passes in
//   the renderer's brackets, without waiting for the picture), and the whole frame drawn and waited for on the
//   software GL driver (8 render threads unless LP_NUM_THREADS says otherwise), with the draw calls a frame
//   sends; and that frame with the shadows, the bloom or both turned off, to show what each pass adds;
// - a change of place: a game loaded into the place's first area (the map script run, the scene changed, the
//   place's archive and meshes loaded, its music started) and its first frame drawn and waited for, from
//   another place whose music has faded in, as a player leaves a place.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "bench/StartedGame.h"
#include "engine/render/RenderManager.h"
#include "engine/scene/CollisionList.h"
#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/action/ActionObject.h"
#include "game/data/GameFlags.h"
#include "game/data/PlayerState.h"
#include "game/data/SaveData.h"
#include "game/object/GameObjectKeys.h"
#include "platform/RenderDevice.h"

namespace {

constexpr int32_t kAreas = 3;
// Frames for an area to settle: the fade-in, the name caption's first steps, the enemies and characters placed.
constexpr int kSettleFrames = 90;
constexpr int kMusicFrames = 200;

// The objects in use, without the object table's two sentinels.
double LiveObjects() { return static_cast<double>(kovolib::ObjectManager::Instance().GetObjectCount()) - 2.0; }

class FieldGame {
public:
    bool Open(std::string* error) {
        if (!game_.Open(error)) return false;
        // Out of the title; past the arrival in the first place, so that no opening event holds the field.
        game_.Step();
        palvo::GameFlags::Instance().SetEventFlags(0, 0x1);
        return true;
    }
    // Loads a game saved in the area of the place (the memory slot), up to the tick that draws the new field's
    // first frame. False when the field did not start.
    bool Load(int32_t place, int32_t area) {
        palvo::PlayerState& player = palvo::PlayerState::Instance();
        player.SetMapNo(place);
        player.SetArea(area);
        player.SetPosition(kovolib::Vec3(0.0f, 0.0f, 0.0f));
        // As the camp menu, where a game is loaded from, leaves the field: hidden and out of the collisions, so
        // that nothing of it runs with the party's field graphics the load releases.
        kovolib::ObjectManager::Instance().AddFlagsInRange(50, 2000, palvo::kGroupHide, true);
        palvo::SaveData& saves = palvo::SaveData::Instance();
        if (!saves.Snapshot(palvo::SaveData::kSkateSlot) || !saves.LoadSlot(palvo::SaveData::kSkateSlot))
            return false;
        for (int i = 0; i < 4; ++i) {
            if (!game_.Step()) return false;
            const kovolib::SceneManager& scenes = kovolib::SceneManager::Instance();
            if (scenes.GetNextScene() == 0 && scenes.GetCurrentScene() == palvo::kSceneField &&
                kovolib::ObjectManager::Instance().FindByKind(palvo::kKindSceneRoot))
                return true;
        }
        return false;
    }
    bool Settle() {
        for (int i = 0; i < kSettleFrames; ++i)
            if (!game_.Step()) return false;
        return true;
    }
    // Frames at the game's pace until the place's music has faded in (60 ticks of the sound thread): a player
    // leaves a place after its music has come up.
    bool SettleMusic() {
        for (int i = 0; i < kMusicFrames; ++i) {
            if (!game_.Step()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(17));
        }
        return true;
    }
    // Enters each area of the place and stays in the one with the most live objects (the first on a tie).
    bool EnterHeaviest(int32_t place) {
        int32_t best = 1;
        double most = -1.0;
        for (int32_t area = 1; area <= kAreas; ++area) {
            if (!Load(place, area) || !Settle()) return false;
            if (LiveObjects() > most) {
                most = LiveObjects();
                best = area;
            }
        }
        area_ = best;
        return Load(place, best) && Settle();
    }
    int32_t area() const { return area_; }

private:
    bench::StartedGame game_;
    int32_t area_ = 0;
};

void Update() {
    kovolib::ObjectManager::Instance().Update();
    kovolib::CollisionList::Instance().Update();
}

void DrawSubmission() {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    if (!renderer.BeginFrame()) return;
    kovolib::ObjectManager::Instance().Draw();
    renderer.EndFrame();
}

// The CPU time of every thread of the process (the GL driver's render threads with the main thread).
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

void Finish() {
    if (platform::RenderDevice* device = kovolib::RenderManager::Instance().GetDevice()) device->Finish();
}

// The draw calls the device sent per frame since `before`.
double DrawCallsPerFrame(uint64_t before, const benchmark::State& state) {
    const platform::RenderDevice* device = kovolib::RenderManager::Instance().GetDevice();
    return device ? static_cast<double>(device->drawCount() - before) / static_cast<double>(state.iterations())
                  : 0.0;
}

uint64_t DrawCalls() {
    const platform::RenderDevice* device = kovolib::RenderManager::Instance().GetDevice();
    return device ? device->drawCount() : 0;
}

// Argument 0: the place; argument 1: 0 the update alone, 1 with the draw submission, 2 drawn and waited for.
void BM_FieldHeaviestFrame(benchmark::State& state) {
    FieldGame field;
    std::string error;
    const int32_t place = static_cast<int32_t>(state.range(0));
    if (!field.Open(&error) || !field.EnterHeaviest(place)) {
        state.SkipWithError(error.empty() ? "the field did not start" : error.c_str());
        return;
    }
    const int64_t mode = state.range(1);
    double live = 0.0;
    Finish();
    const double cpuStart = ProcessCpuMs();
    const uint64_t drawsBefore = DrawCalls();
    for (auto _ : state) {
        Update();
        if (mode >= 1) DrawSubmission();
        if (mode == 2) Finish();
        live += LiveObjects();
    }
    state.counters["all_threads_cpu_ms"] = (ProcessCpuMs() - cpuStart) / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = DrawCallsPerFrame(drawsBefore, state);
    state.counters["area"] = field.area();
    state.counters["objects"] = live / static_cast<double>(state.iterations());
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    state.counters["shadows"] = renderer.IsShadowMapEnabled() ? 1 : 0;
    state.counters["bloom"] = renderer.IsBrightnessEnabled() ? 1 : 0;
}
BENCHMARK(BM_FieldHeaviestFrame)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2}})
    ->Iterations(60)
    ->Unit(benchmark::kMicrosecond);

// What each full-screen pass adds to the heaviest area's frame, drawn and waited for. Argument 0: the place;
// argument 1: 0 shadows and bloom on (as the field turns them on), 1 shadows off, 2 bloom off, 3 both off.
void BM_FieldFramePasses(benchmark::State& state) {
    FieldGame field;
    std::string error;
    if (!field.Open(&error) || !field.EnterHeaviest(static_cast<int32_t>(state.range(0)))) {
        state.SkipWithError(error.empty() ? "the field did not start" : error.c_str());
        return;
    }
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    const int64_t off = state.range(1);
    if (off & 1) renderer.SetShadowMapEnabled(false);
    if (off & 2) renderer.SetBrightnessEnabled(false);
    Finish();
    const double cpuStart = ProcessCpuMs();
    const uint64_t drawsBefore = DrawCalls();
    for (auto _ : state) {
        Update();
        DrawSubmission();
        Finish();
    }
    state.counters["all_threads_cpu_ms"] = (ProcessCpuMs() - cpuStart) / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = DrawCallsPerFrame(drawsBefore, state);
}
BENCHMARK(BM_FieldFramePasses)
    ->ArgsProduct({{0, 7}, {0, 1, 2, 3}})
    ->Iterations(60)
    ->Unit(benchmark::kMicrosecond);

// Argument: the place. Each iteration loads a game into the place's first area from another place's.
void BM_FieldPlaceChange(benchmark::State& state) {
    FieldGame field;
    std::string error;
    const int32_t place = static_cast<int32_t>(state.range(0));
    const int32_t from = (place + 1) % 9;
    if (!field.Open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double changeMs = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!field.Load(from, 1) || !field.SettleMusic()) {
            state.SkipWithError("the field did not start");
            return;
        }
        Finish();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const bool loaded = field.Load(place, 1);
        Finish();
        changeMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!loaded) {
            state.SkipWithError("the field did not start");
            return;
        }
    }
    state.counters["change_ms"] = changeMs / static_cast<double>(state.iterations());
    state.counters["objects"] = LiveObjects();
}
BENCHMARK(BM_FieldPlaceChange)->DenseRange(0, 8)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
