#pragma once
// The endpoint the mixer plays into. The back end brings it up in the order its initialisation fixes:
// the platform's audio layer, the details of the output device, then the device itself, which from then
// on pulls mixed frames on its own thread. The platform's audio device is the default; tests install a manual
// output that opens nothing and is pumped by hand.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/AudioDevice.h"

namespace Qel::Audio {

class Mixer;

struct DeviceDetails {
    std::string driverName;
    uint32_t sampleRate = 0;  // the rate the mixer runs at
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Brings the platform's audio layer up; balanced by ShutdownSubsystem.
    virtual bool InitializeSubsystem() = 0;
    virtual void ShutdownSubsystem() = 0;
    virtual bool GetDeviceDetails(DeviceDetails* details) = 0;
    // Opens the device and starts pulling from mixer.
    virtual bool Open(Mixer* mixer) = 0;
    // Stops pulling; returns only when no mixing runs any more.
    virtual void Close() = 0;
};

// The output the back end uses: the installed one, else the platform's audio device.
AudioOutput& CurrentAudioOutput();
// Installs an output (not owned); null restores the platform's audio device.
void SetAudioOutput(AudioOutput* output);

// The platform's audio device: float stereo at the mixer's rate, pulled from the mixer.
class DeviceAudioOutput : public AudioOutput {
public:
    bool InitializeSubsystem() override;
    void ShutdownSubsystem() override;
    bool GetDeviceDetails(DeviceDetails* details) override;
    bool Open(Mixer* mixer) override;
    void Close() override;

private:
    platform::AudioDevice device_;
};

// An output that opens nothing: tests pump the mixer through it, and can make any step fail.
class ManualAudioOutput : public AudioOutput {
public:
    enum class FailStep { None, Subsystem, Details, Open };

    void SetFailStep(FailStep step) { fail_ = step; }
    bool InitializeSubsystem() override;
    void ShutdownSubsystem() override;
    bool GetDeviceDetails(DeviceDetails* details) override;
    bool Open(Mixer* mixer) override;
    void Close() override;

    bool IsOpen() const { return mixer_ != nullptr; }
    int subsystemUsers() const { return subsystemUsers_; }
    // Mixes frames (nothing while closed) and returns them, interleaved stereo.
    const std::vector<float>& Pump(uint32_t frames);
    // Pumps whole passes until about ms milliseconds of output have been mixed.
    void PumpMs(uint32_t ms);

private:
    FailStep fail_ = FailStep::None;
    Mixer* mixer_ = nullptr;
    int subsystemUsers_ = 0;
    std::vector<float> out_;
};

}  // namespace Qel::Audio
