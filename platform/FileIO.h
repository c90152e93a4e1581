#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Reads a whole file; nullopt when it cannot be opened or read.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path);

// Writes a file so that a crash or a full disk never loses the old one: the bytes go to a temporary file in
// the same folder, which is flushed, checked and only then renamed over the old file. False on any failure,
// in which case the old file is untouched and the temporary file is removed.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size);

inline bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes) {
    return WriteFileAtomic(path, bytes.data(), bytes.size());
}

}  // namespace platform
