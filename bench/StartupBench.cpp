// The start-up of the whole game on the data tree the data tool writes, up to its first title frame (run with
// SDL_VIDEODRIVER=offscreen where there is no display; the audio goes to SDL's dummy device unless another is
// named). Each iteration is a fresh start in a child process. Time: the start-up and the first frame together;
// counters: each of them, the main thread's processor time in each (which a busy machine disturbs less), and the
// most resident memory the process had by the end of the first frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <sys/resource.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/BenchSupport.h"
#include "engine/render/RenderManager.h"
#include "game/PalvoGame.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Paths.h"
#include "platform/RenderDevice.h"
#include "platform/Window.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The calling thread's processor time so far, in ms.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// In a child process of its own, as a fresh start of the program: starts the game, waits until the first frame
// is due (not timed), draws it and waits for it, takes the game down. The start-up and first-frame times in ms,
// or negative values when the game did not start or draw.
struct Timing {
    double startUp = -1.0, firstFrame = -1.0;
    double startUpCpu = 0.0, firstFrameCpu = 0.0;
    double peakResidentMb = 0.0;
};

Timing StartInChild(const std::string& folder) {
    return bench::RunInChild<Timing>([&] {
        platform::SetRuntimeDirOverride(folder);
        platform::FakeInputBackend input;
        platform::SetInputBackend(&input);
        std::string error;
        Timing t;
        if (platform::AcquireVideo(&error)) {
            auto* game = new palvo::PalvoGame();
            const auto start = Clock::now();
            const double startCpu = ThreadCpuMs();
            if (game->Initialize()) {
                t.startUp = MsSince(start);
                t.startUpCpu = ThreadCpuMs() - startCpu;
                platform::SleepMs(20);  // the first frame is due 17 ms after the start-up
                const auto frameStart = Clock::now();
                const double frameCpu = ThreadCpuMs();
                const bool drawn = game->Tick();
                if (platform::RenderDevice* d = kovolib::RenderManager::Instance().GetDevice()) d->Finish();
                if (drawn) t.firstFrame = MsSince(frameStart);
                t.firstFrameCpu = ThreadCpuMs() - frameCpu;
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                t.peakResidentMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
            }
            game->Finalize();
            delete game;
            platform::ReleaseVideo();
        }
        return t;
    });
}

void BM_StartUpToFirstTitleFrame(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    bench::GameFolder folder;
    if (!folder.ok()) {
        state.SkipWithError(("no data tree: " + folder.error()).c_str());
        return;
    }
    double startUp = 0.0, firstFrame = 0.0, startUpCpu = 0.0, firstFrameCpu = 0.0, peak = 0.0;
    for (auto _ : state) {
        const Timing t = StartInChild(folder.path());
        if (t.startUp < 0.0 || t.firstFrame < 0.0) {
            state.SkipWithError("the game did not start or draw");
            break;
        }
        startUp += t.startUp;
        firstFrame += t.firstFrame;
        startUpCpu += t.startUpCpu;
        firstFrameCpu += t.firstFrameCpu;
        peak = std::max(peak, t.peakResidentMb);
        state.SetIterationTime((t.startUp + t.firstFrame) / 1000.0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["startup_ms"] = startUp / n;
    state.counters["first_frame_ms"] = firstFrame / n;
    state.counters["startup_cpu_ms"] = startUpCpu / n;
    state.counters["first_frame_cpu_ms"] = firstFrameCpu / n;
    state.counters["peak_resident_mb"] = peak;
}
BENCHMARK(BM_StartUpToFirstTitleFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
