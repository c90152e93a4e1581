/*
 * Reads and writes PCM WAVE data in memory. ParseWave copies the format numbers out but points at
 * the samples inside the caller's buffer, so that buffer must outlive the WaveChunks. WriteWave
 * lays the chunks down in the order the reader demands, format before data, and takes its numbers
 * from a WaveFormat such as PcmFormat makes.
 */
#include "sound/WaveFile.h"

#include <cstring>

#include "platform/ByteIO.h"

namespace Qel {

WaveParse ParseWave(const uint8_t* bytes, size_t size, WaveChunks* out) {
    platform::ByteReader r(bytes, size);
    const uint8_t* riff = r.Bytes(4);
    if (!riff || std::memcmp(riff, "RIFF", 4) != 0) return WaveParse::NotWave;
    r.U32();  // the RIFF size is not relied on: the chunks are bounded by the data itself
    const uint8_t* wave = r.Bytes(4);
    if (!wave || std::memcmp(wave, "WAVE", 4) != 0) return WaveParse::NotWave;

    bool haveFormat = false;
    while (r.remaining() >= 8) {
        const uint8_t* id = r.Bytes(4);
        const uint32_t chunkSize = r.U32();
        // Compared before the addition below, so chunkEnd can neither pass the end of the data nor
        // wrap.
        if (chunkSize > r.remaining()) return WaveParse::Malformed;
        const size_t chunkEnd = r.pos() + chunkSize;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (chunkSize < 16) return WaveParse::Malformed;
            Audio::WaveFormat f;
            f.formatTag = r.U16();
            if (f.formatTag != Audio::kFormatPcm) return WaveParse::NotPcm;
            f.channels = r.U16();
            f.samplesPerSec = r.U32();
            f.avgBytesPerSec = r.U32();
            f.blockAlign = r.U16();
            f.bitsPerSample = r.U16();
            // A file that ends without a data chunk is Malformed but has already set this; only Ok
            // means both members are filled.
            out->format = f;
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (!haveFormat) return WaveParse::Malformed;
            out->data = r.cursor();
            out->dataSize = chunkSize;
            return WaveParse::Ok;
        }
        // Also steps over what a format chunk holds past its first 16 bytes.
        r.Seek(chunkEnd);
    }
    return WaveParse::Malformed;
}

std::vector<uint8_t> WriteWave(const Audio::WaveFormat& format, const uint8_t* pcm, size_t size) {
    platform::ByteWriter w;
    w.Text("RIFF");
    // Counts what follows this field: 36 bytes of headers plus the samples, so 100 bytes of PCM
    // give 136.
    w.U32(static_cast<uint32_t>(4 + 8 + 16 + 8 + size));
    w.Text("WAVE");
    w.Text("fmt ");
    w.U32(16);
    w.U16(format.formatTag);
    w.U16(format.channels);
    w.U32(format.samplesPerSec);
    w.U32(format.avgBytesPerSec);
    w.U16(format.blockAlign);
    w.U16(format.bitsPerSample);
    w.Text("data");
    w.U32(static_cast<uint32_t>(size));
    w.Bytes(pcm, size);
    return std::move(w.bytes());
}

Audio::WaveFormat PcmFormat(uint16_t channels, uint32_t sampleRate, uint16_t bitsPerSample) {
    Audio::WaveFormat f;
    f.formatTag = Audio::kFormatPcm;
    f.channels = channels;
    f.samplesPerSec = sampleRate;
    f.bitsPerSample = bitsPerSample;
    // 16-bit stereo gives 2 * (16 / 8) = 4 bytes, and at 44100 Hz 176400 bytes per second.
    f.blockAlign = static_cast<uint16_t>(channels * (bitsPerSample / 8));
    f.avgBytesPerSec = f.blockAlign * sampleRate;
    return f;
}

}  // namespace Qel
