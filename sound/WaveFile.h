#pragma once
// The WAVE file format: "RIFF", a 32-bit size, "WAVE", then chunks of a four-byte id and a 32-bit
// little-endian size. The reader walks the chunks up to the "data" chunk; the writer makes the plain
// PCM files the data tool and the tests use.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sound/Mixer.h"

namespace Qel {

enum class WaveParse {
    Ok,
    NotWave,    // no "RIFF" ... "WAVE" header
    NotPcm,     // the format chunk's tag is not 1
    Malformed,  // a chunk runs past the data, a short format chunk, data before the format, no data chunk
};

struct WaveChunks {
    Audio::WaveFormat format;
    const uint8_t* data = nullptr;  // the samples, in place
    uint32_t dataSize = 0;
};

// Walks the chunks of the file held in (bytes, size). Every chunk size is checked against what remains;
// chunks other than "fmt " and "data" are skipped by their stated size (no pad byte is added, as the
// files this reads are written).
WaveParse ParseWave(const uint8_t* bytes, size_t size, WaveChunks* out);

// A PCM WAVE file: header, a 16-byte format chunk and the data chunk.
std::vector<uint8_t> WriteWave(const Audio::WaveFormat& format, const uint8_t* pcm, size_t size);
inline std::vector<uint8_t> WriteWave(const Audio::WaveFormat& format, const std::vector<uint8_t>& pcm) {
    return WriteWave(format, pcm.data(), pcm.size());
}

// A PCM format from its three numbers; block align and bytes per second follow from them.
Audio::WaveFormat PcmFormat(uint16_t channels, uint32_t sampleRate, uint16_t bitsPerSample);

}  // namespace Qel
