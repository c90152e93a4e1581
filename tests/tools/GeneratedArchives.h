#pragma once
// A fixture whose suite builds the whole data tree once and mounts its system, game and character archives, so
// the tests read the pictures through the game's own image loader.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/assets/ArchiveManager.h"
#include "tests/support/GeneratedTree.h"
#include "tools/DataTree.h"

namespace toolstest {

class GeneratedArchives : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto& archives = kovolib::ArchiveManager::Instance();
        archives.ReleaseAll();
        int slot = 0;
        for (const char* path : {"data/system.dat", "data/game.dat", "data/character.dat"}) {
            bytes().push_back(tree().archives().at(path).Build());
            ASSERT_TRUE(archives.LoadFromMemory(path, slot++, bytes().back().data(), bytes().back().size())) << path;
        }
    }
    static void TearDownTestSuite() {
        kovolib::ArchiveManager::Instance().ReleaseAll();
        bytes().clear();
    }
    static const datatool::DataTree& tree() { return testsupport::GeneratedTree(); }
    static std::vector<std::vector<uint8_t>>& bytes() {
        static std::vector<std::vector<uint8_t>> b;
        return b;
    }
};

}  // namespace toolstest
