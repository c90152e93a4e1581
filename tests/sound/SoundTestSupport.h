#pragma once
// Fixtures shared by the sound tests: a manual output installed for a test's lifetime, and sounds made in
// code (WAVE through the WAVE writer, Ogg Vorbis through the data tool's encoder).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/ByteIO.h"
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

// Mends the checksum of the Ogg page at p: CRC-32 with the polynomial 0x04C11DB7, unreflected, over the page
// with the checksum field zeroed.
inline void MendPageChecksum(uint8_t* p) {
    const size_t segments = p[26];
    size_t length = 27 + segments;
    for (size_t k = 0; k < segments; ++k) length += p[27 + k];
    platform::StoreU32(p + 22, 0);
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        crc ^= static_cast<uint32_t>(p[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    platform::StoreU32(p + 22, crc);
}

// The offset of the Ogg page with the given index (0: the identification header), or the size when there is none.
inline size_t PageOffset(const std::vector<uint8_t>& ogg, int index) {
    for (size_t i = 0; i + 4 <= ogg.size(); ++i)
        if (std::equal(ogg.begin() + static_cast<long>(i), ogg.begin() + static_cast<long>(i) + 4, "OggS") &&
            index-- == 0)
            return i;
    return ogg.size();
}

// Damaged Ogg files that still open but whose first read fails.
// A broken capture pattern on the first page after the two header pages: a hole in the stream.
inline void DamageFirstAudioPage(std::vector<uint8_t>* ogg) { (*ogg)[PageOffset(*ogg, 2)] ^= 0x5A; }
// One bit of the setup header changed on a page whose checksum still holds (what a fuzzer finds): on 3000 mono
// frames at 22050 Hz, reading the decoder on after its failure divided by zero inside the decoding library.
inline std::vector<uint8_t> OggWithBrokenSetup() {
    auto ogg = SineOgg(3000, 1, 22050);
    uint8_t* page = ogg.data() + PageOffset(ogg, 1);
    page[438] ^= 0x01;
    MendPageChecksum(page);
    return ogg;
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

// Two Ogg files that open but fail at their first read: a damaged first audio page, a broken set-up header.
inline std::vector<std::pair<const char*, std::vector<uint8_t>>> OggFilesFailingTheirFirstRead() {
    auto hole = SineOgg(20000, 1, 22050);
    DamageFirstAudioPage(&hole);
    return {{"hole.ogg", hole}, {"setup.ogg", OggWithBrokenSetup()}};
}

}  // namespace soundtest
