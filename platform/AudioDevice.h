#pragma once
// The SDL2 audio device: interleaved float samples pulled through a callback on the device's own thread.
// SDL converts what it is given to whatever the hardware takes.
#include <cstdint>

namespace platform {

// Starts SDL's audio system; balanced by ShutdownAudio.
bool InitializeAudio();
void ShutdownAudio();
// The name of the audio driver in use; null when there is none.
const char* CurrentAudioDriver();

class AudioDevice {
public:
    // Fills frames frames of interleaved float samples at out; runs on the device's thread.
    using PullCallback = void (*)(void* user, float* out, uint32_t frames);

    AudioDevice() = default;
    // Closes the device.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the default output at the rate with the channel count and starts pulling; false when no device
    // opens. A device already open is closed first.
    bool Open(uint32_t rate, int channels, PullCallback pull, void* user);
    // Stops pulling; returns only when no callback runs any more. Nothing happens while closed.
    void Close();
    bool IsOpen() const { return device_ != 0; }

private:
    // The device's callback: bytes bytes of samples for the pull callback.
    static void Pull(void* self, uint8_t* stream, int bytes);

    uint32_t device_ = 0;
    int channels_ = 0;
    PullCallback pull_ = nullptr;
    void* user_ = nullptr;
};

}  // namespace platform
