/*
 * Checks that archives mounted in numbered slots can be looked up by path, and that malformed ones
 * are refused without leaving entries or heap blocks behind. The tests build archive bytes with
 * ArchiveWriter, or field by field with Raw when the table itself has to be odd, then mount them
 * from memory or from a temporary file. They share the one ArchiveManager instance, so the fixture
 * unmounts everything before and after each test. After the last unmount the archive heap must
 * hold no used block, which exposes a leak.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/base/MemoryManager.h"
#include "engine/base/SystemLog.h"
#include "platform/ByteIO.h"
#include "tests/support/TestSupport.h"

using kovolib::ArchiveManager;
using kovolib::ArchiveWriter;

namespace {

class ArchiveManagerTest : public ::testing::Test {
protected:
    void SetUp() override { archives.ReleaseAll(); }
    void TearDown() override {
        // The release has to come before the count, because archives a test leaves mounted still
        // own heap blocks.
        archives.ReleaseAll();
        EXPECT_EQ(kovolib::ArchiveHeap().GetStats().usedBlocks, 0u) << "an archive block was not freed";
    }
    bool Mount(const std::string& path, int slot, const std::vector<uint8_t>& bytes) {
        return archives.LoadFromMemory(path, slot, bytes.data(), bytes.size());
    }
    // Turns a lookup into a string that can be compared. A missing file gives "<missing>" and not
    // an empty string, so it cannot be confused with an entry of zero bytes.
    std::string Get(const std::string& path) {
        int32_t size = -1;
        const uint8_t* p = archives.GetFile(path, &size);
        if (!p) return "<missing>";
        return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(size));
    }
    ArchiveManager& archives = ArchiveManager::Instance();
};

// The names carry no "data/": the manager puts the folder of the archive's own path in front of
// them.
std::vector<uint8_t> TwoEntries() {
    ArchiveWriter w;
    w.Add("game/a.bmp", std::string("AAAA"));
    w.Add("b.txt", std::string("bee"));
    return w.Build();
}

TEST_F(ArchiveManagerTest, LookupsUseTheArchiveFolderAndExactBytes) {
    ASSERT_TRUE(Mount("data/system.dat", 0, TwoEntries()));
    EXPECT_EQ(Get("data/game/a.bmp"), "AAAA");
    EXPECT_EQ(Get("data/b.txt"), "bee");
    // Neither case nor separators are converted, and the folder is part of the key, so these three
    // near misses fail.
    EXPECT_EQ(Get("data/game/A.bmp"), "<missing>");
    EXPECT_EQ(Get("data\\game/a.bmp"), "<missing>");
    EXPECT_EQ(Get("game/a.bmp"), "<missing>");

    // A marker value: a failed lookup must leave the caller's size as it was.
    int32_t size = 1234;
    EXPECT_EQ(archives.GetFile("data/none", &size), nullptr);
    EXPECT_EQ(size, 1234);

    ASSERT_TRUE(Mount("bare.dat", 3, TwoEntries()));  // no folder: bare names
    EXPECT_EQ(Get("b.txt"), "bee");
}

TEST_F(ArchiveManagerTest, SlotsAndDuplicates) {
    ArchiveWriter other;
    other.Add("b.txt", std::string("second"));
    other.Add("c.txt", std::string("sea"));
    ASSERT_TRUE(Mount("data/x.dat", 10, TwoEntries()));
    EXPECT_FALSE(Mount("data/y.dat", 10, other.Build()));  // busy slot keeps its archive
    EXPECT_EQ(archives.lastError(), ArchiveManager::LoadError::SlotBusy);
    EXPECT_EQ(Get("data/b.txt"), "bee");

    // A name that is already indexed does not fail the mount; the archive's other entries, such as
    // c.txt, still become available.
    ASSERT_TRUE(Mount("data/y.dat", 11, other.Build()));
    EXPECT_EQ(Get("data/b.txt"), "bee");  // first indexed keeps the key
    archives.Unload(10);
    EXPECT_EQ(Get("data/b.txt"), "<missing>");  // the later duplicate was never indexed
    EXPECT_EQ(Get("data/c.txt"), "sea");
    archives.Unload(10);  // empty slot: nothing happens
    EXPECT_TRUE(archives.IsLoaded(11));
    // Neither number has an archive in it, so it is the slot number itself that is refused.
    EXPECT_FALSE(Mount("data/z.dat", 16, other.Build()));
    EXPECT_FALSE(Mount("data/z.dat", -1, other.Build()));
}

// Builds raw archive bytes: table end, then records as given.
struct Raw {
    platform::ByteWriter w;
    explicit Raw(uint32_t tableEnd) { w.U32(tableEnd); }
    // nameLen is stored as given and need not match the field, so a test can claim a longer name
    // than it writes. Returning the object lets records be chained.
    Raw& Record(const std::string& field, uint32_t nameLen, uint32_t size, uint32_t offset) {
        w.U32(nameLen);
        w.Bytes(field.data(), field.size());
        w.U32(size);
        w.U32(offset);
        return *this;
    }
    std::vector<uint8_t> bytes() { return w.bytes(); }
};

TEST_F(ArchiveManagerTest, TableEndRules) {
    // Two records of 12 + 6 bytes each from offset 4, data "xy" at 40.
    auto make = [](uint32_t tableEnd) {
        Raw r(tableEnd);
        // The explicit length 6 keeps the closing NUL in the string; without it the constructor
        // would stop at "a.txt".
        r.Record(std::string("a.txt\0", 6), 6, 1, 40).Record(std::string("b.txt\0", 6), 6, 1, 41);
        auto b = r.bytes();
        b.push_back('x');
        b.push_back('y');
        return b;
    };
    // The first record is read whatever the table end says, even 0. Another follows while the
    // position lies below the table end: the first record ends at 4 + 18 = 22, so 22 stops there
    // and 23 reads the second.
    struct Case {
        uint32_t tableEnd;
        bool second;
    } cases[] = {{0, false}, {4, false}, {22, false}, {23, true}, {40, true}};
    for (const Case& c : cases) {
        // Frees slot 0 for the next case, which would otherwise be refused as busy.
        archives.ReleaseAll();
        ASSERT_TRUE(Mount("data/t.dat", 0, make(c.tableEnd))) << c.tableEnd;
        EXPECT_EQ(Get("data/a.txt"), "x") << c.tableEnd;
        EXPECT_EQ(Get("data/b.txt"), c.second ? "y" : "<missing>") << c.tableEnd;
    }
}

TEST_F(ArchiveManagerTest, MalformedArchivesAreRefusedWhole) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // A table end of 4 still calls for a first record, so four bytes alone count as cut off. One
    // record with a two-byte name makes an 18-byte file, so 10 bytes at offset 16 would run to 26.
    // In the wrap case 0xFFFFFFFF + 2 is 1 in 32 bits, so a 32-bit sum would seem to fit.
    std::vector<Case> cases;
    cases.push_back({"shorter than the table end field", {1, 0, 0}});
    cases.push_back({"table end past the file", Raw(1000).Record(std::string("a\0", 2), 2, 0, 0).bytes()});
    cases.push_back({"record cut off", Raw(4).bytes()});
    cases.push_back({"name runs past the file", Raw(4).Record(std::string("abc\0", 4), 0x7FFFFFF0u, 0, 0).bytes()});
    cases.push_back({"name without NUL", Raw(4).Record("abcd", 4, 0, 0).bytes()});
    cases.push_back({"data past the file", Raw(4).Record(std::string("a\0", 2), 2, 10, 16).bytes()});
    cases.push_back({"offset + size wraps", Raw(4).Record(std::string("a\0", 2), 2, 0xFFFFFFFFu, 2).bytes()});
    for (const Case& c : cases) {
        // Drops the lines of earlier cases, so a refusal found below belongs to this one.
        kovolib::SystemLog::Release();
        EXPECT_FALSE(Mount("data/bad.dat", 2, c.bytes)) << c.what;
        EXPECT_FALSE(archives.IsLoaded(2)) << c.what;
        EXPECT_EQ(archives.EntryCount(), 0u) << c.what;
        const std::string log = kovolib::SystemLog::Instance().Text();
        if (c.bytes.size() >= 4) {
            EXPECT_NE(log.find("data/bad.dat refused"), std::string::npos) << c.what << "\n" << log;
        }
    }
    EXPECT_EQ(kovolib::ArchiveHeap().GetStats().usedBlocks, 0u);
}

TEST_F(ArchiveManagerTest, LoadsFromFilesAndRefusesEmptyOrMissingOnes) {
    testsupport::TempDir dir;
    const auto bytes = TwoEntries();
    FILE* f = std::fopen(dir.File("one.dat").c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    std::fclose(std::fopen(dir.File("empty.dat").c_str(), "wb"));

    EXPECT_TRUE(archives.Load(dir.File("one.dat"), 5));
    EXPECT_EQ(Get(dir.path() + "/b.txt"), "bee");
    EXPECT_FALSE(archives.Load(dir.File("empty.dat"), 6));
    EXPECT_EQ(archives.lastError(), ArchiveManager::LoadError::EmptyFile);
    EXPECT_FALSE(archives.Load(dir.File("missing.dat"), 7));
    EXPECT_EQ(archives.lastError(), ArchiveManager::LoadError::CannotOpen);
    // Slot 5 still holds the first load, so even the same file is refused.
    EXPECT_FALSE(archives.Load(dir.File("one.dat"), 5));
    EXPECT_EQ(archives.lastError(), ArchiveManager::LoadError::SlotBusy);
}

TEST_F(ArchiveManagerTest, AFileArchiveReadsTheSameAfterItsPagesAreGivenBackAndLeavesItsBlockWritable) {
    testsupport::TempDir dir;
    // Entries over several pages, each page with its own bytes.
    std::string big(5 * 4096 + 123, '\0');
    // The page number shifts the letters, so pages start differently: byte 0 is 'a', byte 4096 is
    // 'a' + 4097 % 26 = 'p'. A page that came back from the wrong place would show.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + (i / 4096 + i) % 26);
    ArchiveWriter w;
    w.Add("big.bin", big);
    w.Add("small.txt", std::string("bee"));
    const std::vector<uint8_t> bytes = w.Build();
    FILE* f = std::fopen(dir.File("big.dat").c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);

    ASSERT_TRUE(archives.Load(dir.File("big.dat"), 10));
    EXPECT_EQ(Get(dir.path() + "/big.bin"), big);
    archives.DropReadPages();
    EXPECT_EQ(Get(dir.path() + "/big.bin"), big);
    EXPECT_EQ(Get(dir.path() + "/small.txt"), "bee");
    // The heap hands the same place out again, to an archive copied in.
    archives.Unload(10);
    // Mounting from memory writes the bytes into the heap, so this needs Unload to have left the
    // block writable.
    ASSERT_TRUE(Mount("data/copy.dat", 10, bytes));
    EXPECT_EQ(Get("data/big.bin"), big);
}

}  // namespace
