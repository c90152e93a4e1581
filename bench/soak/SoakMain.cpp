// The soak program: the side replays (a save and a load, a shop visit with the camp menu, a lost field battle,
// the skating course) played back to back on one running game for a number of minutes, through the title
// between them, as a player who keeps playing would. The first pass plays each from its scripted player; every
// later pass plays back what the first held and must agree with it frame by frame. The resident memory is
// printed every minute, and its growth from the end of the first pass to the end of the last must stay under
// 5 MB. Exit status 0 when it did, 1 when it did not or a pass went astray, 2 when the game did not start.
//
//   lumivane-soak [minutes]        (default 30; LUMIVANE_SOAK_MINUTES says the same)
// Run it where there is no display with SDL_VIDEODRIVER=offscreen.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/SideGame.h"
#include "engine/scene/SceneManager.h"
#include "game/object/GameObjectKeys.h"
#include "tests/game/replay/SideReplays.h"

namespace {

constexpr double kGrowthLimitMb = 5.0;
const char* const kScripts[] = {"save_load", "shop_menu", "game_over", "skating"};

struct Recorded {
    std::vector<replaytest::HeldInput> inputs;
    std::vector<uint64_t> hashes;
};

double MinutesAsked(int argc, char** argv) {
    const char* text = argc > 1 ? argv[1] : std::getenv("LUMIVANE_SOAK_MINUTES");
    const double minutes = text ? std::atof(text) : 30.0;
    return minutes > 0.0 ? minutes : 30.0;
}

// Back at the title's menu, with no save files left from the pass before.
bool BackToTitle(replaytest::SideReplayer& r, const std::string& folder) {
    kovolib::SceneManager& scenes = kovolib::SceneManager::Instance();
    if (scenes.GetCurrentScene() != palvo::kSceneTitle) scenes.SetNextScene(palvo::kSceneTitle);
    for (int32_t i = 0; i < 300 && scenes.GetCurrentScene() != palvo::kSceneTitle; ++i) r.Step({});
    for (int32_t i = 0; i < 10; ++i) r.Step({});
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(folder) / "savedata", ignored);
    return scenes.GetCurrentScene() == palvo::kSceneTitle;
}

}  // namespace

int main(int argc, char** argv) {
    const double minutes = MinutesAsked(argc, argv);
    bench::SideGame game;
    std::string error;
    if (!game.Open(&error)) {
        std::fprintf(stderr, "soak: %s\n", error.c_str());
        return 2;
    }
    replaytest::SideReplayer r = game.Replayer();
    const auto start = std::chrono::steady_clock::now();
    const auto elapsedMinutes = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 60.0;
    };
    std::printf("soak: %.1f minutes of the side replays back to back; resident %.1f MB at the start\n", minutes,
                bench::ResidentMb());
    std::vector<Recorded> recorded;
    int32_t passes = 0, faults = 0, nextMinute = 1;
    long frames = 0;
    double baseline = 0.0, last = 0.0, worstGrowth = 0.0;
    while (passes == 0 || elapsedMinutes() < minutes) {
        for (size_t i = 0; i < std::size(kScripts); ++i) {
            if (!BackToTitle(r, game.folder())) {
                std::printf("soak: pass %d: the title did not come back before %s\n", passes + 1, kScripts[i]);
                return 1;
            }
            const replaytest::SideScript script = replaytest::MakeSideScript(kScripts[i]);
            if (passes == 0) {
                const replaytest::SideRun run = r.Record(script);
                if (!run.finished) {
                    std::printf("soak: %s: the player did not manage to %s\n", kScripts[i], run.failure.c_str());
                    return 1;
                }
                recorded.push_back({run.inputs, run.frameHashes});
                frames += static_cast<long>(run.frameHashes.size());
            } else {
                const Recorded& first = recorded[i];
                const replaytest::SideRun run =
                    r.Play(script, first.inputs, static_cast<int32_t>(first.hashes.size()));
                frames += static_cast<long>(run.frameHashes.size());
                for (size_t f = 0; f < run.frameHashes.size() && f < first.hashes.size(); ++f)
                    if (run.frameHashes[f] != first.hashes[f]) {
                        std::printf("soak: pass %d: %s parts from the first pass at frame %zu\n", passes + 1,
                                    kScripts[i], f);
                        ++faults;
                        break;
                    }
            }
            while (elapsedMinutes() >= nextMinute) {
                std::printf("soak: minute %d: resident %.1f MB, peak %.1f MB, %d passes, %ld frames\n", nextMinute,
                            bench::ResidentMb(), bench::PeakResidentMb(), passes, frames);
                std::fflush(stdout);
                ++nextMinute;
            }
        }
        ++passes;
        last = bench::ResidentMb();
        if (passes == 1) baseline = last;
        worstGrowth = std::max(worstGrowth, last - baseline);
    }
    const double growth = last - baseline;
    std::printf("soak: %d passes, %ld frames in %.1f minutes; resident %.1f MB after the first pass, %.1f MB after "
                "the last (growth %.2f MB, the most %.2f MB; limit %.1f MB); peak %.1f MB; %d disagreements\n",
                passes, frames, elapsedMinutes(), baseline, last, growth, worstGrowth, kGrowthLimitMb,
                bench::PeakResidentMb(), faults);
    return growth < kGrowthLimitMb && faults == 0 ? 0 : 1;
}
