/*
 * Runs the data tool's whole build into in-memory trees and checks what comes out. One tree is
 * written to a temporary folder and mounted through the game's own archive manager, two separate
 * builds are written and compared byte for byte, and a fresh build is compared with the cached
 * tree read back from disk. The archive manager is shared by the whole process, so the test that
 * mounts archives releases them before and after.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/ArchiveManager.h"
#include "platform/FileIO.h"
#include "tests/support/GeneratedTree.h"
#include "tests/support/TestSupport.h"
#include "tools/DataTree.h"

TEST(DataTool, WritesTheStartUpArchivesThatTheArchiveManagerReads) {
    testsupport::TempDir dir;
    datatool::DataTree tree;
    datatool::BuildAll(tree);
    std::string error;
    ASSERT_TRUE(tree.WriteTo(dir.path(), &error)) << error;

    // The paths below are relative, so the working directory must be the written tree for both the
    // loads and the exists checks.
    testsupport::ScopedChdir cd(dir.path());
    auto& archives = kovolib::ArchiveManager::Instance();
    archives.ReleaseAll();
    const char* names[] = {"system", "shader", "game", "character", "event", "stream_data"};
    for (int slot = 0; slot < 6; ++slot) {
        const std::string path = std::string("data/") + names[slot] + ".dat";
        ASSERT_TRUE(archives.Load(path, slot)) << path;
        int32_t size = 0;
        EXPECT_NE(archives.GetFile(std::string("data/") + names[slot] + "/version.txt", &size), nullptr);
    }
    // Every archive entry the tree holds is found under its full key.
    for (const auto& [path, archive] : tree.archives()) {
        if (archive.count() == 0) continue;
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
    }
    archives.ReleaseAll();
}

TEST(DataTool, OutputIsDeterministic) {
    testsupport::TempDir a, b;
    datatool::DataTree ta, tb;
    datatool::BuildAll(ta);
    datatool::BuildAll(tb);
    std::string error;
    ASSERT_TRUE(ta.WriteTo(a.path(), &error));
    ASSERT_TRUE(tb.WriteTo(b.path(), &error));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(a.path())) {
        if (!entry.is_regular_file()) continue;
        // The path below a's root names the counterpart under b: a/data/game.dat is compared with
        // b/data/game.dat.
        const auto rel = std::filesystem::relative(entry.path(), a.path());
        EXPECT_EQ(platform::ReadWholeFile(entry.path().string()),
                  platform::ReadWholeFile((std::filesystem::path(b.path()) / rel).string()))
            << rel;
    }
}

// The tests read the tree the build wrote once; read back, it is the tree the tool builds, archive by archive and
// entry by entry, loose files included.
TEST(DataTool, TheTreeWrittenForTheTestsReadsBackAsTheToolBuildsIt) {
    const auto cache = testsupport::GeneratedTreeCache();
    if (!cache) GTEST_SKIP() << "LUMIVANE_GENERATED_TREE is not set";
    datatool::DataTree built, read;
    datatool::BuildAll(built);
    std::string why;
    ASSERT_TRUE(testsupport::ReadTreeFolder(*cache, &read, &why)) << why;
    size_t archives = 0;
    for (const auto& [path, archive] : built.archives()) {
        if (archive.count() == 0) continue;
        ++archives;
        const auto it = read.archives().find(path);
        ASSERT_NE(it, read.archives().end()) << path;
        EXPECT_EQ(it->second.count(), archive.count()) << path;
        // Compared inside EXPECT_TRUE so that a mismatch does not print whole archives.
        EXPECT_TRUE(it->second.Build() == archive.Build()) << path;
    }
    size_t readArchives = 0;
    // The loop above looks up only what was built; equal counts of non-empty archives also rule
    // out extra ones in the cache.
    for (const auto& entry : read.archives()) readArchives += entry.second.count() > 0;
    EXPECT_EQ(readArchives, archives);
    EXPECT_EQ(read.files(), built.files());
}
