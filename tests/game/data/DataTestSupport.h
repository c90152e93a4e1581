#pragma once
// Fixtures of the game-record tests: data files mounted as archives in memory (built with the formats' own
// writers), the data tool's whole tree mounted the same way, and every record singleton reset around a test.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/assets/ArchiveManager.h"
#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "game/data/CharaFileTable.h"
#include "game/data/GameFlags.h"
#include "game/data/Inventory.h"
#include "game/data/ItemDatabase.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "tests/support/GeneratedTree.h"
#include "tools/DataTree.h"
#include "engine/assets/ArchiveFile.h"
#include "tools/content/CharacterTable.h"

namespace datatest {

using Bytes = std::vector<uint8_t>;

inline Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The places' archives share one slot, the field's (10), merged into one archive under "data/field/": sixteen
// slots hold every archive of the tree only so.
constexpr int kPlaceArchiveSlot = 10;
inline bool IsPlaceArchive(const std::string& path) { return path.rfind("data/field/", 0) == 0; }
inline kovolib::ArchiveWriter MergedPlaceArchives(const datatool::DataTree& tree) {
    kovolib::ArchiveWriter merged;
    for (const auto& [path, writer] : tree.archives()) {
        if (writer.count() == 0 || !IsPlaceArchive(path)) continue;
        const Bytes bytes = writer.Build();
        std::vector<kovolib::ArchiveRecord> records;
        std::string why;
        EXPECT_TRUE(kovolib::ParseArchive(bytes.data(), bytes.size(), &records, &why)) << path << why;
        for (const kovolib::ArchiveRecord& r : records)
            merged.Add(r.name, Bytes(bytes.begin() + r.offset, bytes.begin() + r.offset + r.size));
    }
    return merged;
}

// Loads every archive of a tree from memory into slots 0, 1, ... (the archives the data tests read), the
// places' archives together in slot 10.
inline void MountTree(const datatool::DataTree& tree) {
    kovolib::ArchiveManager& archives = kovolib::ArchiveManager::Instance();
    archives.ReleaseAll();
    int slot = 0;
    for (const auto& [path, writer] : tree.archives()) {
        if (writer.count() == 0 || IsPlaceArchive(path)) continue;
        if (slot == kPlaceArchiveSlot) ++slot;
        const Bytes bytes = writer.Build();
        ASSERT_TRUE(archives.LoadFromMemory(path, slot++, bytes.data(), bytes.size())) << path;
    }
    const kovolib::ArchiveWriter places = MergedPlaceArchives(tree);
    if (places.count() > 0) {
        const Bytes bytes = places.Build();
        ASSERT_TRUE(archives.LoadFromMemory("data/field/places.dat", kPlaceArchiveSlot, bytes.data(), bytes.size()));
    }
}

// The data tool's tree, built once per test program.
inline const datatool::DataTree& GeneratedTree() { return testsupport::GeneratedTree(); }

// Every record singleton empty before and after the test, errors collected, the log fresh.
class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        kovolib::SystemLog::Release();
        Clean();
    }
    void TearDown() override {
        Clean();
        kovolib::ArchiveManager::Instance().ReleaseAll();
    }
    static void Clean() {
        palvo::PartyData::Instance().Release();
        palvo::Inventory::Instance().Release();
        palvo::CharaFileTable::Instance().Reset();
        palvo::GameFlags::Instance().Reset();
        palvo::PlayerState::Instance().Reset();
    }
    // Mounts the files ("data/<archive>/...") as archives in memory.
    void Mount(const std::map<std::string, Bytes>& files) {
        datatool::DataTree tree;
        for (const auto& [path, bytes] : files) datatool::AddDataFile(tree, path, bytes);
        MountTree(tree);
    }
    std::string Log() const { return kovolib::SystemLog::Instance().Text(); }

    kovolib::ErrorCapture errors_;
};

}  // namespace datatest
