/*
 * Connects the mixer to whatever pulls sound from it: the platform's device, or an output that is
 * pumped by hand. SetAudioOutput swaps the one that CurrentAudioOutput returns. Open hands over
 * the mixer without giving up its ownership, so the mixer has to live until Close has returned.
 */
#include "sound/AudioOutput.h"

#include <atomic>

#include "sound/Mixer.h"

namespace Qel::Audio {
namespace {

std::atomic<AudioOutput*> g_output{nullptr};

// user is the mixer that DeviceAudioOutput::Open passes along with this function.
void PullFrames(void* user, float* out, uint32_t frames) { static_cast<Mixer*>(user)->Mix(out, frames); }

}  // namespace

AudioOutput& CurrentAudioOutput() {
    static DeviceAudioOutput device;
    AudioOutput* installed = g_output.load();
    return installed ? *installed : device;
}

void SetAudioOutput(AudioOutput* output) { g_output.store(output); }

bool DeviceAudioOutput::InitializeSubsystem() { return platform::InitializeAudio(); }

void DeviceAudioOutput::ShutdownSubsystem() { platform::ShutdownAudio(); }

bool DeviceAudioOutput::GetDeviceDetails(DeviceDetails* details) {
    const char* driver = platform::CurrentAudioDriver();
    if (!driver) return false;
    details->driverName = driver;
    details->sampleRate = Mixer::kDefaultRate;
    return true;
}

bool DeviceAudioOutput::Open(Mixer* mixer) {
    return device_.Open(mixer->outputRate(), Mixer::kOutputChannels, PullFrames, mixer);
}

void DeviceAudioOutput::Close() { device_.Close(); }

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
    // Cleared to silence first, so a closed output still returns the full length, all zeros.
    out_.assign(static_cast<size_t>(frames) * Mixer::kOutputChannels, 0.0f);
    if (mixer_) mixer_->Mix(out_.data(), frames);
    return out_;
}

void ManualAudioOutput::PumpMs(uint32_t ms) {
    if (!mixer_) return;
    // The product is taken in 64 bits: 48000 frames a second times 100000 ms is 4.8 billion, past
    // the 32-bit range. The division drops a partial frame, and the loop below rounds up to whole
    // passes.
    const uint32_t frames = static_cast<uint32_t>(static_cast<uint64_t>(mixer_->outputRate()) * ms / 1000);
    std::vector<float> scratch(static_cast<size_t>(Mixer::kPassFrames) * Mixer::kOutputChannels);
    for (uint32_t done = 0; done < frames; done += Mixer::kPassFrames) mixer_->Mix(scratch.data(), Mixer::kPassFrames);
}

}  // namespace Qel::Audio
