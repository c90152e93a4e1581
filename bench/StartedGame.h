#pragma once
// The whole game started on the data tool's tree in a folder of its own (run with SDL_VIDEODRIVER=offscreen where
// there is no display), on a manual clock and a fake keyboard, for the replays' benchmarks and the soak program;
// and the process's resident memory.
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "game/PalvoGame.h"
#include "game/SystemConfig.h"
#include "game/SystemHub.h"
#include "platform/Clock.h"
#include "platform/FileIO.h"
#include "platform/Input.h"
#include "platform/Paths.h"
#include "platform/Window.h"
#include "tests/game/replay/BattleReplayer.h"
#include "tests/game/replay/GameReplayer.h"
#include "tests/game/replay/Replay.h"
#include "tests/game/replay/SideReplays.h"

namespace bench {

class StartedGame {
public:
    // With lowSpec the game starts with the low-spec option as the replay tests start it (no bloom, no
    // multisampling), which recorded replays need to play as they were recorded.
    bool Open(std::string* error, bool lowSpec = false) {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("LP_NUM_THREADS", "8", 0);
        if (!folder_.ok()) {
            *error = "no data tree: " + folder_.error();
            return false;
        }
        if (lowSpec) {
            palvo::SettingsOptions options;
            options.lowSpec = 1;
            int32_t codes[palvo::kAssignableKeys];
            for (int i = 0; i < palvo::kAssignableKeys; ++i) codes[i] = palvo::SystemConfig::kDefaultPadTable[i].code;
            if (!platform::WriteFileAtomic(folder_.path() + "/" + palvo::kSettingsFileName,
                                           palvo::WriteSettingsFile(codes, options))) {
                *error = "the settings file was not written";
                return false;
            }
        }
        platform::SetRuntimeDirOverride(folder_.path());
        // The side replays' kept saves beside the game's folder, not in a chain folder other runs use.
        setenv("LUMIVANE_REPLAY_CHAIN", (folder_.path() + "/replay_chain").c_str(), 1);
        platform::SetInputBackend(&input_);
        platform::SetClockSource(&clock_);
        if (!platform::AcquireVideo(error)) return false;
        video_ = true;
        palvo::SystemHub::Instance().Reset();
        palvo::SystemConfig::Instance().Reset();
        game_ = new palvo::PalvoGame();
        if (!game_->Initialize()) {
            *error = "the game did not start";
            return false;
        }
        return true;
    }
    ~StartedGame() {
        if (game_) {
            game_->Finalize();
            delete game_;
        }
        if (video_) platform::ReleaseVideo();
        platform::SetClockSource(nullptr);
        platform::SetInputBackend(nullptr);
        platform::SetRuntimeDirOverride("");
    }

    replaytest::GameReplayer Replayer() { return replaytest::GameReplayer(*game_, input_, clock_); }
    replaytest::BattleReplayer Battle() { return replaytest::BattleReplayer(*game_, input_, clock_); }
    // One frame of the game with that held.
    bool Step(const replaytest::HeldInput& held = {}) {
        return Battle().Step(held);
    }
    palvo::PalvoGame& game() { return *game_; }
    const std::string& folder() const { return folder_.path(); }

private:
    GameFolder folder_;
    platform::FakeInputBackend input_;
    platform::ManualClock clock_{1000};
    palvo::PalvoGame* game_ = nullptr;
    bool video_ = false;
};

// The replay of that name as recorded beside the tests; false with the fault when it cannot be read.
inline bool ReadRecordedReplay(const std::string& name, replaytest::Replay* replay, std::string* error) {
    const std::string path = std::string(LUMIVANE_SOURCE_DIR) + "/tests/game/replay/" + name + ".replay";
    const std::optional<std::vector<uint8_t>> bytes = platform::ReadWholeFile(path);
    if (!bytes) {
        *error = "cannot read " + path;
        return false;
    }
    return replaytest::ParseReplay(std::string(bytes->begin(), bytes->end()), replay, error);
}

// The resident memory now, in megabytes (0 when /proc cannot tell).
inline double ResidentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The bytes malloc has handed out and not had back, in megabytes (what a leak would raise, where the resident
// memory also counts what the allocator keeps for later).
inline double HeapInUseMb() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// The resident kilobytes of each of the process's mappings, by its start address and what is mapped (the heap
// keeps its start as it grows).
inline std::map<std::string, long> ResidentByMapping() {
    std::map<std::string, long> rss;
    std::FILE* f = std::fopen("/proc/self/smaps", "r");
    if (!f) return rss;
    char line[512];
    std::string mapping;
    long value = 0;
    unsigned long start = 0, end = 0;
    char perms[8] = {};
    while (std::fgets(line, sizeof line, f)) {
        if (std::sscanf(line, "%lx-%lx %7s", &start, &end, perms) == 3) {
            const char* name = std::strchr(line, '/');
            if (!name) name = std::strchr(line, '[');
            char key[32];
            std::snprintf(key, sizeof key, "%lx ", start);
            mapping = key + std::string(name ? name : "(anonymous)");
            mapping.erase(mapping.find_last_not_of("\n") + 1);
        } else if (std::sscanf(line, "Rss: %ld kB", &value) == 1) {
            rss[mapping] = value;
        }
    }
    std::fclose(f);
    return rss;
}

// The most resident memory the process has had, in megabytes.
inline double PeakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace bench
