/*
 * Opens one SDL output device and lets SDL's audio thread fetch samples through the caller's
 * callback. Open stores the callback first, then starts the device.
 */
#include "platform/AudioDevice.h"

#include <SDL.h>

namespace platform {

bool InitializeAudio() { return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }

void ShutdownAudio() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

const char* CurrentAudioDriver() { return SDL_GetCurrentAudioDriver(); }

AudioDevice::~AudioDevice() { Close(); }

void AudioDevice::Pull(void* self, uint8_t* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    // bytes counts the samples of all channels: 8192 bytes of stereo floats are 8192 / (4 * 2) =
    // 1024 frames.
    const uint32_t frames = static_cast<uint32_t>(bytes) / (sizeof(float) * static_cast<uint32_t>(device->channels_));
    device->pull_(device->user_, reinterpret_cast<float*>(stream), frames);
}

bool AudioDevice::Open(uint32_t rate, int channels, PullCallback pull, void* user) {
    // Must come before the fields change, as a running callback reads them without a lock.
    Close();
    channels_ = channels;
    pull_ = pull;
    user_ = user;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(rate);
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = 1024;
    want.callback = &AudioDevice::Pull;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts our float samples to whatever the hardware wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    // SDL opens a device paused; without this call no sample is ever pulled.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioDevice::Close() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
}

}  // namespace platform
