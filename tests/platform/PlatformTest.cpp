/*
 * Checks the platform helpers for text encoding, files, byte buffers, paths and time, mostly on
 * their edge cases: cut-off characters, failed writes, reads past the end and a wrapping clock.
 * The file tests work in temporary folders. The write hook, the runtime folder and the clock
 * source are set process-wide, so a test that replaces one puts it back before it ends.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

#include "platform/ByteIO.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"
#include "tests/support/TestSupport.h"

TEST(Cp932, ConvertsBothWaysAndSurvivesBadBytes) {
    const std::string& title = platform::Cp932("Orvane　～ Quellmire");
    EXPECT_EQ(title, "Orvane\x81\x40\x81\x60 Quellmire");
    // Compares addresses, not contents: the same text must give back the same stored string, which
    // is why a reference to it can be kept.
    EXPECT_EQ(&platform::Cp932("Orvane　～ Quellmire"), &title);  // cached
    EXPECT_EQ(platform::Cp932ToUtf8(title), "Orvane　～ Quellmire");
    EXPECT_EQ(platform::Cp932ToUtf8("ab\x83"), "ab?");  // a lone lead byte at the end
    EXPECT_EQ(platform::Cp932ToCodePoints("A\x82\xa0"), std::u32string(U"Aあ"));
    EXPECT_TRUE(platform::IsCp932LeadByte(0x82));
    EXPECT_FALSE(platform::IsCp932LeadByte('A'));
}

TEST(FileIO, AtomicWriteReplacesOnlyAfterACompleteWrite) {
    testsupport::TempDir dir;
    const std::string path = dir.File("settings.sys");
    ASSERT_TRUE(platform::WriteFileAtomic(path, std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(platform::ReadWholeFile(path), (std::vector<uint8_t>{1, 2, 3}));
    ASSERT_TRUE(platform::WriteFileAtomic(path, std::vector<uint8_t>{4}));
    EXPECT_EQ(platform::ReadWholeFile(path), (std::vector<uint8_t>{4}));
    EXPECT_FALSE(platform::ReadWholeFile(dir.File("missing")).has_value());

    // A folder that cannot be written: the old file stays.
    ::chmod(dir.path().c_str(), 0500);
    if (::access(dir.path().c_str(), W_OK) != 0) {  // root can write anyway; then skip this half
        // The old file itself is still writable, so overwriting it in place would succeed; the
        // write fails because it needs to make a new entry in the folder.
        EXPECT_FALSE(platform::WriteFileAtomic(path, std::vector<uint8_t>{9, 9}));
        EXPECT_EQ(platform::ReadWholeFile(path), (std::vector<uint8_t>{4}));
    }
    ::chmod(dir.path().c_str(), 0700);
}

TEST(FileIO, AtomicWriteGoesInPiecesAndAnyFailedStepKeepsTheOldFile) {
    testsupport::TempDir dir;
    const std::string path = dir.File("save.dat");
    ASSERT_TRUE(platform::WriteFileAtomic(path, std::vector<uint8_t>{1}));
    // Static, because the hook is a lambda without captures and can reach only statics. They
    // outlive the test, hence the clear before use.
    static std::vector<size_t> pieces;
    static platform::AtomicWriteStep failing;
    pieces.clear();
    failing = platform::AtomicWriteStep::kSync;
    platform::SetAtomicWriteHook([](platform::AtomicWriteStep step, size_t written) {
        if (step == platform::AtomicWriteStep::kWrite) pieces.push_back(written);
        // Returning false makes the current step fail; with kSync all the data has been written by
        // then.
        return step != failing;
    });
    const std::vector<uint8_t> big(150000, 7);
    EXPECT_FALSE(platform::WriteFileAtomic(path, big));
    // The hook runs before each piece with the bytes written so far: 150000 splits into 65536,
    // 65536 and 18928.
    EXPECT_EQ(pieces, (std::vector<size_t>{0, 65536, 131072}));
    failing = platform::AtomicWriteStep::kWrite;
    EXPECT_FALSE(platform::WriteFileAtomic(path, big));
    // Without this the hook would go on failing the write further down.
    platform::SetAtomicWriteHook(nullptr);
    EXPECT_EQ(platform::ReadWholeFile(path), (std::vector<uint8_t>{1}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file left";
    ASSERT_TRUE(platform::WriteFileAtomic(path, big));
    EXPECT_EQ(platform::GetFileInfo(path)->size, big.size());

    EXPECT_FALSE(platform::GetFileInfo(dir.path()).has_value()) << "a folder is no file";
    EXPECT_FALSE(platform::GetFileInfo(dir.File("missing")).has_value());
    EXPECT_TRUE(platform::CreateFolder(dir.File("sub")));
    // Creating a folder that exists and, below, removing a file that is gone both count as
    // success.
    EXPECT_TRUE(platform::CreateFolder(dir.File("sub")));
    EXPECT_FALSE(platform::CreateFolder(path)) << "a file stands there";
    EXPECT_TRUE(platform::RemoveFile(path));
    EXPECT_TRUE(platform::RemoveFile(path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ByteIO, ReaderFailsInsteadOfReadingPastTheEnd) {
    platform::ByteWriter w;
    w.U32(0x04030201);
    w.S16(-2);
    w.F32(1.5f);
    w.F64(-0.1);
    platform::ByteReader r(w.bytes().data(), w.size());
    EXPECT_EQ(r.U32(), 0x04030201u);
    EXPECT_EQ(r.S16(), -2);
    EXPECT_EQ(r.F32(), 1.5f);
    EXPECT_EQ(r.F64(), -0.1);
    EXPECT_TRUE(r.ok());
    // The four reads used up all 18 bytes (4 + 2 + 4 + 8). A failed read gives 0, which a stored
    // zero would give too, so only ok() tells them apart.
    EXPECT_EQ(r.U8(), 0);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.Bytes(1), nullptr);
}

TEST(Platform, PathsAndClock) {
    EXPECT_EQ(platform::NativePath("savedata\\save001.dat"), "savedata/save001.dat");
    platform::SetRuntimeDirOverride("/tmp/x");
    EXPECT_EQ(platform::RuntimeDir(), "/tmp/x");
    platform::SetRuntimeDirOverride("");
    EXPECT_NE(platform::RuntimeDir(), "/tmp/x");

    platform::ManualClock clock(0xFFFFFFF0u);
    platform::SetClockSource(&clock);
    EXPECT_EQ(platform::NowMs(), 0xFFFFFFF0u);
    clock.Advance(0x20);
    // 0xFFFFFFF0 + 0x20 is 0x100000010, of which 32 bits keep 0x10.
    EXPECT_EQ(platform::NowMs(), 0x10u);  // wraps like the timer
    // The clock is a local, so it must be uninstalled before it goes out of scope.
    platform::SetClockSource(nullptr);
}
