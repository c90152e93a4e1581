#pragma once
// The sound back end: the mixer and its output device, one voice per sound effect being played, the
// music list and three music stream slots, and the two volumes.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sound/AudioOutput.h"
#include "sound/Mixer.h"
#include "sound/StreamList.h"

namespace Qel {
class SoundHolder;
}

namespace Qel::Core {

class CStream;

class CDirectXDriver {
public:
    static constexpr int kStreamSlots = 3;

    CDirectXDriver();
    virtual ~CDirectXDriver();
    CDirectXDriver(const CDirectXDriver&) = delete;
    CDirectXDriver& operator=(const CDirectXDriver&) = delete;

    // Brings up the output's audio layer, the mixer, the device and the three stream slots. False with the
    // error text kept on any failure (everything already brought up is taken down again).
    bool Initialize();
    void Shutdown();
    // Collects finished sound-effect voices, services the streams that play or fade, and closes the streams let
    // go while they faded out once their fade has ended.
    void Update();
    void ReleaseEngine();

    // Starts one play of a sound on a voice of its own; 0 when the voice cannot be made or the sound
    // yields no samples.
    uint64_t PlaySe(const SoundHolder& sound);
    void StopSe(uint64_t handle);
    int ReapVoices();
    void ApplySeVolume();

    bool LoadStreamList(const std::string& dir);
    // Opens the listed music on the slot. A slot whose music still sounds (playing, or fading out to a stop)
    // gets a stream of its own for the new music: the old one is let go with its fade, which plays out on
    // the sound thread's updates instead of holding up the caller (a playing one fades over one tick).
    bool PrepareStream(int id, int slot);
    void PlaySlot(int slot, int fadeInTicks, bool loop);
    void PauseSlot(int slot, int fadeOutTicks);
    void StopSlot(int slot, int fadeOutTicks);
    int GetSlotState(int slot) const;

    bool IsInitialized() const { return initialized_; }
    const std::string& GetErrorText() const { return errorText_; }
    float SeVolume() const { return seVolume_; }
    float StreamVolume() const { return streamVolume_; }
    void SetSeVolumeValue(float v) { seVolume_ = v; }
    void SetStreamVolumeValue(float v) { streamVolume_ = v; }

    // For tests and diagnostics.
    Audio::Mixer* GetMixer() const { return mixer_.get(); }
    const Audio::SourceVoice* FindSeVoice(uint64_t handle) const;
    size_t SeVoiceCount() const { return voices_.size(); }
    const std::vector<StreamRecord>& StreamList() const { return streamList_; }
    CStream* GetStream(int slot) const;
    // The streams let go while they still faded out, oldest first; each is closed by the update after its fade.
    size_t FadingOutCount() const { return fadingOut_.size(); }
    const CStream* GetFadingOut(size_t i) const { return i < fadingOut_.size() ? fadingOut_[i].get() : nullptr; }
    const Audio::DeviceDetails& DeviceDetails() const { return details_; }

private:
    struct SeVoice {
        Audio::SourceVoice* voice;
        std::unique_ptr<uint8_t[]> pcm;
    };
    void DestroySeVoice(SeVoice& entry);

    Audio::AudioOutput* output_ = nullptr;  // the output in use while brought up
    std::unique_ptr<Audio::Mixer> mixer_;   // the engine
    bool deviceOpen_ = false;               // the mastering voice
    bool subsystemUp_ = false;
    Audio::DeviceDetails details_;
    bool initialized_ = false;
    std::map<uint64_t, SeVoice> voices_;
    std::vector<StreamRecord> streamList_;
    std::string streamDir_;
    std::unique_ptr<CStream> streams_[kStreamSlots];
    std::vector<std::unique_ptr<CStream>> fadingOut_;
    uint64_t nextHandle_ = 1;
    float seVolume_ = 1.0f;
    float streamVolume_ = 1.0f;
    std::string errorText_;
};

}  // namespace Qel::Core
