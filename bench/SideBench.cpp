// The menus' frames and the changes of scene, on the whole game started on the data tool's tree (run with
// SDL_VIDEODRIVER=offscreen where there is no display), every frame drawn as the game draws it:
// - one frame of each menu screen held open (the title's menu, the camp menu's top, its item list, formation,
//   equipment with the accessory list open, the save list, the shop's buy list), reached by the side replays'
//   scripted players; the live-object count beside each;
// - each kind of change of scene (title to field by a load, field to battle by an encounter, battle back to
//   the field, field to the world map, one place to another), several times over: the frame that makes the
//   change (the old scene ended, the new one started), and that frame with the new scene's first frame after
//   it; counters median and worst in milliseconds, and of the change's frame the main thread's CPU time and
//   its time waiting for a CPU (on a busy machine the two make most of the frame; the rest is waiting for
//   something else: a lock, a sleep, the driver).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "bench/StartedGame.h"
#include "engine/render/RenderManager.h"
#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/action/ActionObject.h"
#include "game/action/FieldBase.h"
#include "game/data/CharaId.h"
#include "game/data/PlayerState.h"
#include "game/object/GameObjectKeys.h"
#include "platform/RenderDevice.h"
#include "tests/game/replay/SideReplays.h"

namespace {

using replaytest::HeldInput;
using replaytest::SideScreen;

int32_t Scene() { return kovolib::SceneManager::Instance().GetCurrentScene(); }

bool StepUntil(bench::StartedGame& g, const std::function<bool()>& done, int32_t limit) {
    for (int32_t i = 0; i < limit; ++i) {
        if (done()) return true;
        g.Step();
    }
    return done();
}

void Idle(bench::StartedGame& g, int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) g.Step();
}

// The process's time on a CPU, every thread's (the software driver's own included), in milliseconds.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

uint64_t DrawCalls() {
    const platform::RenderDevice* device = kovolib::RenderManager::Instance().GetDevice();
    return device ? device->drawCount() : 0;
}

// The calling thread's time on a CPU and its time waiting for one (runnable, but the machine busy), in
// milliseconds, from the scheduler's own count; zeros where it cannot be read.
struct ThreadTimes {
    double cpu = 0.0, waiting = 0.0;
};
ThreadTimes ThreadTimesNow() {
    ThreadTimes t;
    unsigned long long running = 0, waiting = 0;
    if (std::FILE* f = std::fopen("/proc/thread-self/schedstat", "r")) {
        if (std::fscanf(f, "%llu %llu", &running, &waiting) == 2) {
            t.cpu = static_cast<double>(running) / 1.0e6;
            t.waiting = static_cast<double>(waiting) / 1.0e6;
        }
        std::fclose(f);
    }
    return t;
}

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// ---- menu frames ----

struct MenuCase {
    SideScreen screen;
    const char* replay;  // the side replay whose player opens it; empty: the title, from the game's start
};
const MenuCase kMenus[] = {
    {SideScreen::kTitleMenu, ""},
    {SideScreen::kCampTop, "side_shop_menu"},
    {SideScreen::kItemList, "side_shop_menu"},
    {SideScreen::kFormation, "side_shop_menu"},
    {SideScreen::kEquipmentList, "side_shop_menu"},
    {SideScreen::kSaveList, "side_save_load"},
    {SideScreen::kShopBuyList, "side_shop_menu"},
};
const char* const kMenuNames[] = {"title_menu", "camp_top", "item_list", "formation", "equipment_list",
                                  "save_list", "shop_buy_list"};

// The area's name caption shown over a field (its emblem turns with every frame drawn, so a field under a menu
// opened while it shows is drawn whole every frame until the menu closes).
bool FieldCaptionShown() {
    const palvo::action::ActionObject* root = palvo::action::ActionObject::Current();
    const palvo::action::FieldBase* field = root ? root->GetField() : nullptr;
    return field && field->nameCaptionTimer() > 0;
}

// A side replay's player until the screen is open; on the first field it waits until the area's caption has gone,
// as a person who opens a menu or a shop seconds after arriving does.
class UntilOpen : public replaytest::GamePolicy {
public:
    UntilOpen(std::shared_ptr<replaytest::ScriptedPlayer> player, SideScreen screen)
        : player_(std::move(player)), screen_(screen) {}
    HeldInput Next(int32_t frame) override {
        if (!player_) return HeldInput{frame, {}, 0, 0};
        if (FieldCaptionShown() && !captionGone_) {
            captionSeen_ = true;
            return HeldInput{frame, {}, 0, 0};
        }
        captionGone_ = captionSeen_;
        return player_->Next(frame);
    }
    bool Done() const override { return replaytest::SideScreenOpen(screen_); }
    std::string Fault() const override { return player_ ? player_->Fault() : ""; }

private:
    std::shared_ptr<replaytest::ScriptedPlayer> player_;
    SideScreen screen_;
    bool captionSeen_ = false, captionGone_ = false;
};

void BM_MenuFrame(benchmark::State& state) {
    const MenuCase& c = kMenus[state.range(0)];
    state.SetLabel(kMenuNames[state.range(0)]);
    bench::StartedGame game;
    std::string error;
    if (!game.Open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const replaytest::SideScript script = replaytest::MakeSideScript(c.replay);
    replaytest::Replay replay;
    replay.start = replaytest::Replay::Start::kTitle;
    replay.limit = 3000;
    if (script.player) {
        game.Step();
        if (!replaytest::WriteSideSave(script.name, script.save)) {
            state.SkipWithError("the side replay's save was not written");
            return;
        }
        replay.start = replaytest::Replay::Start::kSave;
        replay.startSave = script.name;
    }
    UntilOpen policy(script.player, c.screen);
    const replaytest::GameRun run = game.Replayer().Record(replay, policy);
    if (!run.done) {
        state.SkipWithError(("the screen did not open: " + run.fault).c_str());
        return;
    }
    Idle(game, 5);
    double objects = 0.0;
    const double cpuStart = ProcessCpuMs();
    const uint64_t drawsBefore = DrawCalls();
    double held = 0.0;
    for (auto _ : state) {
        game.Step();
        objects += static_cast<double>(kovolib::ObjectManager::Instance().GetObjectCount()) - 2.0;
        if (kovolib::RenderManager::Instance().showedHeldFrame()) held += 1.0;
    }
    const double frames = static_cast<double>(state.iterations());
    if (!replaytest::SideScreenOpen(c.screen)) state.SkipWithError("the screen closed while measured");
    state.counters["objects"] = objects / frames;
    state.counters["all_threads_cpu_ms"] = (ProcessCpuMs() - cpuStart) / frames;
    state.counters["draw_calls"] = static_cast<double>(DrawCalls() - drawsBefore) / frames;
    state.counters["held_frames"] = held / frames;
    state.counters["place"] = palvo::PlayerState::Instance().GetMapNo();
    state.counters["area"] = palvo::PlayerState::Instance().GetArea();
}
BENCHMARK(BM_MenuFrame)->DenseRange(0, 6)->Iterations(60)->Unit(benchmark::kMillisecond);

// ---- changes of scene ----

enum Switch { kTitleToField, kFieldToBattle, kBattleToField, kFieldToMap, kPlaceToPlace, kSwitchCount };
const char* const kSwitchNames[] = {"title_to_field", "field_to_battle", "battle_to_field", "field_to_world_map",
                                    "place_to_place"};
constexpr int32_t kRepeats = 7;

// Back at the title, as a continue starts from it.
bool ToTitle(bench::StartedGame& r) {
    if (Scene() != palvo::kSceneTitle) kovolib::SceneManager::Instance().SetNextScene(palvo::kSceneTitle);
    if (!StepUntil(r, [] { return Scene() == palvo::kSceneTitle; }, 300)) return false;
    Idle(r, 10);
    return true;
}

// Into the field of the place's first area, past its arrival, loaded from the title as a continue is (a load
// while a field runs unfrozen would leave its characters on the field graphics the load frees).
bool EnterField(bench::StartedGame& r, int32_t map) {
    if (!ToTitle(r)) return false;
    replaytest::FieldStart f;
    f.map = map;
    f.area = 1;
    f.x = map == 0 ? 0.0f : -350.0f;
    f.eventWords = {{0, 0x3}, {1, 0x3}, {2, 0x3}, {3, 0x1}};
    replaytest::StartInField(f);
    if (!StepUntil(r, replaytest::SideExploring, 900)) return false;
    Idle(r, 10);
    return true;
}

bool StartBattle(bench::StartedGame& r) {
    palvo::PlayerState& player = palvo::PlayerState::Instance();
    for (int32_t slot = 0; slot < 4; ++slot)
        player.SetEnemy(slot < 2 ? palvo::chara::FAIRY : palvo::chara::ENEMY_NONE, 1, slot);
    player.SetEncounterType(1);
    (void)r;
    return true;
}

// What tells one scene from the next: the ids, the scene object, and a field that has begun to fade in (a field
// entered from a field has the same ids, and its scene object may well take the old one's place in memory).
struct SceneMark {
    int32_t current = 0, previous = 0;
    const void* object = nullptr;
    bool fieldFadingIn = false;
};
SceneMark Mark() {
    const kovolib::SceneManager& scenes = kovolib::SceneManager::Instance();
    const palvo::action::ActionObject* field = Scene() == palvo::kSceneField ? palvo::action::ActionObject::Current() : nullptr;
    return {scenes.GetCurrentScene(), scenes.GetPreviousScene(), scenes.GetSceneObject(), field && field->IsFadingIn()};
}
bool Changed(const SceneMark& before, const SceneMark& after) {
    return after.current != before.current || after.previous != before.previous || after.object != before.object ||
           (after.fieldFadingIn && !before.fieldFadingIn);
}

// Frames until the scene changes: the frame that made the change (the old scene ended and the new one started
// within it), and that frame with the new scene's first frame after it.
struct Timed {
    double change = 0.0, withFirst = 0.0;
    double update = 0.0;  // of the change's frame, the update (the old scene's end, the new one's start)
    double cpu = 0.0;     // of the change's frame, the main thread's CPU time
    double waiting = 0.0; // and its time waiting for a CPU
    bool ok = false;
};
Timed TimeChange(bench::StartedGame& r, int32_t limit) {
    Timed t;
    // Asked between a frame's update and its draw: the update's time.
    std::chrono::steady_clock::time_point start;
    double update = 0.0;
    r.game().setDrawGate([&] {
        update = Milliseconds(start);
        return true;
    });
    struct Ungate {
        bench::StartedGame& g;
        ~Ungate() { g.game().setDrawGate(nullptr); }
    } ungate{r};
    for (int32_t i = 0; i < limit; ++i) {
        const SceneMark before = Mark();
        const ThreadTimes timesBefore = ThreadTimesNow();
        start = std::chrono::steady_clock::now();
        r.Step();
        const double ms = Milliseconds(start);
        if (Changed(before, Mark())) {
            const ThreadTimes after = ThreadTimesNow();
            t.cpu = after.cpu - timesBefore.cpu;
            t.waiting = after.waiting - timesBefore.waiting;
            t.update = update;
            const auto next = std::chrono::steady_clock::now();
            start = next;
            r.Step();
            t.change = ms;
            t.withFirst = ms + Milliseconds(next);
            t.ok = true;
            return t;
        }
    }
    return t;
}

// Brings the game to the state before the change and asks for it; false when it could not.
bool Prepare(bench::StartedGame& r, Switch kind) {
    palvo::PlayerState& player = palvo::PlayerState::Instance();
    switch (kind) {
    case kTitleToField: {
        if (!ToTitle(r)) return false;
        replaytest::FieldStart f;
        f.eventWords = {{0, 0x1}};
        replaytest::StartInField(f);
        return true;
    }
    case kFieldToBattle: return EnterField(r, 3) && StartBattle(r);
    case kBattleToField:
        if (!EnterField(r, 3) || !StartBattle(r)) return false;
        if (!StepUntil(r, [] { return Scene() == palvo::kSceneBattle; }, 300)) return false;
        Idle(r, 30);
        kovolib::SceneManager::Instance().SetNextScene(palvo::kSceneField);
        return true;
    case kFieldToMap:
        if (!EnterField(r, 3)) return false;
        player.SetAreaRequest(-1);
        return true;
    case kPlaceToPlace:
        if (!EnterField(r, 0)) return false;
        player.SetEntryPosition(1);
        player.SetAreaRequest(1);
        return true;
    case kSwitchCount: break;
    }
    return false;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_SceneChange(benchmark::State& state) {
    const auto kind = static_cast<Switch>(state.range(0));
    state.SetLabel(kSwitchNames[kind]);
    bench::StartedGame game;
    std::string error;
    if (!game.Open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    bench::StartedGame& r = game;
    r.Step();
    std::vector<double> change, withFirst, update, cpu, waiting;
    for (auto _ : state) {
        state.PauseTiming();
        for (int32_t i = 0; i < kRepeats; ++i) {
            if (!Prepare(r, kind)) {
                const std::string why = "the game did not reach the state before the change (scene " +
                                        std::to_string(Scene()) + ", change " + std::to_string(i) + ")";
                state.SkipWithError(why.c_str());
                return;
            }
            const Timed t = TimeChange(r, 400);
            if (!t.ok) {
                state.SkipWithError("the scene did not change");
                return;
            }
            change.push_back(t.change);
            update.push_back(t.update);
            cpu.push_back(t.cpu);
            waiting.push_back(t.waiting);
            withFirst.push_back(t.withFirst);
        }
        state.ResumeTiming();
    }
    state.counters["median_ms"] = Median(change);
    state.counters["worst_ms"] = *std::max_element(change.begin(), change.end());
    state.counters["first_frame_median_ms"] = Median(withFirst);
    state.counters["first_frame_worst_ms"] = *std::max_element(withFirst.begin(), withFirst.end());
    state.counters["update_median_ms"] = Median(update);
    state.counters["main_thread_cpu_median_ms"] = Median(cpu);
    state.counters["main_thread_waiting_for_cpu_median_ms"] = Median(waiting);
    state.counters["changes"] = static_cast<double>(change.size());
    state.counters["peak_rss_mb"] = bench::PeakResidentMb();
}
BENCHMARK(BM_SceneChange)->DenseRange(0, kSwitchCount - 1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
