#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/ByteIO.h"
#include "platform/FileIO.h"
#include "sound/Debug.h"
#include "sound/DirectXDriver.h"
#include "sound/MemDecode.h"
#include "sound/SoundDriver.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/support/TestSupport.h"

using Qel::Core::CSoundDriver;
using soundtest::ManualOutputScope;

namespace {

const std::string kGeneral = "Qel : 未対応圧縮のデータを読もうとしました。\n";
const std::string kNotPcm = "Qel : PCM以外の圧縮フォーマットを登録しようとしました\n";

// A WAVE file built chunk by chunk, so that faulty files can be made.
struct WaveBuilder {
    platform::ByteWriter w;
    WaveBuilder() {
        w.Text("RIFF");
        w.U32(0);
        w.Text("WAVE");
    }
    WaveBuilder& Fmt(uint16_t tag = 1, uint32_t size = 16) {
        w.Text("fmt ");
        w.U32(size);
        w.U16(tag);
        w.U16(1);
        w.U32(22050);
        w.U32(44100);
        w.U16(2);
        w.U16(16);
        w.Zeros(size > 16 ? size - 16 : 0);
        return *this;
    }
    WaveBuilder& Chunk(const char* id, uint32_t statedSize, size_t realSize) {
        w.Text(id);
        w.U32(statedSize);
        w.Zeros(realSize);
        return *this;
    }
    std::vector<uint8_t> Bytes() { return w.bytes(); }
};

// Gives the last page of an Ogg file another granule position (its stated sample count).
void SetLastGranule(std::vector<uint8_t>* ogg, uint64_t granule) {
    size_t page = 0;
    for (size_t i = 0; i + 4 <= ogg->size(); ++i)
        if (std::memcmp(ogg->data() + i, "OggS", 4) == 0) page = i;
    uint8_t* p = ogg->data() + page;
    platform::StoreU32(p + 6, static_cast<uint32_t>(granule));
    platform::StoreU32(p + 10, static_cast<uint32_t>(granule >> 32));
    soundtest::MendPageChecksum(p);
}

// Gives the identification header (on the first page) another channel count and sample rate.
void SetHeaderFormat(std::vector<uint8_t>* ogg, uint8_t channels, uint32_t rate) {
    uint8_t* p = ogg->data();
    uint8_t* packet = p + 27 + p[26];  // 1, "vorbis", the version, the channels, the rate
    packet[11] = channels;
    platform::StoreU32(packet + 12, rate);
    soundtest::MendPageChecksum(p);
}

class SoundEffects : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(driver.Initialize()) << driver.GetLastError(); }
    void Pump(uint32_t ms) { scope.output.PumpMs(ms); }
    ManualOutputScope scope;
    CSoundDriver driver;
};

}  // namespace

TEST(SoundDriverWithoutBackEnd, EveryCallIsHarmless) {
    CSoundDriver driver;
    EXPECT_EQ(driver.PlaySe(0), CSoundDriver::kNoDriver);
    EXPECT_FLOAT_EQ(driver.GetSeVolume(), -1.0f);
    EXPECT_FLOAT_EQ(driver.GetStreamVolume(), -1.0f);
    const auto wave = soundtest::SineWave(100);
    driver.RegisterSe(wave.data(), wave.size(), 0);
    EXPECT_FALSE(driver.IsRegistered(0));
    driver.SetSeVolume(0.5f);
    driver.StopSe(2);
    driver.Play(0, false, true, 7, 60, 60);
    driver.Update();
    driver.Finalize();
    driver.Finalize();
}

TEST(SoundDriverInitialize, FailuresKeepTheirTextAndTakeEverythingDown) {
    struct Case {
        Qel::Audio::ManualAudioOutput::FailStep step;
        const char* text;
    } cases[] = {
        {Qel::Audio::ManualAudioOutput::FailStep::Subsystem, "CoInitializeEx Failed.\n"},
        {Qel::Audio::ManualAudioOutput::FailStep::Details, "GetDeviceDetails Failed.\n"},
        {Qel::Audio::ManualAudioOutput::FailStep::Open, "CreateMasteringVoice Failed.\n"},
    };
    for (const Case& c : cases) {
        ManualOutputScope scope;
        scope.output.SetFailStep(c.step);
        CSoundDriver driver;
        EXPECT_FALSE(driver.Initialize());
        const std::string text = driver.GetLastError();
        EXPECT_EQ(text.rfind(c.text, 0), 0u) << text;
        EXPECT_NE(text.find(".cpp( "), std::string::npos) << text;  // the source file and line follow
        EXPECT_EQ(scope.output.subsystemUsers(), 0);
        EXPECT_FALSE(scope.output.IsOpen());
        EXPECT_EQ(driver.PlaySe(0), CSoundDriver::kNoDriver);
        driver.Finalize();
    }
}

TEST(SoundDriverInitialize, ASecondInitializeIsRefusedAndTheFirstKeepsRunning) {
    ManualOutputScope scope;
    CSoundDriver driver;
    ASSERT_TRUE(driver.Initialize());
    EXPECT_FALSE(driver.Initialize());
    EXPECT_EQ(driver.GetLastError().rfind("this class is Initialized.\n", 0), 0u);
    EXPECT_TRUE(scope.output.IsOpen());
    EXPECT_EQ(scope.output.subsystemUsers(), 1);
    driver.Finalize();
    EXPECT_FALSE(scope.output.IsOpen());
    EXPECT_EQ(scope.output.subsystemUsers(), 0);
}

TEST(SoundDriverInitialize, TheSdlDummyDriverStarts) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // as the test environment sets it
    CSoundDriver driver;
    ASSERT_TRUE(driver.Initialize()) << driver.GetLastError();
    EXPECT_EQ(driver.GetBackEnd()->DeviceDetails().driverName, "dummy");
    const auto wave = soundtest::SineWave(2205);
    driver.RegisterSe(wave.data(), wave.size(), 1);
    EXPECT_EQ(driver.PlaySe(1), 2u);
    driver.Finalize();
}

TEST(SoundDriverDevice, TheMixReachesTheDevice) {
    // SDL's disk driver writes what the device plays to a file.
    testsupport::TempDir dir;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", dir.File("out.raw").c_str(), 1);
    {
        CSoundDriver driver;
        ASSERT_TRUE(driver.Initialize()) << driver.GetLastError();
        const auto wave = soundtest::SineWave(22050);
        driver.RegisterSe(wave.data(), wave.size(), 1);
        EXPECT_EQ(driver.PlaySe(1), 2u);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        driver.Finalize();
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto bytes = platform::ReadWholeFile(dir.File("out.raw"));
    ASSERT_TRUE(bytes.has_value());
    float peak = 0.0f;
    for (size_t i = 0; i + 4 <= bytes->size(); i += 4)
        peak = std::max(peak, std::abs(platform::LoadF32(bytes->data() + i)));
    EXPECT_NEAR(peak, 0.5f, 0.05f);
}

TEST_F(SoundEffects, HandlesCountFromTwoAndFinishedVoicesAreReaped) {
    const auto wave = soundtest::SineWave(2205);  // 0.1 s
    driver.RegisterSe(wave.data(), wave.size(), 5);
    EXPECT_EQ(driver.PlaySe(7), 0u);  // not registered
    const uint64_t first = driver.PlaySe(5);
    const uint64_t second = driver.PlaySe(5);
    EXPECT_EQ(first, 2u);
    EXPECT_EQ(second, 3u);
    auto* backEnd = driver.GetBackEnd();
    EXPECT_EQ(backEnd->SeVoiceCount(), 2u);

    // Both play at once: the mix is twice one voice.
    const auto& out = scope.output.Pump(1000);
    EXPECT_NEAR(out[2 * 500], 2.0f * 0.5f * std::sin(2.0 * 3.14159265 * 440.0 * 500 * 22050.0 / 48000.0 / 22050.0),
                0.02);

    driver.Update();
    EXPECT_EQ(backEnd->ReapVoices(), 2);
    Pump(150);
    driver.Update();
    EXPECT_EQ(backEnd->SeVoiceCount(), 0u);
    driver.StopSe(first);  // already reaped: nothing happens
    driver.StopSe(0);
    driver.StopSe(CSoundDriver::kNoDriver);
    EXPECT_EQ(driver.PlaySe(5), 4u);
    driver.StopSe(4);
    EXPECT_EQ(backEnd->SeVoiceCount(), 0u);
    EXPECT_EQ(backEnd->GetMixer()->VoiceCount(), 0u);
}

TEST_F(SoundEffects, VolumeOutsideTheRangeIsReportedAndAppliedAtOnce) {
    const auto wave = soundtest::SineWave(22050);
    driver.RegisterSe(wave.data(), wave.size(), 0);
    const uint64_t handle = driver.PlaySe(0);
    Qel::DebugCapture capture;
    driver.SetSeVolume(1.5f);
    EXPECT_TRUE(capture.Contains("Qel : SeVolumeにおかしな値を入れようとしました -> 1.500000\n"));
    EXPECT_FLOAT_EQ(driver.GetSeVolume(), 1.5f);
    EXPECT_FLOAT_EQ(driver.GetBackEnd()->FindSeVoice(handle)->GetVolume(), 1.5f);
    capture.Clear();
    driver.SetSeVolume(0.25f);
    EXPECT_TRUE(capture.Text().empty());
    EXPECT_FLOAT_EQ(driver.GetBackEnd()->FindSeVoice(handle)->GetVolume(), 0.25f);
    driver.SetStreamVolume(-0.5f);
    EXPECT_TRUE(capture.Contains("Qel : StreamVolumeにおかしな値を入れようとしました -> -0.500000\n"));
    EXPECT_FLOAT_EQ(driver.GetStreamVolume(), -0.5f);
}

TEST_F(SoundEffects, RegistrationTable) {
    const auto goodWave = soundtest::SineWave(1000);
    const auto goodOgg = soundtest::SineOgg(4000);
    auto riffNotWave = goodWave;
    std::memcpy(riffNotWave.data() + 8, "AVI ", 4);
    auto damagedOgg = goodOgg;
    damagedOgg.resize(60);  // the header page cut short
    const std::vector<uint8_t> junk = {'M', 'T', 'h', 'd', 0, 0, 0, 6};

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool registered;
        std::vector<std::string> messages;
    } cases[] = {
        {"good wave", goodWave, true, {}},
        {"good ogg", goodOgg, true, {}},
        {"wave with another chunk first",
         WaveBuilder().Chunk("LIST", 5, 5).Fmt().Chunk("data", 8, 8).Bytes(),
         true,
         {}},
        {"wave with a long format chunk", WaveBuilder().Fmt(1, 18).Chunk("data", 8, 8).Bytes(), true, {}},
        {"compressed wave", WaveBuilder().Fmt(2).Chunk("data", 8, 8).Bytes(), false, {kNotPcm, kGeneral}},
        {"neither riff nor ogg", junk, false, {kGeneral}},
        {"riff but not wave", riffNotWave, false, {kGeneral}},
        {"data size beyond the file", WaveBuilder().Fmt().Chunk("data", 1000, 8).Bytes(), false, {kGeneral}},
        {"chunk size beyond the file", WaveBuilder().Chunk("junk", 0xFFFFFFF0u, 4).Fmt().Bytes(), false, {kGeneral}},
        {"no data chunk", WaveBuilder().Fmt().Bytes(), false, {kGeneral}},
        {"data before format", WaveBuilder().Chunk("data", 8, 8).Fmt().Bytes(), false, {kGeneral}},
        {"short format chunk", WaveBuilder().Chunk("fmt ", 8, 8).Chunk("data", 4, 4).Bytes(), false, {kGeneral}},
        {"damaged ogg", damagedOgg, false, {kGeneral}},
        {"empty", {}, false, {kGeneral}},
    };
    int id = 100;
    for (const Case& c : cases) {
        Qel::DebugCapture capture;
        driver.RegisterSe(c.bytes.data(), c.bytes.size(), id);
        EXPECT_EQ(driver.IsRegistered(id), c.registered) << c.name;
        std::string expected;
        for (const auto& m : c.messages) expected += m;
        EXPECT_EQ(capture.Text(), expected) << c.name;
        ++id;
    }
}

TEST_F(SoundEffects, AnIdKeepsItsFirstSound) {
    const auto shortWave = soundtest::SineWave(100);
    const auto longWave = soundtest::SineWave(5000);
    driver.RegisterSe(shortWave.data(), shortWave.size(), 3);
    driver.RegisterSe(longWave.data(), longWave.size(), 3);
    const uint64_t handle = driver.PlaySe(3);
    // 100 frames of 22050 Hz take about 218 frames at 48000 Hz: the short sound is done after one pass.
    Pump(10);
    driver.Update();
    EXPECT_EQ(driver.GetBackEnd()->FindSeVoice(handle), nullptr);
}

TEST(OggSoundEffect, AStatedLengthBeyondTheDataIsHeldToWhatItDecodesTo) {
    // Long enough for two pages of samples: the stated count is the last page's position less the first's.
    auto ogg = soundtest::SineOgg(100000);
    SetLastGranule(&ogg, 500000000);  // some six hours at 22050 Hz, a gigabyte of samples
    Qel::SoundHolder holder;
    ASSERT_TRUE(holder.DecodeSe(ogg.data(), ogg.size()));
    EXPECT_GE(holder.GetPcmLength(), 100000 * 2);
    ASSERT_LT(holder.GetPcmLength(), (100000 + 4096) * 2);  // at most the encoder's last block beyond the sound
    EXPECT_NE(holder.GetPcm(), nullptr);
}

TEST(OggSoundEffect, AStatedLengthBeyondWhatALengthCanHoldIsHeldToo) {
    // Granules whose length in bytes overflows 64 bits, or lands beyond 31 bits, or wraps to a negative size.
    for (const uint64_t granule : {0x7FFFFFFFFFFFFF00ull, 0x4000000000000010ull, 0x7FFFFFFFC0000000ull, 0x40000000ull}) {
        SCOPED_TRACE(granule);
        auto ogg = soundtest::SineOgg(100000);
        SetLastGranule(&ogg, granule);
        Qel::SoundHolder holder;
        ASSERT_TRUE(holder.DecodeSe(ogg.data(), ogg.size()));
        EXPECT_GE(holder.GetPcmLength(), 100000 * 2);
        ASSERT_LT(holder.GetPcmLength(), (100000 + 4096) * 2);
        EXPECT_NE(holder.GetPcm(), nullptr);
    }
}

TEST(OggSoundEffect, RatesAndChannelCountsTheMixerCannotPlayAreRefused) {
    struct Case {
        uint8_t channels;
        uint32_t rate;
        bool good;
    } cases[] = {{1, 22050, true},     {1, 0x7FFFFFFF, false}, {1, 0xFFFFFFFF, false}, {1, 999, false},
                 {1, 200001, false},   {9, 22050, false},      {255, 22050, false},    {1, 200000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.channels) << " channels at " << c.rate << " Hz");
        auto ogg = soundtest::SineOgg(3000);
        SetHeaderFormat(&ogg, c.channels, c.rate);
        Qel::DebugCapture capture;
        Qel::SoundHolder holder;
        EXPECT_EQ(holder.DecodeSe(ogg.data(), ogg.size()), c.good);
        EXPECT_EQ(capture.Contains(kGeneral), !c.good);
        if (c.good) {
            EXPECT_EQ(holder.GetSampleRate(), static_cast<int>(c.rate));
        }
    }
}

TEST(OggSoundEffect, ASoundShorterThanASecondPlaysInFull) {
    for (const size_t frames : {size_t{6615}, size_t{30000}}) {  // 0.3 s and 1.36 s at 22050 Hz
        const auto ogg = soundtest::SineOgg(frames, 2);
        Qel::SoundHolder holder;
        ASSERT_TRUE(holder.DecodeSe(ogg.data(), ogg.size()));
        EXPECT_EQ(holder.GetPcmLength(), static_cast<int>(frames * 4));
        EXPECT_EQ(holder.GetChannels(), 2);
        EXPECT_EQ(holder.GetSampleRate(), 22050);
        EXPECT_EQ(holder.GetBlockAlign(), 4);
        EXPECT_EQ(holder.GetBitsPerSample(), 16);
        // Every play decodes anew; the last tenth is sound, not padding.
        for (int play = 0; play < 2; ++play) {
            auto pcm = holder.GetPcm();
            ASSERT_NE(pcm, nullptr);
            double energy = 0.0;
            for (size_t i = frames * 9 / 10; i < frames; ++i) {
                const int16_t s = static_cast<int16_t>(pcm[4 * i] | (pcm[4 * i + 1] << 8));
                energy += std::abs(s);
            }
            EXPECT_GT(energy / (frames / 10.0), 5000.0);
        }
    }
    Qel::SoundHolder none;
    EXPECT_EQ(none.GetPcmLength(), -1);
    EXPECT_EQ(none.GetChannels(), -1);
    EXPECT_EQ(none.GetPcm(), nullptr);
}
