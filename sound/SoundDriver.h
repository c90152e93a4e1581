#pragma once
// The sound driver the game talks to: the back end, the registered sound effects by id and the music
// bookkeeping. Music plays on stream slots 0 and 1 in turn, so a new music fades in on one while the old
// one fades out on the other; the paused music is remembered so it can be resumed where it stopped, and a
// switch whose slot is still busy is carried out by a later Update.
//
// Every call is made under the game's sound lock; nothing here locks by itself.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Qel {
class SoundHolder;
}

namespace Qel::Core {

class CDirectXDriver;

struct MusicRequest {
    int id = -1;
    int slot = -1;
    int fadeIn = 0;
    bool loop = true;
};

class CSoundDriver {
public:
    // PlaySe's result when there is no working driver.
    static constexpr uint64_t kNoDriver = ~uint64_t{0};

    CSoundDriver();
    virtual ~CSoundDriver();
    CSoundDriver(const CSoundDriver&) = delete;
    CSoundDriver& operator=(const CSoundDriver&) = delete;

    bool Initialize();
    // The back end's last error text (empty without a back end).
    std::string GetLastError() const;
    // Shuts the back end down and forgets the sound effects; may be called again.
    void Finalize();
    void SetStreamDirectory(const std::string& dir);
    void RegisterSe(const void* data, size_t size, int id);
    uint64_t PlaySe(int id);
    void StopSe(uint64_t handle);
    void Update();

    float GetSeVolume() const;
    float GetStreamVolume() const;
    void SetSeVolume(float v);
    void SetStreamVolume(float v);

    // Music. kind: 5 pauses the music that plays now, 7 stops it, anything else leaves it playing.
    void Play(int id, bool resume, bool loop, int kind, int fadeInTicks, int fadeOutTicks);
    void PlayNew(int id, int fadeInTicks, bool loop);
    void Resume(int id, int fadeInTicks, bool loop);
    void ResumePaused(bool loop, int fadeInTicks);
    void PauseBgm(int fadeOutTicks);
    void StopBgm(int fadeOutTicks);
    void ForgetPaused();

    bool IsInitialized() const { return initialized_; }
    CDirectXDriver* GetBackEnd() const { return backEnd_.get(); }
    bool IsRegistered(int id) const { return seTable_.count(id) != 0; }
    const MusicRequest& current() const { return current_; }
    const MusicRequest& pending() const { return pending_; }
    const MusicRequest& paused() const { return paused_; }
    bool switchPending() const { return switchPending_; }

private:
    void RunPendingSwitch();

    std::map<int, std::unique_ptr<SoundHolder>> seTable_;
    std::unique_ptr<CDirectXDriver> backEnd_;
    MusicRequest current_;
    MusicRequest pending_;
    MusicRequest paused_;
    bool switchPending_ = false;
    bool initialized_ = false;
};

}  // namespace Qel::Core
