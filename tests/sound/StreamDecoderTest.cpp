#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "platform/FileIO.h"
#include "sound/Debug.h"
#include "sound/StreamDecoder.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/support/TestSupport.h"

using Qel::DecodeOgg;
using Qel::DecodeWave;
using Qel::StreamRecord;

namespace {

constexpr uint32_t kLength = 4096;  // what a stream asks for

StreamRecord Record(const std::string& path, int16_t kind, uint16_t channels = 1) {
    StreamRecord r;
    r.fileName = path;
    r.formatKind = kind;
    r.channels = static_cast<int16_t>(channels);
    r.sampleRate = 22050;
    r.blockAlign = static_cast<int16_t>(2 * channels);
    r.avgBytesPerSec = 22050 * 2 * channels;
    r.bitsPerSample = 16;
    return r;
}

std::string WriteOgg(const testsupport::TempDir& dir, const std::string& name, size_t frames,
                     const std::vector<std::string>& comments) {
    const std::string path = dir.File(name);
    EXPECT_TRUE(platform::WriteFileAtomic(path, soundtest::SineOgg(frames, 1, 22050, comments)));
    return path;
}

}  // namespace

TEST(DecodeOgg, LoopCommentsSetTheLoopPoints) {
    testsupport::TempDir dir;
    struct Case {
        std::vector<std::string> comments;
        uint32_t loopStart, loopEnd;
    } cases[] = {
        {{"LOOP_START=100", "LOOP_END=900"}, 100, 900},
        {{"LOOP_START=100", "LOOP_START=250x", "LOOP_END=900"}, 250, 900},  // the later one wins
        {{"loop_start=100", "LOOP_end=900", "LOOPSTART=5"}, 7, 8},          // only the exact keys count
        {{"LOOP_START=", "LOOP_END=99999999999"}, 0, UINT32_MAX},
    };
    for (const auto& c : cases) {
        DecodeOgg ogg;
        StreamRecord r = Record(WriteOgg(dir, "a.ogg", 3000, c.comments), Qel::kStreamOgg);
        r.loopStart = 7;
        r.loopEnd = 8;
        ASSERT_TRUE(ogg.Open(r));
        EXPECT_EQ(ogg.GetRecord().loopStart, c.loopStart) << c.comments[0];
        EXPECT_EQ(ogg.GetRecord().loopEnd, c.loopEnd) << c.comments[0];
    }
}

TEST(DecodeOgg, ReadsJumpBackToTheLoopStartAfterTheLoopEnd) {
    testsupport::TempDir dir;
    DecodeOgg ogg;
    ASSERT_TRUE(ogg.Open(Record(WriteOgg(dir, "loop.ogg", 5000, {"LOOP_START=100", "LOOP_END=900"}), Qel::kStreamOgg)));
    // Small reads (128 frames) show each step of the position; a full 4096-byte read behaves the same.
    constexpr uint32_t kSmall = 256;
    std::vector<uint8_t> buffer(kSmall);
    bool ended = false;
    int64_t previous = 0;
    int jumps = 0;
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(ogg.Read(buffer.data(), kSmall, true, &ended));
        const int64_t position = ogg.PcmTell();
        EXPECT_LE(position, 900 + 128);  // never beyond one read's worth past the loop end
        if (position < previous) {
            ++jumps;
            EXPECT_EQ(position, 100);        // the jump lands on the loop start
            EXPECT_GT(previous + 128, 900);  // only a read that crossed the loop end jumps
        }
        previous = position;
    }
    EXPECT_GE(jumps, 4);
    EXPECT_FALSE(ended);
    std::vector<uint8_t> full(kLength);
    ASSERT_TRUE(ogg.Read(full.data(), kLength, true, &ended));
    EXPECT_LE(ogg.PcmTell(), 900 + 2048);
    EXPECT_GE(ogg.PcmTell(), 100);
}

TEST(DecodeOgg, WithoutCommentsTheRecordsLoopPointsStandAndTheEndLoopsToTheStart) {
    testsupport::TempDir dir;
    DecodeOgg ogg;
    ASSERT_TRUE(ogg.Open(Record(WriteOgg(dir, "plain.ogg", 3000, {}), Qel::kStreamOgg)));
    std::vector<uint8_t> buffer(kLength);
    bool ended = false;
    ASSERT_TRUE(ogg.Read(buffer.data(), kLength, true, &ended));  // frames 0..2047
    ASSERT_TRUE(ogg.Read(buffer.data(), kLength, true, &ended));  // 2048..2999, then 0..1095
    EXPECT_EQ(ogg.PcmTell(), 1096);
    EXPECT_FALSE(ended);
}

TEST(DecodeOgg, WithoutLoopTheEndSetsTheFlagAndLeavesTheRestOfTheBuffer) {
    testsupport::TempDir dir;
    DecodeOgg ogg;
    ASSERT_TRUE(ogg.Open(Record(WriteOgg(dir, "once.ogg", 3000, {}), Qel::kStreamOgg)));
    std::vector<uint8_t> buffer(kLength, 0xAB);
    bool ended = false;
    ASSERT_TRUE(ogg.Read(buffer.data(), kLength, false, &ended));
    EXPECT_FALSE(ended);
    std::fill(buffer.begin(), buffer.end(), 0xAB);
    ASSERT_TRUE(ogg.Read(buffer.data(), kLength, false, &ended));
    EXPECT_TRUE(ended);
    EXPECT_EQ(buffer[952 * 2], 0xAB);  // 952 frames remained; the rest is as it was
    EXPECT_EQ(buffer[kLength - 1], 0xAB);
    ogg.Rewind();
    EXPECT_EQ(ogg.PcmTell(), 0);
}

TEST(DecodeOgg, ALoopThatCannotBeReachedFailsInsteadOfSpinning) {
    testsupport::TempDir dir;
    std::vector<uint8_t> buffer(kLength);
    // A loop start beyond the end: the seek fails.
    DecodeOgg beyond;
    ASSERT_TRUE(beyond.Open(Record(WriteOgg(dir, "beyond.ogg", 3000, {"LOOP_START=50000"}), Qel::kStreamOgg)));
    bool ended = false;
    ASSERT_TRUE(beyond.Read(buffer.data(), kLength, true, &ended));
    EXPECT_FALSE(beyond.Read(buffer.data(), kLength, true, &ended));
    // A loop start right at the end: the seek works but never yields a sample.
    DecodeOgg atEnd;
    ASSERT_TRUE(atEnd.Open(Record(WriteOgg(dir, "atend.ogg", 3000, {"LOOP_START=3000"}), Qel::kStreamOgg)));
    ASSERT_TRUE(atEnd.Read(buffer.data(), kLength, true, &ended));
    EXPECT_FALSE(atEnd.Read(buffer.data(), kLength, true, &ended));
}

TEST(DecodeOgg, FilesThatAreNoOggVorbisDoNotOpen) {
    testsupport::TempDir dir;
    ASSERT_TRUE(platform::WriteFileAtomic(dir.File("junk.ogg"), std::vector<uint8_t>(500, 7)));
    DecodeOgg junk, missing;
    EXPECT_FALSE(junk.Open(Record(dir.File("junk.ogg"), Qel::kStreamOgg)));
    EXPECT_FALSE(missing.Open(Record(dir.File("none.ogg"), Qel::kStreamOgg)));
    std::vector<uint8_t> buffer(kLength, 1);
    EXPECT_FALSE(missing.Read(buffer.data(), kLength, true, nullptr));
    EXPECT_EQ(buffer[0], 0);
}

TEST(DecodeOgg, AFileThatDiffersFromItsRecordIsRefused) {
    testsupport::TempDir dir;
    const std::string path = WriteOgg(dir, "mono.ogg", 3000, {});  // mono, 22050 Hz
    struct Case {
        int16_t channels;
        int32_t rate;
        int16_t bits;
        bool good;
    } cases[] = {{1, 22050, 16, true}, {2, 22050, 16, false}, {1, 44100, 16, false}, {1, 22050, 8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels at " << c.rate << " Hz of " << c.bits << " bits");
        StreamRecord r = Record(path, Qel::kStreamOgg);
        r.channels = c.channels;
        r.sampleRate = c.rate;
        r.bitsPerSample = c.bits;
        Qel::DebugCapture capture;
        DecodeOgg ogg;
        EXPECT_EQ(ogg.Open(r), c.good);
        EXPECT_EQ(capture.Contains("Qel : DecodeOgg::Open " + path + " holds 1 channels at 22050 Hz"), !c.good);
        std::vector<uint8_t> buffer(kLength, 1);
        EXPECT_EQ(ogg.Read(buffer.data(), kLength, true, nullptr), c.good);
    }
}

TEST(DecodeOgg, AfterAFailedReadReadsAndRewindsAreRefusedUntilItIsOpenedAgain) {
    testsupport::TempDir dir;
    for (const auto& [name, bytes] : soundtest::OggFilesFailingTheirFirstRead()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(platform::WriteFileAtomic(dir.File(name), bytes));
        Qel::DebugCapture capture;
        DecodeOgg ogg;
        ASSERT_TRUE(ogg.Open(Record(dir.File(name), Qel::kStreamOgg)));
        std::vector<uint8_t> buffer(kLength, 1);
        ASSERT_FALSE(ogg.Read(buffer.data(), kLength, true, nullptr)) << "the damage no longer fails the first read";
        EXPECT_TRUE(ogg.failed());
        // The decoding library is not driven on from the state it reported as broken.
        EXPECT_FALSE(ogg.Rewind());
        std::fill(buffer.begin(), buffer.end(), 1);
        EXPECT_FALSE(ogg.Read(buffer.data(), kLength, true, nullptr));
        EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0), static_cast<long>(kLength)) << "silence";
        EXPECT_EQ(capture.Text(), "Qel : DecodeOgg::Read " + dir.File(name) + " cannot be decoded on\n");

        ASSERT_TRUE(ogg.Open(Record(WriteOgg(dir, "good.ogg", 3000, {}), Qel::kStreamOgg)));
        EXPECT_FALSE(ogg.failed());
        EXPECT_TRUE(ogg.Read(buffer.data(), kLength, true, nullptr));
        EXPECT_TRUE(ogg.Rewind());
    }
}

TEST(DecodeWave, ReadsUpToTheDataEndAndWrapsToTheStart) {
    testsupport::TempDir dir;
    std::vector<uint8_t> bytes(12000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
    ASSERT_TRUE(platform::WriteFileAtomic(dir.File("m.pcm"), bytes));
    StreamRecord r = Record(dir.File("m.pcm"), Qel::kStreamPcm);
    r.dataEnd = 10000;

    DecodeWave looped;
    ASSERT_TRUE(looped.Open(r));
    std::vector<uint8_t> buffer(kLength);
    bool ended = false;
    ASSERT_TRUE(looped.Read(buffer.data(), kLength, true, &ended));
    ASSERT_TRUE(looped.Read(buffer.data(), kLength, true, &ended));
    ASSERT_TRUE(looped.Read(buffer.data(), kLength, true, &ended));
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 1808, bytes.begin() + 8192));
    EXPECT_TRUE(std::equal(buffer.begin() + 1808, buffer.end(), bytes.begin()));
    EXPECT_FALSE(ended);

    DecodeWave once;
    ASSERT_TRUE(once.Open(r));
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(once.Read(buffer.data(), kLength, false, &ended));
    std::fill(buffer.begin(), buffer.end(), 0xCD);
    ASSERT_TRUE(once.Read(buffer.data(), kLength, false, &ended));
    EXPECT_TRUE(ended);
    EXPECT_EQ(buffer[1808], 0xCD);
    once.Rewind();
    ASSERT_TRUE(once.Read(buffer.data(), kLength, false, nullptr));
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), bytes.begin()));
}

TEST(DecodeWave, AFileShorterThanItsDataEndEndsWhereTheFileEnds) {
    testsupport::TempDir dir;
    ASSERT_TRUE(platform::WriteFileAtomic(dir.File("short.pcm"), std::vector<uint8_t>(5000, 9)));
    StreamRecord r = Record(dir.File("short.pcm"), Qel::kStreamPcm);
    r.dataEnd = 1000000;
    DecodeWave wave;
    ASSERT_TRUE(wave.Open(r));
    std::vector<uint8_t> buffer(kLength);
    bool ended = false;
    ASSERT_TRUE(wave.Read(buffer.data(), kLength, false, &ended));
    ASSERT_TRUE(wave.Read(buffer.data(), kLength, false, &ended));
    EXPECT_TRUE(ended);

    ASSERT_TRUE(platform::WriteFileAtomic(dir.File("empty.pcm"), std::vector<uint8_t>()));
    DecodeWave empty;
    ASSERT_TRUE(empty.Open(Record(dir.File("empty.pcm"), Qel::kStreamPcm)));
    EXPECT_FALSE(empty.Read(buffer.data(), kLength, true, &ended));
    EXPECT_FALSE(DecodeWave().Open(Record(dir.File("none.pcm"), Qel::kStreamPcm)));
}
