#include <gtest/gtest.h>

#include "platform/ByteIO.h"
#include "platform/FileIO.h"
#include "sound/Debug.h"
#include "sound/DirectXDriver.h"
#include "sound/SoundDriver.h"
#include "sound/Stream.h"
#include "sound/StreamList.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/support/TestSupport.h"

using Qel::StreamRecord;
using Qel::Core::CSoundDriver;

namespace {

std::vector<StreamRecord> Parse(const std::vector<uint8_t>& bytes, bool* ok = nullptr, const std::string& dir = "d/") {
    std::vector<StreamRecord> out;
    const bool result = Qel::ParseStreamList(bytes.data(), bytes.size(), dir, &out);
    if (ok) *ok = result;
    return out;
}

}  // namespace

TEST(MusicList, WriterAndReaderAgree) {
    StreamRecord ogg = soundtest::PcmRecord("b.ogg", 0);
    ogg.formatKind = Qel::kStreamOgg;
    ogg.loopStart = 1234;
    ogg.loopEnd = 56789;
    const auto bytes = Qel::WriteStreamList({soundtest::PcmRecord("a.pcm", 10000), ogg});
    EXPECT_EQ(bytes.size(), 12u + 2 * 300u);
    const auto list = Parse(bytes, nullptr, "stream_data/");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].fileName, "stream_data/a.pcm");
    EXPECT_EQ(list[0].dataEnd, 10000u);
    EXPECT_EQ(list[1].fileName, "stream_data/b.ogg");
    EXPECT_EQ(list[1].formatKind, Qel::kStreamOgg);
    EXPECT_EQ(list[1].loopStart, 1234u);
    EXPECT_EQ(list[1].loopEnd, 56789u);
    EXPECT_EQ(list[1].channels, 2);
    EXPECT_EQ(list[1].sampleRate, 22050);
    EXPECT_EQ(list[1].blockAlign, 4);
    EXPECT_EQ(list[1].avgBytesPerSec, 88200);
    EXPECT_EQ(list[1].bitsPerSample, 16);
    EXPECT_TRUE(list[0].usable && list[1].usable);
}

TEST(MusicList, HeaderAndCountTable) {
    const auto two = Qel::WriteStreamList({soundtest::PcmRecord("a.pcm", 4), soundtest::PcmRecord("b.pcm", 4)});
    auto withCount = [&](int32_t count) {
        auto b = two;
        platform::StoreU32(b.data() + 8, static_cast<uint32_t>(count));
        return b;
    };
    auto badMagic = two;
    badMagic[7] = 'X';
    auto cut = two;
    cut.resize(12 + 300 + 100);  // the second record is cut short

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool ok;
        size_t records;
        bool logged;
    } cases[] = {
        {"good", two, true, 2, false},
        {"wrong magic", badMagic, false, 0, false},
        {"too short for the header", std::vector<uint8_t>(two.begin(), two.begin() + 10), false, 0, false},
        {"count 0", withCount(0), true, 0, false},
        {"negative count", withCount(-5), true, 0, false},
        {"count beyond the file", withCount(1000000), true, 2, true},
        {"last record cut short", cut, true, 1, true},
    };
    for (const Case& c : cases) {
        Qel::DebugCapture capture;
        bool ok = false;
        const auto list = Parse(c.bytes, &ok);
        EXPECT_EQ(ok, c.ok) << c.name;
        EXPECT_EQ(list.size(), c.records) << c.name;
        EXPECT_EQ(capture.Contains("CDirectXDriver::LoadStreamList record count"), c.logged) << c.name;
    }
}

TEST(MusicList, BadRecordsKeepTheirPlaceButAreNotUsable) {
    StreamRecord kind = soundtest::PcmRecord("kind.pcm", 4);
    kind.formatKind = 2;
    StreamRecord channels = soundtest::PcmRecord("channels.pcm", 4);
    channels.channels = 0;
    StreamRecord rate = soundtest::PcmRecord("rate.pcm", 4);
    rate.sampleRate = 0;
    auto bytes = Qel::WriteStreamList({soundtest::PcmRecord("a.pcm", 4), soundtest::PcmRecord("noname", 4), kind, channels, rate, soundtest::PcmRecord("last.pcm", 4)});
    std::fill(bytes.begin() + 12 + 300, bytes.begin() + 12 + 300 + 256, 'x');  // record 1: a name without NUL

    Qel::DebugCapture capture;
    const auto list = Parse(bytes);
    ASSERT_EQ(list.size(), 6u);
    const bool usable[] = {true, false, false, false, false, true};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(list[i].usable, usable[i]) << i;
    EXPECT_EQ(list[5].fileName, "d/last.pcm");  // the ids after the bad records stay right
    EXPECT_TRUE(capture.Contains("record 1 skipped: name without NUL"));
    EXPECT_TRUE(capture.Contains("record 2 skipped: unknown format kind"));
    EXPECT_TRUE(capture.Contains("record 3 skipped"));
    EXPECT_TRUE(capture.Contains("record 4 skipped"));
}

TEST(MusicList, TheJoinedPathIsCutTo255Characters) {
    const std::string dir(200, 'd');
    const std::string name(100, 'n');
    const auto list = Parse(Qel::WriteStreamList({soundtest::PcmRecord(name, 4)}), nullptr, dir);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].fileName.size(), 255u);
    EXPECT_EQ(list[0].fileName, (dir + name).substr(0, 255));
}

namespace {

// A driver on a manual output with a music list of four looping PCM pieces, each three buffers long.
class MusicSlots : public ::testing::Test {
protected:
    void SetUp() override {
        const auto pcm = soundtest::Bytes(soundtest::Sine(3 * 1024, 2, 22050, 300.0));
        std::vector<StreamRecord> records;
        for (int i = 0; i < 4; ++i) {
            const std::string name = "m" + std::to_string(i) + ".pcm";
            ASSERT_TRUE(platform::WriteFileAtomic(dir.File(name), pcm));
            records.push_back(soundtest::PcmRecord(name, static_cast<uint32_t>(pcm.size())));
        }
        ASSERT_TRUE(platform::WriteFileAtomic(dir.File("stream.dat"), Qel::WriteStreamList(records)));
        ASSERT_TRUE(driver.Initialize());
        driver.SetStreamDirectory(dir.path() + "/");
        ASSERT_EQ(driver.GetBackEnd()->StreamList().size(), 4u);
    }
    int Slot(int slot) const { return driver.GetBackEnd()->GetSlotState(slot); }
    void Updates(int n) {
        for (int i = 0; i < n; ++i) driver.Update();
    }

    soundtest::ManualOutputScope scope;
    testsupport::TempDir dir;
    CSoundDriver driver;
};

}  // namespace

TEST_F(MusicSlots, ACrossFadeAlternatesTheSlots) {
    driver.Play(0, false, true, 7, 60, 60);
    EXPECT_EQ(driver.current().id, 0);
    EXPECT_EQ(driver.current().slot, 0);
    EXPECT_EQ(Slot(0), 3);
    Updates(65);  // the fade-in has ended (sixty float steps of 1/60 may fall just short of 1)

    driver.Play(1, false, true, 7, 60, 60);
    EXPECT_EQ(Slot(0), 6);  // A fades out on slot 0
    EXPECT_EQ(Slot(1), 3);  // B fades in on slot 1
    EXPECT_EQ(driver.current().id, 1);
    EXPECT_EQ(driver.current().slot, 1);
    Updates(65);
    EXPECT_EQ(Slot(0), 7);

    driver.Play(2, false, true, 7, 0, 0);  // back to slot 0
    EXPECT_EQ(driver.current().slot, 0);
    EXPECT_EQ(Slot(1), 7);
    EXPECT_EQ(Slot(0), 3);
}

TEST_F(MusicSlots, NewMusicOnASlotStillFadingOutStartsAtOnceAndTheOldFadePlaysOut) {
    // A still fades in (20 ticks) when it is asked to fade out (10 ticks) for B on slot 1; C then comes back to
    // slot 0 while A fades. The change waited for all of A's fade; now C plays at once and A sounds beside it,
    // rising to its full volume first and then falling, as it would have.
    const Qel::Audio::Mixer& mixer = *driver.GetBackEnd()->GetMixer();
    driver.Play(0, false, true, 7, 20, 0);
    Updates(5);
    driver.Play(1, false, true, 7, 20, 10);
    ASSERT_EQ(Slot(0), 6);
    const size_t voices = mixer.VoiceCount();

    driver.Play(2, false, true, 7, 0, 10);
    EXPECT_EQ(driver.current().id, 2);
    EXPECT_EQ(driver.current().slot, 0);
    EXPECT_EQ(Slot(0), 3);
    EXPECT_EQ(Slot(1), 6);
    EXPECT_EQ(mixer.VoiceCount(), voices + 1);
    ASSERT_EQ(driver.GetBackEnd()->FadingOutCount(), 1u);
    const Qel::Core::CStream* a = driver.GetBackEnd()->GetFadingOut(0);
    EXPECT_NEAR(a->fade(), 5.0f / 20.0f, 0.0001f);  // not a step further
    float peak = 0.0f;
    int updates = 0;
    while (driver.GetBackEnd()->FadingOutCount() > 0 && updates < 100) {
        peak = std::max(peak, a->fade());
        driver.Update();
        ++updates;
    }
    EXPECT_FLOAT_EQ(peak, 1.0f);
    EXPECT_NEAR(updates, 15 + 10, 2);
    EXPECT_EQ(mixer.VoiceCount(), voices);  // A's voice went with its fade; B and C stay
    EXPECT_EQ(Slot(0), 3);
}

TEST_F(MusicSlots, ASwitchToTheOnlyFreeSlotWaitsForItsFadeOut) {
    driver.Play(0, false, true, 7, 0, 0);  // A on slot 0
    driver.PauseBgm(60);
    EXPECT_EQ(driver.paused().id, 0);
    EXPECT_EQ(driver.paused().slot, 0);
    Updates(61);
    EXPECT_EQ(Slot(0), 5);
    driver.Play(1, false, true, 7, 0, 0);  // B on slot 1
    EXPECT_EQ(driver.current().slot, 1);

    driver.Play(2, false, true, 7, 30, 60);  // C: slot 0 holds the paused A, slot 1 the current B
    EXPECT_TRUE(driver.switchPending());
    EXPECT_EQ(driver.pending().id, 2);
    EXPECT_EQ(driver.pending().slot, 1);
    EXPECT_EQ(Slot(1), 6);  // B fades out
    int updates = 0;
    while (driver.switchPending() && updates < 200) {
        driver.Update();
        ++updates;
    }
    EXPECT_NEAR(updates, 61, 1);  // the update after B's fade has ended
    EXPECT_EQ(driver.current().id, 2);
    EXPECT_EQ(driver.current().slot, 1);
    EXPECT_EQ(Slot(1), 3);
    EXPECT_EQ(Slot(0), 5);  // A stays paused
    EXPECT_EQ(driver.paused().id, 0);
}

TEST_F(MusicSlots, ResumeTakesThePausedMusicUpWhereItStopped) {
    driver.Play(0, false, true, 7, 0, 0);
    scope.output.PumpMs(100);
    driver.PauseBgm(0);
    const auto* voice = driver.GetBackEnd()->GetStream(0)->voice();
    const uint64_t played = voice->GetState().samplesPlayed;
    EXPECT_GT(played, 1000u);

    driver.Play(0, true, true, 7, 60, 60);
    EXPECT_EQ(Slot(0), 3);
    EXPECT_EQ(driver.GetBackEnd()->GetStream(0)->voice(), voice);  // the same stream, not opened again
    EXPECT_GE(voice->GetState().samplesPlayed, played);
    EXPECT_EQ(driver.current().id, 0);
    EXPECT_EQ(driver.current().slot, 0);
    EXPECT_EQ(driver.paused().id, -1);
    EXPECT_EQ(driver.paused().slot, -1);
}

TEST_F(MusicSlots, ResumingAnotherIdPlaysItAsNewMusicBesideThePausedOne) {
    driver.Play(0, false, true, 7, 0, 0);
    driver.PauseBgm(0);
    driver.Play(1, true, true, 7, 0, 0);
    EXPECT_EQ(driver.current().id, 1);
    EXPECT_EQ(driver.current().slot, 1);
    EXPECT_EQ(Slot(0), 5);
    EXPECT_EQ(driver.paused().id, 0);

    driver.ForgetPaused();
    driver.ResumePaused(true, 60);  // nothing is paused any more: nothing happens
    EXPECT_EQ(Slot(0), 5);
    EXPECT_EQ(driver.current().id, 1);
}

TEST_F(MusicSlots, AnIdOutsideTheListOnlyFadesTheMusicOut) {
    driver.Play(0, false, true, 7, 0, 0);
    for (int id : {-1, 4}) {
        Qel::DebugCapture capture;
        driver.Play(id, false, true, 7, 60, 60);
        EXPECT_TRUE(capture.Contains("Qel : 存在しないStreamIDを叩こうとしました ( " + std::to_string(id) + " )\n"))
            << capture.Text();
    }
    EXPECT_EQ(Slot(0), 6);
    EXPECT_EQ(driver.current().id, 0);
    Updates(61);
    EXPECT_EQ(Slot(0), 7);

    Qel::DebugCapture capture;
    EXPECT_FALSE(driver.GetBackEnd()->PrepareStream(0, 3));
    EXPECT_FALSE(driver.GetBackEnd()->PrepareStream(0, -1));
    EXPECT_TRUE(capture.Contains("Qel : 存在しないStreamSlotで再生を仕様としました( 3 )\n"));
    EXPECT_EQ(driver.GetBackEnd()->GetSlotState(3), -1);
}

TEST_F(MusicSlots, FinalizeDoesNotWaitOutTheRunningFades) {
    // A cross-fade of hours: slot 0 still fades in while it is asked to fade out, slot 1 fades in. Closing
    // waited for every fade at 16 ms a tick; the shutdown cuts them to one tick each.
    driver.Play(0, false, true, 7, 1000000, 0);
    driver.Update();
    driver.Play(1, false, true, 7, 1000000, 1000000);
    EXPECT_EQ(Slot(0), 6);
    EXPECT_EQ(Slot(1), 3);
    // A third music takes slot 0 while its first one still fades: that one fades on, let go by the slot.
    driver.Play(2, false, true, 7, 1000000, 1000000);
    EXPECT_EQ(Slot(0), 3);
    EXPECT_EQ(Slot(1), 6);
    EXPECT_EQ(driver.GetBackEnd()->FadingOutCount(), 1u);
    driver.Finalize();
    EXPECT_FALSE(driver.IsInitialized());
    EXPECT_EQ(driver.GetBackEnd(), nullptr);
}

TEST(MusicListFile, AMissingListLeavesTheListEmpty) {
    soundtest::ManualOutputScope scope;
    testsupport::TempDir dir;
    CSoundDriver driver;
    ASSERT_TRUE(driver.Initialize());
    {
        Qel::DebugCapture capture;
        EXPECT_FALSE(driver.GetBackEnd()->LoadStreamList(dir.path() + "/"));
        const std::string line = "Qel : CDirectXDriver::LoadStreamList " + dir.path() + "/stream.dat cannot be read\n";
        EXPECT_TRUE(capture.Contains(line)) << capture.Text();
    }
    EXPECT_TRUE(driver.GetBackEnd()->StreamList().empty());

    ASSERT_TRUE(platform::WriteFileAtomic(dir.File("stream.dat"), std::vector<uint8_t>(40, 'x')));
    Qel::DebugCapture capture;
    EXPECT_FALSE(driver.GetBackEnd()->LoadStreamList(dir.path() + "/"));
    EXPECT_TRUE(capture.Contains("stream.dat is no music list\n")) << capture.Text();
    EXPECT_TRUE(driver.GetBackEnd()->StreamList().empty());
}
