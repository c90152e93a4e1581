/*
 * Turns music files into the sample bytes a stream queues, a buffer per Read. Open comes first;
 * the file position then carries over from one Read to the next, and Rewind puts it back to the
 * beginning. At the end of the data a looping Read seeks back and goes on filling the same buffer,
 * while any other reports the end through its flag. The Ogg decoder also remembers a failure,
 * which blocks Read and Rewind until the next Open.
 */
#include "sound/StreamDecoder.h"

#include <cstring>

#include "sound/Debug.h"

namespace Qel {
namespace {

// The decimal number at the start of text (its leading digits; 0 when there are none), held at the
// largest 32-bit value.
uint32_t LeadingNumber(const char* text) {
    // 64 bits leave room for one more digit after the largest 32-bit value, so the test below
    // catches the excess before anything wraps. "123abc" gives 123 and "4294967296" gives
    // UINT32_MAX.
    uint64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + static_cast<uint64_t>(*text - '0');
        if (value > UINT32_MAX) return UINT32_MAX;
    }
    return static_cast<uint32_t>(value);
}

}  // namespace

DecodeBase::~DecodeBase() {
    if (file_) std::fclose(file_);
}

bool DecodeWave::Open(const StreamRecord& record) {
    record_ = record;
    // The same decoder can be opened again. If the new file is missing, file_ is null and Read
    // fails with silence.
    if (file_) std::fclose(file_);
    file_ = std::fopen(record_.fileName.c_str(), "rb");
    if (!file_) return false;
    // A file shorter than the data end the list gives ends where the file ends.
    long fileSize = -1;
    // If the size cannot be found it stays -1, and the data end from the record is used unchanged.
    if (std::fseek(file_, 0, SEEK_END) == 0) fileSize = std::ftell(file_);
    std::fseek(file_, 0, SEEK_SET);
    dataEnd_ = record_.dataEnd;
    if (fileSize >= 0 && static_cast<uint64_t>(fileSize) < dataEnd_) dataEnd_ = static_cast<uint32_t>(fileSize);
    return true;
}

bool DecodeWave::Rewind() {
    if (file_) std::fseek(file_, 0, SEEK_SET);
    return true;
}

bool DecodeWave::Read(uint8_t* buffer, uint32_t length, bool loop, bool* ended) {
    if (!file_ || dataEnd_ == 0) {
        std::memset(buffer, 0, length);
        return false;
    }
    const long pos = std::ftell(file_);
    // A position that is unknown or already past the data end counts as nothing remaining, which
    // keeps the unsigned subtraction from wrapping.
    const uint32_t remaining =
        pos >= 0 && static_cast<uint64_t>(pos) < dataEnd_ ? dataEnd_ - static_cast<uint32_t>(pos) : 0;
    // Equality belongs to the end case below, so the last full buffer already reports the end. For
    // a 10000-byte file and 4096-byte buffers, the third read finds 1808 bytes remaining and, when
    // looping, takes 2288 more from the start.
    if (remaining > length) {
        const size_t got = std::fread(buffer, 1, length, file_);
        if (got < length) {
            std::memset(buffer + got, 0, length - got);
            return false;
        }
        return true;
    }
    const size_t got = std::fread(buffer, 1, remaining, file_);
    // Done without a loop too, so the decoder stands at the first byte again after the end.
    std::fseek(file_, 0, SEEK_SET);
    if (loop) {
        const size_t more = std::fread(buffer + got, 1, length - got, file_);
        if (got + more < length) std::memset(buffer + got + more, 0, length - got - more);
    } else if (ended) {
        *ended = true;
    }
    return true;
}

DecodeOgg::~DecodeOgg() {
    // ov_clear also closes the file that ov_fopen opened; the base class's file_ stays null in
    // this decoder.
    if (open_) ov_clear(&vf_);
}

bool DecodeOgg::Open(const StreamRecord& record) {
    record_ = record;
    if (open_) ov_clear(&vf_);
    open_ = false;
    failed_ = false;
    // After a failed ov_fopen there is nothing to clear, so open_ stays false.
    if (ov_fopen(record_.fileName.c_str(), &vf_) != 0) return false;
    open_ = true;
    const vorbis_info* info = ov_info(&vf_, 0);
    if (!info || record_.bitsPerSample != 16 || info->channels != record_.channels || info->rate != record_.sampleRate) {
        DebugPrint("Qel : ");
        DebugPrint("DecodeOgg::Open %s holds %d channels at %ld Hz, its record %d channels at %d Hz of %d bits\n",
                   record_.fileName.c_str(), info ? info->channels : 0, info ? info->rate : 0L, record_.channels,
                   record_.sampleRate, record_.bitsPerSample);
        ov_clear(&vf_);
        open_ = false;
        return false;
    }
    if (const vorbis_comment* comments = ov_comment(&vf_, 0)) {
        for (int i = 0; i < comments->comments; ++i) {
            const char* c = comments->user_comments[i];
            const int len = comments->comment_lengths[i];
            if (!c) continue;
            // A comment replaces the value copied from the record. The length test comes before
            // the compare, 11 and 9 being the lengths of the two tags. A LOOP_END without digits
            // gives 0, which Read takes as no loop end.
            if (len >= 11 && std::strncmp(c, "LOOP_START=", 11) == 0) record_.loopStart = LeadingNumber(c + 11);
            if (len >= 9 && std::strncmp(c, "LOOP_END=", 9) == 0) record_.loopEnd = LeadingNumber(c + 9);
        }
    }
    return true;
}

bool DecodeOgg::Rewind() {
    if (!open_ || failed_) return false;
    ov_time_seek(&vf_, 0.0);
    return true;
}

int64_t DecodeOgg::PcmTell() { return open_ ? ov_pcm_tell(&vf_) : -1; }

bool DecodeOgg::Fail(uint8_t* rest, uint32_t bytes) {
    // Reports the first failure of an open file only, since failed_ is set just below and later
    // reads come here again.
    if (open_ && !failed_) {
        DebugPrint("Qel : ");
        DebugPrint("DecodeOgg::Read %s cannot be decoded on\n", record_.fileName.c_str());
    }
    failed_ = true;
    std::memset(rest, 0, bytes);
    return false;
}

bool DecodeOgg::Read(uint8_t* buffer, uint32_t length, bool loop, bool* ended) {
    if (!open_ || failed_) return Fail(buffer, length);
    uint32_t filled = 0;
    bool justSought = false;
    int section = 0;
    for (;;) {
        // Asks for little-endian signed 16-bit samples. ov_read may return less than was asked
        // for, hence the loop around it.
        const long got = ov_read(&vf_, reinterpret_cast<char*>(buffer) + filled, static_cast<int>(length - filled), 0,
                                 2, 1, &section);
        if (got < 0) return Fail(buffer + filled, length - filled);  // a damaged stream
        filled += static_cast<uint32_t>(got);
        const uint32_t position = static_cast<uint32_t>(ov_pcm_tell(&vf_));
        // The position is in sample frames and is checked after the read, so a chunk that crosses
        // the loop end stays in the buffer whole: with a loop end of 1000, a chunk ending at 1024
        // is kept before the seek.
        if (got == 0 || (record_.loopEnd != 0 && position > record_.loopEnd)) {
            if (!loop) {
                if (ended) *ended = true;
                return true;
            }
            // A loop that yields nothing (an empty file, a loop start at the end) or a seek that fails would
            // spin for ever on the audio thread; both end the stream instead.
            if ((got == 0 && justSought) || ov_pcm_seek(&vf_, record_.loopStart) != 0)
                return Fail(buffer + filled, length - filled);
            justSought = true;
        } else {
            justSought = false;
        }
        // Tested after the loop handling, so a buffer that fills up just at the loop end leaves
        // the decoder already at the loop start for the next call.
        if (filled >= length) return true;
    }
}

}  // namespace Qel
