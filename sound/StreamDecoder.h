#pragma once
// File decoders of the music streams: 16-bit PCM pulled a buffer at a time from an Ogg Vorbis file (with
// its loop points) or from a headerless PCM file.
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstdio>

#include "sound/StreamList.h"

namespace Qel {

class DecodeBase {
public:
    virtual ~DecodeBase();
    // Copies the record (its name already carries the music folder) and opens the file it names.
    virtual bool Open(const StreamRecord& record) = 0;
    // Back to the first sample.
    virtual bool Rewind() = 0;
    // Fills length bytes. When the data runs out: with loop, carries on from the loop point; without, sets
    // *ended (when not null) and returns with the buffer partly filled. False when the file cannot be read
    // on (a damaged stream, a loop point that cannot be reached): the buffer's rest is then silent.
    virtual bool Read(uint8_t* buffer, uint32_t length, bool loop, bool* ended) = 0;

    const StreamRecord& GetRecord() const { return record_; }

protected:
    std::FILE* file_ = nullptr;
    StreamRecord record_;
};

class DecodeWave : public DecodeBase {
public:
    bool Open(const StreamRecord& record) override;
    bool Rewind() override;
    bool Read(uint8_t* buffer, uint32_t length, bool loop, bool* ended) override;

private:
    uint32_t dataEnd_ = 0;  // the record's data end, or the file's end when that comes first
};

class DecodeOgg : public DecodeBase {
public:
    ~DecodeOgg() override;
    // Also takes the loop points from the "LOOP_START=" and "LOOP_END=" comments when there are any.
    bool Open(const StreamRecord& record) override;
    bool Rewind() override;
    bool Read(uint8_t* buffer, uint32_t length, bool loop, bool* ended) override;
    // The decoder's position in sample frames.
    int64_t PcmTell();

private:
    OggVorbis_File vf_{};
    bool open_ = false;
};

}  // namespace Qel
