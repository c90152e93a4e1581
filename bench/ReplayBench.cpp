// The heaviest battle frame of a recorded replay (the frame that ends with the most live objects: shots,
// effects, interface) on the whole game started on the data tool's tree (run with SDL_VIDEODRIVER=offscreen
// where there is no display):
// - the frame's update and draw submission (object pass, collision pass, draw pass in the renderer's brackets,
//   without waiting for the picture), over the frames from the heaviest on;
// - the heaviest frame drawn and waited for on the software GL driver (8 render threads unless LP_NUM_THREADS
//   says otherwise), bloom on against off and shadows on against off, as a ratio;
// - the peak resident memory of a process that plays the whole replay.
// The live-object count stands beside each figure.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bench/BenchSupport.h"
#include "bench/StartedGame.h"
#include "engine/render/RenderManager.h"
#include "engine/scene/CollisionList.h"
#include "engine/scene/ObjectManager.h"
#include "game/PalvoGame.h"
#include "platform/Clock.h"
#include "platform/FileIO.h"
#include "platform/Input.h"
#include "platform/Paths.h"
#include "platform/RenderDevice.h"
#include "platform/Window.h"
#include "tests/game/replay/BattleReplayer.h"

namespace {

// The densest battle of the kept replays: a boss's spell cards.
constexpr const char* kHeaviestReplay = LUMIVANE_SOURCE_DIR "/tests/game/replay/orlen_brolla.replay";

// The objects in use, without the object table's two sentinels.
double LiveObjects() { return static_cast<double>(kovolib::ObjectManager::Instance().GetObjectCount()) - 2.0; }

// The game started in the data tree's folder on a manual clock and a fake keyboard, with the replay read.
class ReplayGame {
public:
    bool Open(std::string* error) {
        const auto text = platform::ReadWholeFile(kHeaviestReplay);
        if (!text || !replaytest::ParseReplay(std::string(text->begin(), text->end()), &replay_, error)) {
            if (!text) *error = std::string("cannot read ") + kHeaviestReplay;
            return false;
        }
        // Every frame drawn, as the game draws them: the figures are the game's, not the test driver's.
        replay_.drawInterval = 1;
        return game_.Open(error);
    }

    replaytest::BattleReplayer Replayer() { return game_.Battle(); }
    const replaytest::Replay& replay() const { return replay_; }

private:
    bench::StartedGame game_;
    replaytest::Replay replay_;
};

// What a whole play of the replay in a process of its own found.
struct WholePlay {
    int32_t heaviestFrame = -1;
    uint32_t heaviestObjects = 0;
    int32_t frames = 0;
    long peakRssKb = 0;
};

WholePlay PlayInChild() {
    return bench::RunInChild<WholePlay>([] {
        WholePlay p;
        {
            ReplayGame game;
            std::string error;
            if (game.Open(&error)) {
                const replaytest::ReplayRun run = game.Replayer().Play(game.replay());
                if (run.left) {
                    p.heaviestFrame = run.heaviestFrame;
                    p.heaviestObjects = run.heaviestObjects;
                    p.frames = static_cast<int32_t>(run.frameHashes.size());
                }
            }
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        p.peakRssKb = usage.ru_maxrss;
        return p;
    });
}

// Found once: the heaviest frame of the replay.
const WholePlay& Whole() {
    static const WholePlay whole = PlayInChild();
    return whole;
}

// The game with the replay played up to the heaviest frame (that frame run when `through`).
bool OpenAtHeaviest(ReplayGame& game, bool through, benchmark::State& state) {
    std::string error;
    if (Whole().heaviestFrame < 0) {
        state.SkipWithError("the replay did not play to its end");
        return false;
    }
    if (!game.Open(&error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    game.Replayer().Play(game.replay(), Whole().heaviestFrame + (through ? 1 : 0));
    return true;
}

void BM_ReplayPeakMemory(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Whole());
    if (Whole().heaviestFrame < 0) {
        state.SkipWithError("the replay did not play to its end");
        return;
    }
    state.counters["peak_rss_mb"] = static_cast<double>(Whole().peakRssKb) / 1024.0;
    state.counters["frames"] = Whole().frames;
    state.counters["heaviest_frame"] = Whole().heaviestFrame;
    state.counters["objects"] = static_cast<double>(Whole().heaviestObjects) - 2.0;
}
BENCHMARK(BM_ReplayPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// One frame per iteration from the heaviest on: object pass, collision pass, draw submission.
void BM_ReplayHeaviestFrameCpu(benchmark::State& state) {
    ReplayGame game;
    if (!OpenAtHeaviest(game, false, state)) return;
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    double live = 0.0;
    for (auto _ : state) {
        objects.Update();
        kovolib::CollisionList::Instance().Update();
        if (renderer.BeginFrame()) {
            objects.Draw();
            renderer.EndFrame();
        }
        live += LiveObjects();
    }
    state.counters["objects"] = live / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReplayHeaviestFrameCpu)->Iterations(16)->Unit(benchmark::kMicrosecond);

// The heaviest frame drawn again and waited for, the feature off and on in turn (argument 0: bloom, 1: shadows,
// the other left as the game has it); counters off_ms, on_ms and on/off.
void BM_ReplayHeaviestFrameRendered(benchmark::State& state) {
    ReplayGame game;
    if (!OpenAtHeaviest(game, true, state)) return;
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    const auto set = [&](bool on) {
        if (state.range(0) == 0) renderer.SetBrightnessEnabled(on);
        else renderer.SetShadowMapEnabled(on);
    };
    const auto draw = [&] {
        const auto start = std::chrono::steady_clock::now();
        if (renderer.BeginFrame()) {
            kovolib::ObjectManager::Instance().Draw();
            renderer.EndFrame();
        }
        if (platform::RenderDevice* device = renderer.GetDevice()) device->Finish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    double off = 0.0, on = 0.0;
    for (auto _ : state) {
        set(false);
        off += draw();
        set(true);
        on += draw();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["off_ms"] = off / n;
    state.counters["on_ms"] = on / n;
    state.counters["on/off"] = off > 0.0 ? on / off : 0.0;
    state.counters["objects"] = LiveObjects();
}
BENCHMARK(BM_ReplayHeaviestFrameRendered)->Arg(0)->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
