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
    // Also takes the loop points from the "LOOP_START=" and "LOOP_END=" comments when there are any. A file
    // whose channels or rate differ from the record's, or a record that does not ask for 16-bit samples, is
    // refused with a diagnostic: the voice is made from the record and would play the samples wrongly.
    bool Open(const StreamRecord& record) override;
    // False (and nothing moves) once a read has failed.
    bool Rewind() override;
    // Once a read has failed, every later one fails at once with silence until the file is opened again: the
    // decoding library must not be driven on from a state it reported as broken.
    bool Read(uint8_t* buffer, uint32_t length, bool loop, bool* ended) override;
    // The decoder's position in sample frames.
    int64_t PcmTell();
    bool failed() const { return failed_; }

private:
    bool Fail(uint8_t* rest, uint32_t bytes);

    OggVorbis_File vf_{};
    bool open_ = false;
    bool failed_ = false;
};

}  // namespace Qel
