/*
 * Plays the game's music and effects through one sound driver, which a background thread updates
 * about every 17 ms. The driver calls of SoundService and the thread's Update take the same
 * process-wide lock, so they do not overlap. StartUpSound brings the driver up, gives it to the
 * service, registers the effects and only then starts the thread; ShutDownSound joins the thread
 * before it finalises the driver. The service also records the current area music, which decides
 * whether PlayBgm starts a piece or resumes the paused one.
 */
#include "game/SoundService.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/assets/ArchiveManager.h"
#include "engine/base/SystemLog.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "sound/Debug.h"
#include "sound/SoundDriver.h"

namespace palvo {
namespace {

// The lock lives as long as the process, so it is never destroyed while the thread or the driver's
// shutdown might still use it.
std::mutex& TheSoundLock() {
    static std::mutex* lock = new std::mutex;
    return *lock;
}

// The atomics are what the running loop reads; control serialises starting, stopping and the
// joinable query. The destructor stops the thread because destroying a std::thread that is still
// joinable terminates the program.
struct SoundThread {
    std::atomic<bool> stop{false};
    std::atomic<Qel::Core::CSoundDriver*> driver{nullptr};
    std::thread thread;
    std::mutex control;  // start and stop

    ~SoundThread() { Stop(); }

    // May be called repeatedly, since a joined thread is no longer joinable. The caller must not
    // hold the sound lock: the thread may be waiting for it before its Update, and the join would
    // then never return.
    void Stop() {
        std::lock_guard<std::mutex> guard(control);
        stop.store(true);
        if (thread.joinable()) thread.join();
    }
};

SoundThread& TheSoundThread() {
    static SoundThread t;
    return t;
}

void SoundThreadMain(SoundThread* t) {
    uint32_t last = platform::NowMs();
    while (!t->stop.load()) {
        // Both times are unsigned 32-bit values, so the difference stays right when the counter
        // wraps: last 0xFFFFFFF8 and now 9 give 17, which is due, while a difference of 16 is not.
        const uint32_t now = platform::NowMs();
        if (now - last > 16) {
            {
                // The lock is held in this inner block only, so calls from the game are not
                // blocked during the 12 ms sleep.
                SoundLockGuard lock;
                if (Qel::Core::CSoundDriver* driver = t->driver.load()) driver->Update();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(12));
            // Takes the time read before Update, so the update and the sleep count towards the
            // next interval. With now at 1017 the next update is due at 1034; ticks missed in a
            // long update are not made up.
            last = now;
        } else {
            // Waiting for the next tick sleeps instead of spinning on a core.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

}  // namespace

void SoundLock() { TheSoundLock().lock(); }
void SoundUnlock() { TheSoundLock().unlock(); }

void StartSoundThread(Qel::Core::CSoundDriver* driver) {
    SoundThread& t = TheSoundThread();
    // Stop locks control itself, and std::mutex is not recursive, so this call has to come before
    // the guard below.
    t.Stop();
    std::lock_guard<std::mutex> guard(t.control);
    // Must be cleared before the thread is created, or the loop would see the old stop request and
    // end at once.
    t.stop.store(false);
    t.driver.store(driver);
    t.thread = std::thread(SoundThreadMain, &t);
}

void StopSoundThread() { TheSoundThread().Stop(); }

bool SoundThreadRunning() {
    SoundThread& t = TheSoundThread();
    std::lock_guard<std::mutex> guard(t.control);
    // Joinable means started and not yet joined.
    return t.thread.joinable();
}

void SoundService::SetSoundDriver(Qel::Core::CSoundDriver* driver) {
    driver_ = driver;
    battleBgm_ = kDefaultBattleBgm;
}

void SoundService::PlaySe(int id) {
    if (!driver_) return;
    SoundLockGuard lock;
    // Only the latest handle is kept, so after two effects in a row StopSe reaches the second one
    // alone.
    lastSe_ = driver_->PlaySe(id);
}

void SoundService::StopSe() {
    if (!driver_) return;
    SoundLockGuard lock;
    driver_->StopSe(lastSe_);
}

void SoundService::PlayBgm(int id, int fadeIn, int fadeOut) {
    if (driver_) {
        SoundLockGuard lock;
        // After ResetBgm, PlayBgm(5) starts 5; a following PlayBgm(8) only resumes what is paused
        // and records 8. The resume uses fadeIn and ignores fadeOut.
        if (currentBgm_ < 0)
            driver_->Play(id, false, true, 7, fadeIn, fadeOut);
        else
            driver_->ResumePaused(true, fadeIn);
    }
    currentBgm_ = id;
}

void SoundService::PlayBgmEx(int id, bool loop, int fadeIn, int fadeOut) {
    if (!driver_) return;
    SoundLockGuard lock;
    driver_->Play(id, false, loop, 7, fadeIn, fadeOut);
}

void SoundService::PlayBattleBgm(int fadeIn, int fadeOut) {
    if (driver_) {
        SoundLockGuard lock;
        driver_->Play(battleBgm_, false, true, 7, fadeIn, fadeOut);
    }
    // A choice made with SetBattleBgm lasts for one call: after SetBattleBgm(9) the first battle
    // plays 9 and the next one 3. The choice is used up even without a driver.
    battleBgm_ = kDefaultBattleBgm;
}

void SoundService::PauseBgm(int fadeOut) {
    if (!driver_) return;
    SoundLockGuard lock;
    driver_->PauseBgm(fadeOut);
}

void SoundService::StopBgm(int fadeOut) {
    if (!driver_) return;
    SoundLockGuard lock;
    driver_->StopBgm(fadeOut);
}

void SoundService::ResetBgm() {
    if (driver_) {
        SoundLockGuard lock;
        driver_->ForgetPaused();
    }
    // With no current area music the next PlayBgm starts its piece instead of resuming.
    currentBgm_ = -1;
}

float SoundService::GetBgmVolume() const {
    if (!driver_) return -1.0f;
    SoundLockGuard lock;
    return driver_->GetStreamVolume();
}

float SoundService::GetSeVolume() const {
    if (!driver_) return -1.0f;
    SoundLockGuard lock;
    return driver_->GetSeVolume();
}

// The setters hold the lock too: the effect volume walks the playing voices that the thread's Update
// prunes, and the music volume is read by the thread's fade steps.
void SoundService::SetBgmVolume(float v) {
    if (!driver_) return;
    SoundLockGuard lock;
    driver_->SetStreamVolume(v);
}

void SoundService::SetSeVolume(float v) {
    if (!driver_) return;
    SoundLockGuard lock;
    driver_->SetSeVolume(v);
}

// The ids 0 to 30 each occur once, and the row order sets only the order of registration. Too few
// rows would still compile, leaving entries with id 0 and a null path at the end that StartUpSound
// would hand to RegisterSe.
const std::array<SoundEffectFile, 31> kSoundEffectFiles = {{
    {28, "data/stream_data/button_start.wav"},  {0, "data/stream_data/button_move.wav"},
    {1, "data/stream_data/button_enter.wav"},   {2, "data/stream_data/button_cancel.wav"},
    {3, "data/stream_data/button_warning.wav"}, {29, "data/stream_data/button_menu.wav"},
    {30, "data/stream_data/battle_start.wav"},  {4, "data/stream_data/battle_end.ogg"},
    {5, "data/stream_data/hit01.wav"},          {6, "data/stream_data/hit02.wav"},
    {7, "data/stream_data/hit03.wav"},          {8, "data/stream_data/hit04.wav"},
    {9, "data/stream_data/hit05.wav"},          {10, "data/stream_data/hit06.wav"},
    {11, "data/stream_data/cut01.wav"},         {12, "data/stream_data/cut02.wav"},
    {13, "data/stream_data/cut03.wav"},         {14, "data/stream_data/cut04.wav"},
    {15, "data/stream_data/cut05.wav"},         {16, "data/stream_data/cut06.wav"},
    {17, "data/stream_data/cut07.wav"},         {18, "data/stream_data/cut08.wav"},
    {19, "data/stream_data/cut09.wav"},         {20, "data/stream_data/cut10.wav"},
    {21, "data/stream_data/cut11.wav"},         {22, "data/stream_data/swing01.wav"},
    {23, "data/stream_data/swing02.wav"},       {24, "data/stream_data/swing03.wav"},
    {25, "data/stream_data/swing04.wav"},       {26, "data/stream_data/swing05.wav"},
    {27, "data/stream_data/step01.wav"},
}};

// Takes no sound lock itself; StartUpSound calls it before starting the thread.
void RegisterSe(Qel::Core::CSoundDriver& driver, const char* path, int id) {
    int32_t size = 0;
    const uint8_t* data = kovolib::ArchiveManager::Instance().GetFile(path, &size);
    if (!data) {
        kovolib::SystemLog::Instance().Printf("RegisterSe: %s not found (sound effect %d)", path, id);
        return;
    }
    driver.RegisterSe(data, static_cast<size_t>(size), id);
}

namespace {

// The sound library's diagnostics reach the system log as well as standard error. Its texts are UTF-8; the log
// holds cp932.
void LogSoundDiagnostic(const char* line) { kovolib::SystemLog::Instance().AddLine(platform::Utf8ToCp932(line)); }

}  // namespace

void StartUpSound(Qel::Core::CSoundDriver& driver, SoundService& service) {
    // Set before Initialize so that diagnostics from the driver's start reach the system log.
    Qel::SetDebugSink(&LogSoundDiagnostic);
    kovolib::SystemLog& log = kovolib::SystemLog::Instance();
    log.Printf("\n=== SoundDriver Initialize ===");
    if (driver.Initialize()) {
        log.Printf("SoundDriver Initialize ok");
    } else {
        log.Printf("SoundDriver Initialize ng");
        log.Printf("%s", driver.GetLastError().c_str());
        driver.Finalize();
    }
    driver.SetStreamDirectory("stream_data/");
    // Done even after a failed initialisation, so the service then holds a driver that is not
    // running rather than null.
    service.SetSoundDriver(&driver);
    for (const SoundEffectFile& se : kSoundEffectFiles) RegisterSe(driver, se.path, se.id);
    StartSoundThread(&driver);
    service.ResetBgm();
}

void ShutDownSound(Qel::Core::CSoundDriver& driver) {
    StopSoundThread();
    driver.Finalize();
    // Removed last, so that messages from Finalize are still logged.
    Qel::SetDebugSink(nullptr);
}

}  // namespace palvo
