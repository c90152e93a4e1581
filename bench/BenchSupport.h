#pragma once
// Shared by the benchmarks: the renderer started on the shared stage (an offscreen window: run with
// SDL_VIDEODRIVER=offscreen where there is no display) with an archive of the basic effect and the given files,
// the folder of the data tree the whole game starts in, and the pictures the image benchmarks decode.
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "tests/stage/Stage.h"
#include "tools/DataTree.h"

namespace bench {

using Files = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// The shared stage with the renderer started on an archive of the basic effect and the files ("data/bench.dat").
inline bool OpenRenderStage(stage::Stage& stage, const Files& files, std::string* error) {
    kovolib::ArchiveWriter writer;
    writer.Add(stage::kBasicEffectEntry, stage::BasicEffectFile());
    for (const auto& [name, bytes] : files) writer.Add(name, bytes);
    kovolib::ArchiveManager::Instance().ReleaseAll();
    if (!stage.Mount("data/bench.dat", 0, writer)) {
        *error = "archive not mounted";
        return false;
    }
    return stage.OpenDevice("bench", error) && stage.StartRenderer(error);
}

// What fn returns (a plain value) when run in a child process of its own, a fresh process as far as memory and
// the GL driver go; T() when the child could not be started or sent nothing back.
template <class T, class Fn>
T RunInChild(Fn fn) {
    T result{};
    int fds[2];
    if (pipe(fds) != 0) return result;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const T value = fn();
        const ssize_t written = write(fds[1], &value, sizeof value);
        _exit(written == sizeof value ? 0 : 1);
    }
    close(fds[1]);
    if (child > 0) {
        if (read(fds[0], &result, sizeof result) != sizeof result) result = T{};
        int status = 0;
        waitpid(child, &status, 0);
    }
    close(fds[0]);
    return result;
}

// A folder holding the data tree, the current folder while it lives. The tree is built in a child process, so
// that the data tool's memory never counts in what the game run here takes.
class GameFolder {
public:
    GameFolder() {
        char pattern[] = "/tmp/lumivane-bench-XXXXXX";
        if (!mkdtemp(pattern)) return;
        path_ = pattern;
        const std::string path = path_;
        const bool written = RunInChild<int>([&path] {
            datatool::DataTree tree;
            datatool::BuildAll(tree);
            std::string error;
            return tree.WriteTo(path, &error) ? 1 : 0;
        }) == 1;
        if (!written) {
            error_ = "the data tool did not write the tree in " + path_;
            return;
        }
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
        ok_ = true;
    }
    ~GameFolder() {
        if (!previous_.empty()) std::filesystem::current_path(previous_);
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    bool ok() const { return ok_; }
    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }

private:
    std::string path_, error_;
    std::filesystem::path previous_;
    bool ok_ = false;
};

// A side x side RGBA picture with smooth areas and busy ones, so no image format's compression has it too
// easy. Opaque, or with alpha varying across the smooth areas.
inline std::vector<uint8_t> BenchPicture(int side, uint32_t seed, bool opaque) {
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4);
    uint32_t noise = seed;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            noise = noise * 1664525u + 1013904223u;
            uint8_t* p = &rgba[(static_cast<size_t>(y) * side + x) * 4];
            const bool busy = ((x / 64) + (y / 64)) % 3 == 0;
            p[0] = static_cast<uint8_t>(busy ? noise >> 24 : x / 2);
            p[1] = static_cast<uint8_t>(busy ? noise >> 16 : y / 2);
            p[2] = static_cast<uint8_t>((x + y) / 4);
            p[3] = static_cast<uint8_t>(opaque || busy ? 255 : 128 + x / 4);
        }
    return rgba;
}

// A side x side 8-bit picture of palette indexes in stripes and blocks.
inline std::vector<uint8_t> BenchIndexPicture(int side) {
    std::vector<uint8_t> indices(static_cast<size_t>(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            indices[static_cast<size_t>(y) * side + x] = static_cast<uint8_t>((x / 16) ^ (y / 8));
    return indices;
}

// 256 RGB palette entries.
inline std::vector<uint8_t> BenchPalette() {
    std::vector<uint8_t> rgb;
    for (int k = 0; k < 256; ++k) rgb.insert(rgb.end(), {uint8_t(k), uint8_t(255 - k), uint8_t(k * 7)});
    return rgb;
}

}  // namespace bench
