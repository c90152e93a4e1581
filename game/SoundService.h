#pragma once
// The game's side of the sound: the calls every part of the game plays sound through (the hub forwards
// to them), the sound lock they all take, the sound thread that updates the driver about every 17 ms,
// the table of sound effects and the start-up and shutdown of the sound.
#include <array>
#include <cstdint>

namespace Qel::Core {
class CSoundDriver;
}

namespace palvo {

// The sound lock: every driver call of the game holds it, and the sound thread holds it around Update.
void SoundLock();
void SoundUnlock();

class SoundLockGuard {
public:
    SoundLockGuard() { SoundLock(); }
    ~SoundLockGuard() { SoundUnlock(); }
    SoundLockGuard(const SoundLockGuard&) = delete;
    SoundLockGuard& operator=(const SoundLockGuard&) = delete;
};

// Starts the thread that updates driver whenever more than 16 ms (of platform::NowMs) have passed since
// its last update, and then sleeps 12 ms. A thread already running is stopped first.
void StartSoundThread(Qel::Core::CSoundDriver* driver);
// Asks the thread to stop and waits until it has left its loop, so the driver may be finalised at once.
// Does nothing when no thread runs.
void StopSoundThread();
bool SoundThreadRunning();

// The sound calls of the game. Fade lengths are in sound-thread ticks (60 is about a second). Every call
// takes the sound lock around its driver call; without a driver (or with a failed one) every call is
// harmless and silent.
class SoundService {
public:
    static constexpr int kDefaultBattleBgm = 3;

    // Keeps the game's driver (not owned); the battle music becomes 3.
    void SetSoundDriver(Qel::Core::CSoundDriver* driver);
    Qel::Core::CSoundDriver* GetSoundDriver() const { return driver_; }

    // Plays a sound effect and keeps its handle; StopSe stops that one if it still plays.
    void PlaySe(int id);
    void StopSe();
    // Area music: cross-fades to id when no area music is current, else resumes the paused music (if
    // any) and plays nothing new. Either way id becomes the current area music.
    void PlayBgm(int id, int fadeIn, int fadeOut);
    // Screen music: cross-fades to id; the current area music is not touched.
    void PlayBgmEx(int id, bool loop, int fadeIn, int fadeOut);
    // Cross-fades to the battle music, which then goes back to 3.
    void PlayBattleBgm(int fadeIn, int fadeOut);
    void SetBattleBgm(int id) { battleBgm_ = id; }
    int GetCurrentBgm() const { return currentBgm_; }
    void PauseBgm(int fadeOut);
    void StopBgm(int fadeOut);
    // Forgets the paused music; no area music is current any more.
    void ResetBgm();
    // 0..1; -1 without a working driver. Values outside 0..1 are reported and applied.
    float GetBgmVolume() const;
    float GetSeVolume() const;
    void SetBgmVolume(float v);
    void SetSeVolume(float v);

    uint64_t lastSeHandle() const { return lastSe_; }
    int battleBgm() const { return battleBgm_; }

private:
    Qel::Core::CSoundDriver* driver_ = nullptr;
    uint64_t lastSe_ = 0;
    int battleBgm_ = -1;
    int currentBgm_ = -1;
};

// The 31 sound effects, in the order of their registration at start-up.
struct SoundEffectFile {
    int id;
    const char* path;  // archive entry
};
extern const std::array<SoundEffectFile, 31> kSoundEffectFiles;

// Hands the archive entry at path to the driver under id; an entry that is missing registers nothing.
void RegisterSe(Qel::Core::CSoundDriver& driver, const char* path, int id);

// The sound steps of the game's start-up, in order: driver initialisation (logged; on failure the game
// goes on silent), the music list from "stream_data/", the service takes the driver, the 31 sound effects
// from the archives, the sound thread, and ResetBgm.
void StartUpSound(Qel::Core::CSoundDriver& driver, SoundService& service);
// The shutdown: the thread is stopped and joined before the driver is finalised.
void ShutDownSound(Qel::Core::CSoundDriver& driver);

}  // namespace palvo
