#pragma once
// The data tool's whole tree for the tests. Building it takes seconds (far longer under the sanitizers), and ctest
// runs every test in a process of its own, so the build writes it once with the data tool into the folder named by
// LUMIVANE_GENERATED_TREE and each test reads that folder. Without the variable (a test program run by hand) the
// tree is built in the process, once.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/ArchiveFile.h"
#include "platform/FileIO.h"
#include "tests/support/TestSupport.h"
#include "tools/DataTree.h"

namespace testsupport {

// The folder the build wrote the tree to, when the tests run under ctest.
inline std::optional<std::filesystem::path> GeneratedTreeCache() {
    const char* dir = std::getenv("LUMIVANE_GENERATED_TREE");
    if (!dir || !*dir || !std::filesystem::is_directory(std::string(dir) + "/data")) return std::nullopt;
    return std::filesystem::path(dir);
}

// Reads a folder the data tool wrote back into a tree: every .dat under data/ is an archive, everything else a
// loose file. False with the reason on a file that cannot be read or an archive that does not parse.
inline bool ReadTreeFolder(const std::filesystem::path& root, datatool::DataTree* tree, std::string* why) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string path = entry.path().lexically_relative(root).generic_string();
        std::optional<std::vector<uint8_t>> bytes = platform::ReadWholeFile(entry.path().string());
        if (!bytes) {
            *why = "cannot read " + path;
            return false;
        }
        const bool archive = path.rfind("data/", 0) == 0 && entry.path().extension() == ".dat";
        if (!archive) {
            tree->AddFile(path, std::move(*bytes));
            continue;
        }
        std::vector<kovolib::ArchiveRecord> records;
        if (!kovolib::ParseArchive(bytes->data(), bytes->size(), &records, why)) {
            *why = path + ": " + *why;
            return false;
        }
        kovolib::ArchiveWriter& writer = tree->Archive(path);
        for (const kovolib::ArchiveRecord& r : records)
            writer.Add(r.name, std::vector<uint8_t>(bytes->begin() + r.offset, bytes->begin() + r.offset + r.size));
    }
    return true;
}

// The tree, read from the build's folder or built here, once per process.
inline const datatool::DataTree& GeneratedTree() {
    static const datatool::DataTree tree = [] {
        datatool::DataTree t;
        if (const auto cache = GeneratedTreeCache()) {
            std::string why;
            if (ReadTreeFolder(*cache, &t, &why)) return t;
            ADD_FAILURE() << "the generated tree in " << cache->string() << " does not read back: " << why;
            t = datatool::DataTree();
        }
        datatool::BuildAll(t);
        return t;
    }();
    return tree;
}

// The generated event archive's entries whose names end in `suffix`, by path ("data/event/..." -> bytes).
inline std::map<std::string, std::string> EventEntries(const std::string& suffix) {
    std::map<std::string, std::string> out;
    const std::vector<uint8_t> bytes = GeneratedTree().archives().at("data/event.dat").Build();
    std::vector<kovolib::ArchiveRecord> records;
    std::string error;
    EXPECT_TRUE(kovolib::ParseArchive(bytes.data(), bytes.size(), &records, &error)) << error;
    for (const auto& r : records) {
        const std::string& name = r.name;
        if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            out["data/" + name] = std::string(bytes.begin() + r.offset, bytes.begin() + r.offset + r.size);
    }
    return out;
}

// A folder holding data/, stream_data/ and the route file as the data tool writes them. Under ctest its files are
// links to the build's copy, so a test that removes or replaces one changes only its own process's folder.
inline const std::string& GeneratedTreeFolder() {
    static TempDir dir;
    static const bool written = [] {
        if (const auto cache = GeneratedTreeCache()) {
            // Hard links need one file system; across two, links by name do as well.
            std::error_code ec;
            for (const auto how : {std::filesystem::copy_options::create_hard_links,
                                   std::filesystem::copy_options::create_symlinks}) {
                for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
                    std::filesystem::remove_all(entry.path(), ec);
                ec.clear();
                std::filesystem::copy(std::filesystem::absolute(*cache), dir.path(),
                                      std::filesystem::copy_options::recursive | how, ec);
                if (!ec) return true;
            }
            ADD_FAILURE() << "cannot link the generated tree from " << cache->string() << ": " << ec.message();
        }
        std::string error;
        const bool ok = GeneratedTree().WriteTo(dir.path(), &error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }();
    (void)written;
    return dir.path();
}

}  // namespace testsupport
