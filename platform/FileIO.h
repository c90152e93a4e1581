#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Reads a whole file; nullopt when it cannot be opened or read.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path);

// Writes a file so that a crash or a full disk never loses the old one: the bytes go to a temporary file in
// the same folder, which is flushed, checked and only then renamed over the old file. False on any failure,
// in which case the old file is untouched and the temporary file is removed. Every file the game writes
// (settings, saves, thumbnails, screenshots, the log) goes through here.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size);

inline bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes) {
    return WriteFileAtomic(path, bytes.data(), bytes.size());
}

// The steps of WriteFileAtomic, for the test seam below. The bytes are written in pieces of at most
// kAtomicWritePiece bytes, so a write can be interrupted between two pieces.
enum class AtomicWriteStep { kWrite, kSync, kRename };
constexpr size_t kAtomicWritePiece = 65536;
// Test seam: called before every step (before each piece for kWrite, with the bytes written so far); false
// makes the step fail as its system call would. Null, the default, runs every step. Not for concurrent use.
using AtomicWriteHook = bool (*)(AtomicWriteStep step, size_t written);
void SetAtomicWriteHook(AtomicWriteHook hook);

// A regular file's size and modification time (seconds since 1970); nullopt for a path that is missing, is
// not a regular file or cannot be examined.
struct FileInfo {
    uint64_t size = 0;
    int64_t modified = 0;
};
std::optional<FileInfo> GetFileInfo(const std::string& path);

// Creates a folder; true when the folder exists afterwards (one that existed already included).
bool CreateFolder(const std::string& path);
// Removes a file; true when no file is left at the path (none there included).
bool RemoveFile(const std::string& path);
// The temporary files that a WriteFileAtomic killed before its rename left in a folder: each file named
// <target>.tmp<digits> whose <target> (a name without the folder) is accepted by isTarget, as the path of the
// leftover and the path of its target (both with the folder), in no particular order.
struct AtomicWriteLeftover {
    std::string path;
    std::string target;
};
std::vector<AtomicWriteLeftover> FindAtomicWriteLeftovers(const std::string& folder,
                                                          const std::function<bool(const std::string&)>& isTarget);

}  // namespace platform
