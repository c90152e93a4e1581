/*
 * Collects content builders and runs them over a DataTree, then writes the result to disk. Each
 * ContentRegistrar adds its builder to one shared list as it is constructed, and BuildAll works
 * through a sorted copy. WriteTo writes the archives first and then the loose files, and stops at
 * the first failure, leaving what was already written.
 */
#include "tools/DataTree.h"

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "platform/FileIO.h"

namespace datatool {
namespace {

struct Registered {
    int rank;
    std::string name;
    ContentBuilder builder;
};

// A static inside a function is constructed on first use, so registrars in other source files can
// run during start-up in whatever order.
std::vector<Registered>& Registry() {
    static std::vector<Registered> registry;
    return registry;
}

bool WriteOne(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // The error code is tested, not the return value, which is also false when the folder already
    // exists.
    if (ec || !platform::WriteFileAtomic(path.string(), bytes)) {
        if (error) *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace

kovolib::ArchiveWriter& DataTree::Archive(const std::string& path) { return archives_[path]; }

void DataTree::AddFile(const std::string& path, std::vector<uint8_t> bytes) { files_[path] = std::move(bytes); }

bool DataTree::WriteTo(const std::string& outDir, std::string* error) const {
    const std::filesystem::path root(outDir);
    for (const auto& [path, archive] : archives_) {
        if (archive.count() == 0) continue;  // an archive needs at least one entry to be readable
        if (!WriteOne(root / path, archive.Build(), error)) return false;
    }
    for (const auto& [path, bytes] : files_)
        if (!WriteOne(root / path, bytes, error)) return false;
    return true;
}

ContentRegistrar::ContentRegistrar(int rank, const char* name, ContentBuilder builder) {
    Registry().push_back({rank, name, builder});
}

void BuildAll(DataTree& tree) {
    std::vector<Registered> order = Registry();
    std::sort(order.begin(), order.end(),
              [](const Registered& a, const Registered& b) { return std::tie(a.rank, a.name) < std::tie(b.rank, b.name); });
    for (const Registered& r : order) r.builder(tree);
}

}  // namespace datatool
