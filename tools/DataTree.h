#pragma once
// The game folder's data tree as the data tool builds it: archives by path, each filled through the
// archive writer, and loose files (the music folder). Written out deterministically.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/ArchiveFile.h"

namespace datatool {

class DataTree {
public:
    // The archive at a path relative to the game folder ("data/system.dat"), created empty on first use.
    kovolib::ArchiveWriter& Archive(const std::string& path);
    // A loose file relative to the game folder ("stream_data/stream.dat").
    void AddFile(const std::string& path, std::vector<uint8_t> bytes);

    const std::map<std::string, kovolib::ArchiveWriter>& archives() const { return archives_; }
    const std::map<std::string, std::vector<uint8_t>>& files() const { return files_; }

    // Writes everything under outDir, creating folders. False with a reason on the first failure.
    bool WriteTo(const std::string& outDir, std::string* error) const;

private:
    std::map<std::string, kovolib::ArchiveWriter> archives_;
    std::map<std::string, std::vector<uint8_t>> files_;
};

// A content builder adds one family of content (images, sounds, scripts ...) to the tree. Builders
// register themselves with a rank; they run in rank order, then by name.
using ContentBuilder = void (*)(DataTree&);

struct ContentRegistrar {
    ContentRegistrar(int rank, const char* name, ContentBuilder builder);
};

// Runs every registered builder.
void BuildAll(DataTree& tree);

}  // namespace datatool
