/*
 * Tests the game's music and effect calls from the service through the driver to the back end's
 * slots and voices. Most cases mix into a manual output and call the driver's update by hand, so
 * fades advance by counted updates; the rest run the sound thread, with a hand-moved clock or
 * SDL's dummy device. The audio output or SDL driver name has to be chosen before the driver is
 * initialized, and the thread must stop before the driver, clock or output it uses goes away.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/base/SystemLog.h"
#include "game/SoundService.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/FileIO.h"
#include "sound/AudioOutput.h"
#include "sound/DirectXDriver.h"
#include "sound/SoundDriver.h"
#include "sound/Stream.h"
#include "sound/StreamList.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/support/TestSupport.h"

using palvo::SoundService;
using Qel::Core::CSoundDriver;

namespace {

// Writes a music list of count looping PCM pieces into dir/stream_data/.
void WriteMusic(const std::string& dir, int count) {
    // All pieces share these samples, so tests tell them apart by id, which is the position in the
    // list: 13 pieces give ids 0 to 12.
    const auto pcm = soundtest::Bytes(soundtest::Sine(3 * 1024, 2, 22050));
    std::filesystem::create_directories(dir + "/stream_data");
    std::vector<Qel::StreamRecord> records;
    for (int i = 0; i < count; ++i) {
        records.push_back(soundtest::PcmRecord("m" + std::to_string(i) + ".pcm", static_cast<uint32_t>(pcm.size())));
        ASSERT_TRUE(platform::WriteFileAtomic(dir + "/stream_data/" + records.back().fileName, pcm));
    }
    ASSERT_TRUE(platform::WriteFileAtomic(dir + "/stream_data/stream.dat", Qel::WriteStreamList(records)));
}

// A driver on a manual output with 13 pieces of music and one sound effect (id 0), and the service on it.
class SoundCalls : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before Initialize, which opens whichever output is set at that moment.
        Qel::Audio::SetAudioOutput(&output);
        WriteMusic(dir.path(), 13);
        ASSERT_TRUE(driver.Initialize());
        driver.SetStreamDirectory(dir.path() + "/stream_data/");
        const auto wave = soundtest::SineWave(2205);
        driver.RegisterSe(wave.data(), wave.size(), 0);
        service.SetSoundDriver(&driver);
        service.ResetBgm();
    }
    void TearDown() override {
        // The thread calls into the driver, so it stops before Finalize. The output is unhooked
        // last because it is a member that dies with the fixture. Tests that started no thread
        // pass through here too.
        palvo::StopSoundThread();
        driver.Finalize();
        Qel::Audio::SetAudioOutput(nullptr);
    }
    // Fades are counted in updates: 65 of them outlast a fade of 60.
    void Updates(int n) {
        for (int i = 0; i < n; ++i) driver.Update();
    }
    // The tests meet three state numbers here: 3 while a piece plays, 5 once it is paused and 6
    // while it fades out.
    int Slot(int slot) const { return driver.GetBackEnd()->GetSlotState(slot); }

    // Members are destroyed in reverse order, so the service goes before the driver it points to,
    // and the driver before the output.
    Qel::Audio::ManualAudioOutput output;
    testsupport::TempDir dir;
    CSoundDriver driver;
    SoundService service;
};

}  // namespace

// The service's current id and the driver's current piece are separate. A request made while the
// service's id is not -1 only brings back paused music; from -1 it starts the piece.
TEST_F(SoundCalls, AreaMusicPlaysOnlyWhenNoneIsCurrent) {
    EXPECT_EQ(service.battleBgm(), 3);
    EXPECT_EQ(service.GetCurrentBgm(), -1);
    service.PlayBgm(5, 60, 60);
    EXPECT_EQ(driver.current().id, 5);
    EXPECT_EQ(Slot(driver.current().slot), 3);
    EXPECT_EQ(service.GetCurrentBgm(), 5);

    service.PlayBgm(7, 60, 60);  // nothing is paused: nothing new plays
    EXPECT_EQ(driver.current().id, 5);
    // The service notes the requested 7 although the driver still plays 5.
    EXPECT_EQ(service.GetCurrentBgm(), 7);

    service.ResetBgm();
    EXPECT_EQ(service.GetCurrentBgm(), -1);
    service.PlayBgm(7, 60, 60);  // after a reset the area music cross-fades
    EXPECT_EQ(driver.current().id, 7);
}

TEST_F(SoundCalls, TheAreaMusicComesBackAfterABattle) {
    service.PlayBgm(5, 60, 60);
    Updates(65);
    // Remembered so that the end of the test can tell a resumed piece from a newly started one.
    const int areaSlot = driver.current().slot;
    service.PauseBgm(60);
    // Only effect 0 is registered, so this makes no sound; it must leave the music as it is.
    service.PlaySe(30);
    service.PlayBattleBgm(30, 0);
    EXPECT_EQ(driver.current().id, 3);
    // The paused piece keeps its slot, so the battle music has to take another.
    EXPECT_NE(driver.current().slot, areaSlot);
    Updates(65);
    EXPECT_EQ(Slot(areaSlot), 5);  // paused

    // Stops the battle piece only; the paused area piece stays in its slot.
    service.StopBgm(60);  // victory
    Updates(65);
    // No ResetBgm came in between, so the service's id is still 5 and this call resumes the paused
    // piece.
    service.PlayBgm(5, 60, 60);  // back in the field
    EXPECT_EQ(driver.current().id, 5);
    EXPECT_EQ(driver.current().slot, areaSlot);
    EXPECT_EQ(Slot(areaSlot), 3);
    EXPECT_EQ(driver.paused().id, -1);
    // No update has run since the resume, so the fade still stands at its start.
    EXPECT_FLOAT_EQ(driver.GetBackEnd()->GetStream(areaSlot)->fade(), 0.0f);  // fading in again
}

// The chosen id is used up by the next battle: 12 plays once, then the default 3 is back.
TEST_F(SoundCalls, ABattleCommandsMusicAppliesToOneBattle) {
    service.SetBattleBgm(12);
    service.PlayBattleBgm(30, 0);
    EXPECT_EQ(driver.current().id, 12);
    EXPECT_EQ(service.battleBgm(), 3);
    service.PlayBattleBgm(30, 0);
    EXPECT_EQ(driver.current().id, 3);
}

TEST_F(SoundCalls, ScreenMusicLeavesTheAreaMusicAlone) {
    service.PlayBgm(5, 60, 60);
    service.PlayBgmEx(-1, true, 60, 60);  // the title's request fades the music out
    // No update has run yet, so the fading piece is still the driver's current one.
    EXPECT_EQ(Slot(driver.current().slot), 6);
    service.PlayBgmEx(0, true, 60, 60);
    EXPECT_EQ(driver.current().id, 0);
    // PlayBgmEx changes what the driver plays but not the service's area id, which stays 5 while
    // piece 0 sounds.
    EXPECT_EQ(service.GetCurrentBgm(), 5);
}

TEST_F(SoundCalls, SoundEffectsKeepTheLastHandle) {
    service.PlaySe(0);
    EXPECT_EQ(service.lastSeHandle(), 2u);
    service.StopSe();
    EXPECT_EQ(driver.GetBackEnd()->SeVoiceCount(), 0u);
    service.PlaySe(99);  // never registered
    // An unregistered id yields handle 0, which replaces the earlier 2; kNoDriver is kept for a
    // driver that is not running.
    EXPECT_EQ(service.lastSeHandle(), 0u);
    service.StopSe();
    service.SetSeVolume(0.5f);
    service.SetBgmVolume(0.25f);
    // The two volumes differ so that a mix-up between effects and music would show.
    EXPECT_FLOAT_EQ(service.GetSeVolume(), 0.5f);
    EXPECT_FLOAT_EQ(service.GetBgmVolume(), 0.25f);
}

TEST_F(SoundCalls, TheThreadUpdatesTheDriverOnTheClock) {
    platform::ManualClock clock(1000);
    platform::SetClockSource(&clock);
    palvo::StartSoundThread(&driver);
    EXPECT_TRUE(palvo::SoundThreadRunning());
    service.PlaySe(0);
    // A finished voice stays in the count until the driver's next update removes it, so the count
    // reveals whether the thread has updated.
    output.PumpMs(150);  // the sound has played out
    // The thread may be updating the same driver, so the count is read under the sound lock.
    auto voices = [&] {
        palvo::SoundLockGuard lock;
        return driver.GetBackEnd()->SeVoiceCount();
    };
    // Real time passes here while the manual clock stands at 1000, giving the thread a chance to
    // update wrongly.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(voices(), 1u);  // no tick yet: the clock has not moved
    clock.Advance(16);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(voices(), 1u);  // 16 ms is not more than 16
    // The clock is now 17 ms past its start, which is over the limit.
    clock.Advance(1);
    // Polls for up to about a second (200 waits of 5 ms) and leaves as soon as the voice is gone.
    for (int i = 0; i < 200 && voices() != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(voices(), 0u);  // reaped by the thread's update

    palvo::StopSoundThread();  // joins
    EXPECT_FALSE(palvo::SoundThreadRunning());
    // A stop with no thread running must simply return.
    palvo::StopSoundThread();
    // Done after the join, because the thread reads this local clock.
    platform::SetClockSource(nullptr);
}

// Covers a service with no driver at all, then one whose driver failed to initialize. Volumes read
// -1 in both cases, while the service still keeps its own area id.
TEST(SoundCallsWithoutDriver, EveryCallIsSilent) {
    SoundService service;
    service.PlaySe(0);
    service.PlayBgm(5, 60, 60);
    EXPECT_EQ(service.GetCurrentBgm(), 5);
    EXPECT_FLOAT_EQ(service.GetSeVolume(), -1.0f);

    Qel::Audio::ManualAudioOutput output;
    // Failing at the open step makes Initialize return false without touching a real device.
    output.SetFailStep(Qel::Audio::ManualAudioOutput::FailStep::Open);
    Qel::Audio::SetAudioOutput(&output);
    CSoundDriver failed;
    EXPECT_FALSE(failed.Initialize());
    failed.Finalize();
    service.SetSoundDriver(&failed);
    service.PlaySe(0);
    EXPECT_EQ(service.lastSeHandle(), CSoundDriver::kNoDriver);
    EXPECT_FLOAT_EQ(service.GetSeVolume(), -1.0f);
    EXPECT_FLOAT_EQ(service.GetBgmVolume(), -1.0f);
    service.SetSeVolume(0.5f);
    service.PlayBattleBgm(30, 0);
    service.PauseBgm(60);
    service.StopBgm(60);
    service.ResetBgm();
    EXPECT_EQ(service.GetCurrentBgm(), -1);
    Qel::Audio::SetAudioOutput(nullptr);
}

namespace {

// The start-up against the SDL device, with a stream_data archive of two sound effects and a music list.
struct StartUp {
    testsupport::TempDir dir;
    // Held by pointer so the directory changes only after the music is written. Declared after
    // dir, it is destroyed first, so the working directory is left before the temporary one is
    // removed.
    std::unique_ptr<testsupport::ScopedChdir> cd;
    StartUp() {
        WriteMusic(dir.path(), 2);
        cd = std::make_unique<testsupport::ScopedChdir>(dir.path());
        kovolib::ArchiveWriter archive;
        archive.Add("stream_data/button_move.wav", soundtest::SineWave(500));
        archive.Add("stream_data/button_enter.wav", soundtest::SineWave(500));
        const auto bytes = archive.Build();
        auto& archives = kovolib::ArchiveManager::Instance();
        // Archives are process-wide, so those left by earlier tests are dropped first.
        archives.ReleaseAll();
        // EXPECT rather than ASSERT, since ASSERT returns from the function and cannot be used in
        // a constructor.
        EXPECT_TRUE(archives.LoadFromMemory("data/stream_data.dat", 5, bytes.data(), bytes.size()));
        // Starts a fresh log, so the text checked later comes from this start-up alone.
        kovolib::SystemLog::Release();
    }
    ~StartUp() {
        kovolib::ArchiveManager::Instance().ReleaseAll();
        kovolib::SystemLog::Release();
    }
};

}  // namespace

TEST(SoundStartUp, WithTheDummyDeviceTheEffectsAndTheMusicListAreLoaded) {
    StartUp env;
    // SDL reads the variable when its audio starts, so it is set before StartUpSound.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    CSoundDriver driver;
    SoundService service;
    palvo::StartUpSound(driver, service);
    const std::string log = kovolib::SystemLog::Instance().Text();
    EXPECT_NE(log.find("\n=== SoundDriver Initialize ===\nSoundDriver Initialize ok\n"), std::string::npos) << log;
    EXPECT_TRUE(driver.IsRegistered(0));
    EXPECT_TRUE(driver.IsRegistered(1));
    EXPECT_FALSE(driver.IsRegistered(2));  // not in the archive: logged and skipped
    EXPECT_NE(log.find("RegisterSe: data/stream_data/button_cancel.wav not found"), std::string::npos);
    EXPECT_EQ(driver.GetBackEnd()->StreamList().size(), 2u);
    EXPECT_EQ(service.battleBgm(), 3);
    EXPECT_TRUE(palvo::SoundThreadRunning());
    service.PlaySe(0);
    EXPECT_EQ(service.lastSeHandle(), 2u);
    service.PlayBgmEx(1, true, 0, 0);
    {
        // The thread is running, so direct use of the driver needs the lock. The block releases it
        // before the later service calls and before ShutDownSound ends the thread.
        palvo::SoundLockGuard lock;
        EXPECT_EQ(driver.current().id, 1);
        driver.StopBgm(0);
    }
    // The sound library's diagnostics reach the system log too, each as one line.
    service.SetSeVolume(1.5f);
    service.SetSeVolume(1.0f);
    // Reads the log again because the copy above was taken before this message. The expected text
    // is converted to the CP932 bytes that the log holds.
    EXPECT_NE(kovolib::SystemLog::Instance().Text().find(
                  platform::Cp932("Qel : SeVolumeにおかしな値を入れようとしました -> 1.500000") + "\n"),
              std::string::npos);
    palvo::ShutDownSound(driver);
    EXPECT_FALSE(palvo::SoundThreadRunning());
    EXPECT_FALSE(driver.IsInitialized());
}

TEST(SoundStartUp, WithoutAnAudioDeviceTheGameGoesOnSilently) {
    StartUp env;
    setenv("SDL_AUDIODRIVER", "no-such-device", 1);
    CSoundDriver driver;
    SoundService service;
    palvo::StartUpSound(driver, service);
    // The environment is shared by the whole process, so the bad name is replaced before other
    // tests run.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string log = kovolib::SystemLog::Instance().Text();
    EXPECT_NE(log.find("SoundDriver Initialize ng\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" Failed.\n"), std::string::npos) << log;  // the driver's error text follows
    EXPECT_FALSE(driver.IsInitialized());
    service.PlaySe(0);
    EXPECT_EQ(service.lastSeHandle(), CSoundDriver::kNoDriver);
    service.PlayBgm(0, 60, 60);
    EXPECT_FLOAT_EQ(service.GetBgmVolume(), -1.0f);
    // Shutting down must also work after a failed start.
    palvo::ShutDownSound(driver);
}

TEST(SoundStress, CallsRaceTheSoundThreadAndTheDevice) {
    // The dummy device mixes on its own thread and runs the music's buffer callbacks there, while the
    // sound thread updates and this thread makes every kind of call.
    testsupport::TempDir dir;
    // Four pieces give ids 0 to 3, so the default battle music, 3, exists.
    WriteMusic(dir.path(), 4);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    CSoundDriver driver;
    ASSERT_TRUE(driver.Initialize()) << driver.GetLastError();
    driver.SetStreamDirectory(dir.path() + "/stream_data/");
    const auto wave = soundtest::SineWave(800);
    driver.RegisterSe(wave.data(), wave.size(), 0);
    SoundService service;
    service.SetSoundDriver(&driver);
    palvo::StartSoundThread(&driver);
    // A fixed seed repeats the same calls on each run; only the thread timing varies.
    uint32_t dice = 12345;
    auto roll = [&](uint32_t n) {
        dice = dice * 1664525u + 1013904223u;
        // Uses the upper 16 bits, as the low bits of such a generator repeat after short periods.
        return (dice >> 16) % n;
    };
    for (int i = 0; i < 150; ++i) {
        // Gives -1 to 3: no music, or one of the four pieces.
        const int id = static_cast<int>(roll(5)) - 1;
        // Fades of 0 to 2 updates end quickly, so slots change state often during the run.
        const int fade = static_cast<int>(roll(3));
        switch (roll(9)) {
            case 0: service.PlaySe(0); break;
            case 1: service.StopSe(); break;
            case 2: service.PlayBgm(id, fade, fade); break;
            case 3: service.PlayBgmEx(id, roll(2) == 0, fade, fade); break;
            case 4: service.PauseBgm(fade); break;
            case 5: service.StopBgm(fade); break;
            case 6: service.ResetBgm(); break;
            case 7: service.PlayBattleBgm(fade, 0); break;
            default: service.SetSeVolume(static_cast<float>(roll(10)) / 10.0f); break;
        }
        // About one call in four is followed by a pause that lets the other threads get ahead.
        if (roll(4) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Music may still be playing or fading here, so the shutdown is part of the race.
    palvo::ShutDownSound(driver);
    EXPECT_FALSE(driver.IsInitialized());
}
