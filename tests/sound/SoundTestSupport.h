#pragma once
// Fixtures shared by the sound tests: a manual output installed for a test's lifetime, and sounds made in
// code (WAVE through the WAVE writer, Ogg Vorbis through the data tool's encoder).
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "sound/AudioOutput.h"
#include "sound/StreamList.h"
#include "sound/WaveFile.h"
#include "tools/OggEncoder.h"

namespace soundtest {

class ManualOutputScope {
public:
    ManualOutputScope() { Qel::Audio::SetAudioOutput(&output); }
    ~ManualOutputScope() { Qel::Audio::SetAudioOutput(nullptr); }
    Qel::Audio::ManualAudioOutput output;
};

// frames of a sine at freq, 16-bit, the same on every channel.
inline std::vector<int16_t> Sine(size_t frames, int channels, int rate, double freq = 440.0, double gain = 0.5) {
    std::vector<int16_t> out(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        const auto v =
            static_cast<int16_t>(std::lround(std::sin(2.0 * 3.14159265358979 * freq * i / rate) * gain * 32767.0));
        for (int c = 0; c < channels; ++c) out[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = v;
    }
    return out;
}

inline std::vector<uint8_t> Bytes(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        out[2 * i] = static_cast<uint8_t>(samples[i] & 0xFF);
        out[2 * i + 1] = static_cast<uint8_t>((samples[i] >> 8) & 0xFF);
    }
    return out;
}

inline std::vector<uint8_t> SineWave(size_t frames, int channels = 1, int rate = 22050) {
    return Qel::WriteWave(Qel::PcmFormat(static_cast<uint16_t>(channels), static_cast<uint32_t>(rate), 16),
                          Bytes(Sine(frames, channels, rate)));
}

inline std::vector<uint8_t> SineOgg(size_t frames, int channels = 1, int rate = 22050,
                                    const std::vector<std::string>& comments = {}) {
    return datatool::EncodeOggVorbis(Sine(frames, channels, rate), channels, rate, comments);
}

// A music-list record for headerless 16-bit stereo PCM at 22050 Hz.
inline Qel::StreamRecord PcmRecord(const std::string& path, uint32_t dataEnd) {
    Qel::StreamRecord r;
    r.fileName = path;
    r.formatKind = Qel::kStreamPcm;
    r.channels = 2;
    r.sampleRate = 22050;
    r.blockAlign = 4;
    r.avgBytesPerSec = 88200;
    r.bitsPerSample = 16;
    r.dataEnd = dataEnd;
    return r;
}

}  // namespace soundtest
