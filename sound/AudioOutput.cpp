#include "sound/AudioOutput.h"

#include <SDL.h>

#include <atomic>

#include "sound/Mixer.h"

namespace Qel::Audio {
namespace {

std::atomic<AudioOutput*> g_output{nullptr};

void SDLCALL PullFrames(void* user, Uint8* stream, int length) {
    auto* mixer = static_cast<Mixer*>(user);
    const uint32_t frames = static_cast<uint32_t>(length) / (sizeof(float) * Mixer::kOutputChannels);
    mixer->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

AudioOutput& CurrentAudioOutput() {
    static SdlAudioOutput sdl;
    AudioOutput* installed = g_output.load();
    return installed ? *installed : sdl;
}

void SetAudioOutput(AudioOutput* output) { g_output.store(output); }

bool SdlAudioOutput::InitializeSubsystem() { return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }

void SdlAudioOutput::ShutdownSubsystem() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

bool SdlAudioOutput::GetDeviceDetails(DeviceDetails* details) {
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver) return false;
    details->driverName = driver;
    details->sampleRate = Mixer::kDefaultRate;
    return true;
}

bool SdlAudioOutput::Open(Mixer* mixer) {
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(mixer->outputRate());
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kOutputChannels;
    want.samples = 1024;
    want.callback = PullFrames;
    want.userdata = mixer;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts our float stereo to whatever the hardware wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioOutput::Close() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
}

bool ManualAudioOutput::InitializeSubsystem() {
    if (fail_ == FailStep::Subsystem) return false;
    ++subsystemUsers_;
    return true;
}

void ManualAudioOutput::ShutdownSubsystem() { --subsystemUsers_; }

bool ManualAudioOutput::GetDeviceDetails(DeviceDetails* details) {
    if (fail_ == FailStep::Details) return false;
    details->driverName = "manual";
    details->sampleRate = Mixer::kDefaultRate;
    return true;
}

bool ManualAudioOutput::Open(Mixer* mixer) {
    if (fail_ == FailStep::Open) return false;
    mixer_ = mixer;
    return true;
}

void ManualAudioOutput::Close() { mixer_ = nullptr; }

const std::vector<float>& ManualAudioOutput::Pump(uint32_t frames) {
    out_.assign(static_cast<size_t>(frames) * Mixer::kOutputChannels, 0.0f);
    if (mixer_) mixer_->Mix(out_.data(), frames);
    return out_;
}

void ManualAudioOutput::PumpMs(uint32_t ms) {
    if (!mixer_) return;
    const uint32_t frames = static_cast<uint32_t>(static_cast<uint64_t>(mixer_->outputRate()) * ms / 1000);
    std::vector<float> scratch(static_cast<size_t>(Mixer::kPassFrames) * Mixer::kOutputChannels);
    for (uint32_t done = 0; done < frames; done += Mixer::kPassFrames) mixer_->Mix(scratch.data(), Mixer::kPassFrames);
}

}  // namespace Qel::Audio
