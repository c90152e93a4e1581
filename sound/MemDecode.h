#pragma once
// Sound effects decoded in memory at registration: WAVE files keep their samples, Ogg Vorbis files keep
// the whole file and are decoded anew for every play.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "sound/Mixer.h"

namespace Qel {

class MemDecodeBase {
public:
    virtual ~MemDecodeBase() = default;
    // A fresh copy of the samples one play submits (PCM length bytes), or null when not decoded.
    virtual std::unique_ptr<uint8_t[]> GetPcm() = 0;

    bool ok() const { return ok_; }
    int GetChannels() const { return channels_; }
    int GetSampleRate() const { return sampleRate_; }
    int GetBlockAlign() const { return blockAlign_; }
    int GetAvgBytesPerSec() const { return avgBytesPerSec_; }
    int GetBitsPerSample() const { return bitsPerSample_; }
    int GetPcmLength() const { return pcmLength_; }

protected:
    bool ok_ = false;
    std::unique_ptr<uint8_t[]> data_;
    int sourceLength_ = 0;
    int pcmLength_ = 0;
    int16_t channels_ = 0;
    int32_t sampleRate_ = 0;
    int16_t blockAlign_ = 0;
    int32_t avgBytesPerSec_ = 0;
    int16_t bitsPerSample_ = 0;
};

class MemDecodePCM : public MemDecodeBase {
public:
    // Parses a whole WAVE file ("RIFF" ... "WAVE" and its chunks); false on any fault, with a diagnostic
    // for a compressed format.
    bool Parse(const uint8_t* bytes, size_t size);
    std::unique_ptr<uint8_t[]> GetPcm() override;
};

class MemDecodeOgg : public MemDecodeBase {
public:
    // Copies the file and reads its format and length; false when it is no Ogg Vorbis file.
    bool Decode(const uint8_t* bytes, size_t size);
    std::unique_ptr<uint8_t[]> GetPcm() override;

    // The memory reads of vorbisfile.
    size_t ReadBytes(void* dest, size_t size, size_t count);
    int SeekBytes(int64_t offset, int whence);
    int CloseBytes();
    long TellBytes() const;

private:
    uint64_t readPos_ = 0;
};

// One registered sound effect.
class SoundHolder {
public:
    // Decodes a WAVE or Ogg Vorbis file held in memory. The decoder is kept whether or not it succeeds.
    bool DecodeSe(const uint8_t* data, size_t size);

    MemDecodeBase* decoder() const { return decoder_.get(); }
    // With no decoder these give -1 (GetPcm gives null).
    int GetChannels() const { return decoder_ ? decoder_->GetChannels() : -1; }
    int GetSampleRate() const { return decoder_ ? decoder_->GetSampleRate() : -1; }
    int GetBlockAlign() const { return decoder_ ? decoder_->GetBlockAlign() : -1; }
    int GetAvgBytesPerSec() const { return decoder_ ? decoder_->GetAvgBytesPerSec() : -1; }
    int GetBitsPerSample() const { return decoder_ ? decoder_->GetBitsPerSample() : -1; }
    int GetPcmLength() const { return decoder_ ? decoder_->GetPcmLength() : -1; }
    std::unique_ptr<uint8_t[]> GetPcm() const { return decoder_ ? decoder_->GetPcm() : nullptr; }
    // The voice format of the sound.
    Audio::WaveFormat GetFormat() const;

private:
    std::unique_ptr<MemDecodeBase> decoder_;
};

}  // namespace Qel
