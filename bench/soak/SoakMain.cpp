// The soak program: the whole story (the chain of story replays, from the new game to the ending, each link from
// the save the one before kept) and the side replays (a save and a load, a shop visit with the camp menu, a lost
// field battle, the skating course) played back to back on one running game for a number of minutes, each from
// the title as the replay driver enters it afresh, as a player who keeps playing would. Every pass must reach each replay's
// recorded end and agree frame by frame with the first pass. The resident memory is printed every minute and
// after every pass, and its growth from the end of the first pass to the end of the last must stay under 5 MB
// (measured with the memory malloc keeps free given back; the figure as the game leaves it is printed too), with
// the mappings that grew most. Exit status 0 when it did, 1 when it did not or a pass went astray, 2 when the game did not start.
//
//   lumivane-soak [minutes]        (default 30; LUMIVANE_SOAK_MINUTES says the same)
// Run it where there is no display with SDL_VIDEODRIVER=offscreen.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/StartedGame.h"
#include "engine/scene/SceneManager.h"
#include "game/object/GameObjectKeys.h"
#include "tests/game/replay/SideReplays.h"

namespace {

constexpr double kGrowthLimitMb = 5.0;

double MinutesAsked(int argc, char** argv) {
    const char* text = argc > 1 ? argv[1] : std::getenv("LUMIVANE_SOAK_MINUTES");
    const double minutes = text ? std::atof(text) : 30.0;
    return minutes > 0.0 ? minutes : 30.0;
}

}  // namespace

int main(int argc, char** argv) {
    const double minutes = MinutesAsked(argc, argv);
    bench::StartedGame game;
    std::string error;
    if (!game.Open(&error, true)) {
        std::fprintf(stderr, "soak: %s\n", error.c_str());
        return 2;
    }
    // The story's links as recorded beside the tests, in the chain's order (their names number them), then the
    // side replays and the saves they start from.
    std::vector<replaytest::Replay> replays;
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(LUMIVANE_SOURCE_DIR) + "/tests/game/replay")) {
        const std::string file = entry.path().filename().string();
        if (file.rfind("story_", 0) == 0 && entry.path().extension() == ".replay") names.push_back(entry.path().stem());
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        replaytest::Replay replay;
        if (!bench::ReadRecordedReplay(name, &replay, &error) || replay.length <= 0) {
            std::fprintf(stderr, "soak: %s: %s\n", name.c_str(), error.empty() ? "never recorded" : error.c_str());
            return 2;
        }
        replays.push_back(replay);
    }
    for (const char* name : replaytest::kSideReplays) {
        replaytest::Replay replay;
        if (!bench::ReadRecordedReplay(name, &replay, &error) || replay.length <= 0) {
            std::fprintf(stderr, "soak: %s: %s\n", name, error.empty() ? "never recorded" : error.c_str());
            return 2;
        }
        // Each save laid out on a title entered afresh, which resets what the save before laid out.
        kovolib::SceneManager::Instance().SetNextScene(palvo::kSceneTitle);
        for (int32_t i = 0; i < 3; ++i) game.Step();
        if (!replaytest::WriteSideSave(name, replaytest::MakeSideScript(name).save)) {
            std::fprintf(stderr, "soak: %s: its save was not written\n", name);
            return 2;
        }
        replays.push_back(replay);
        names.push_back(name);
    }
    replaytest::GameReplayer player = game.Replayer();
    const auto start = std::chrono::steady_clock::now();
    const auto elapsedMinutes = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 60.0;
    };
    std::printf("soak: %.1f minutes of the story and the side replays back to back; resident %.1f MB at the start\n", minutes,
                bench::ResidentMb());
    std::vector<std::vector<uint64_t>> firstPass;
    int32_t passes = 0, faults = 0, nextMinute = 1;
    long frames = 0;
    double baseline = 0.0, last = 0.0, worstGrowth = 0.0, rawBaseline = 0.0, rawLast = 0.0;
    std::map<std::string, long> firstMappings;
    while (passes == 0 || elapsedMinutes() < minutes) {
        for (size_t i = 0; i < replays.size(); ++i) {
            const replaytest::GameRun run = player.Play(replays[i]);
            frames += run.frames;
            if (!run.done || run.end != replays[i].end) {
                std::printf("soak: pass %d: %s did not reach its recorded end%s%s\n", passes + 1, names[i].c_str(),
                            run.fault.empty() ? "" : ": ", run.fault.c_str());
                ++faults;
            }
            // The save a story link made is where the next one starts.
            if (!replays[i].keep.empty() && !replaytest::GameReplayer::KeepSave(replays[i].keep)) {
                std::printf("soak: pass %d: %s made no save\n", passes + 1, names[i].c_str());
                ++faults;
            }
            if (passes == 0) {
                // Where the memory goes: each replay's end in the first pass, and the peak so far.
                std::printf("soak: pass 1: %s: %d frames; resident %.1f MB, peak %.1f MB\n", names[i].c_str(),
                            run.frames, bench::ResidentMb(), bench::PeakResidentMb());
                firstPass.push_back(run.frameHashes);
            } else {
                const std::vector<uint64_t>& first = firstPass[i];
                for (size_t f = 0; f < run.frameHashes.size() && f < first.size(); ++f)
                    if (run.frameHashes[f] != first[f]) {
                        std::printf("soak: pass %d: %s parts from the first pass at frame %zu\n", passes + 1,
                                    names[i].c_str(), f);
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
        // The resident memory as the game leaves it, then with what malloc keeps free given back: a leak raises
        // both; the allocator keeping freed memory for later (the heap's top held up by a live block) only the
        // first. The growth is checked on the second.
        const double raw = bench::ResidentMb();
        malloc_trim(0);
        last = bench::ResidentMb();
        std::printf("soak: pass %d: resident %.1f MB, %.1f MB with malloc's free memory given back; malloc in use "
                    "%.1f MB\n", passes, raw, last, bench::HeapInUseMb());
        rawLast = raw;
        if (passes == 1) {
            baseline = last;
            rawBaseline = raw;
            firstMappings = bench::ResidentByMapping();
        }
        worstGrowth = std::max(worstGrowth, last - baseline);
    }
    const double growth = last - baseline;
    // Where the growth went: the mappings that grew most since the first pass.
    std::vector<std::pair<long, std::string>> grown;
    for (const auto& [mapping, kb] : bench::ResidentByMapping()) {
        const auto before = firstMappings.find(mapping);
        const long delta = kb - (before == firstMappings.end() ? 0 : before->second);
        if (delta >= 512) grown.push_back({delta, mapping});
    }
    std::sort(grown.rbegin(), grown.rend());
    for (size_t i = 0; i < grown.size() && i < 5; ++i)
        std::printf("soak: grew %.1f MB since the first pass: %s\n", static_cast<double>(grown[i].first) / 1024.0,
                    grown[i].second.c_str());
    std::printf("soak: %d passes, %ld frames in %.1f minutes; resident %.1f MB after the first pass, %.1f MB after "
                "the last (growth %.2f MB, the most %.2f MB; limit %.1f MB); as the game leaves it %.1f MB and %.1f MB "
                "(growth %.2f MB); peak %.1f MB; %d faults\n",
                passes, frames, elapsedMinutes(), baseline, last, growth, worstGrowth, kGrowthLimitMb, rawBaseline,
                rawLast, rawLast - rawBaseline, bench::PeakResidentMb(), faults);
    return growth < kGrowthLimitMb && faults == 0 ? 0 : 1;
}
