#pragma once
// The music list file "stream.dat": the magic "QEL_BGMD", a 32-bit record count and 300-byte records, the
// music id being the index of a record. All numbers are little-endian.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sound/Mixer.h"

namespace Qel {

constexpr char kStreamListMagic[8] = {'Q', 'E', 'L', '_', 'B', 'G', 'M', 'D'};
constexpr size_t kStreamRecordSize = 300;
constexpr size_t kStreamNameSize = 256;

// Format kinds of a record.
constexpr int16_t kStreamPcm = 1;  // headerless PCM, read up to the data end
constexpr int16_t kStreamOgg = 3;  // Ogg Vorbis

// One record; the fields the file leaves unread are written as zeros.
struct StreamRecord {
    std::string fileName;  // relative to the music folder in the file; the joined path once loaded
    int16_t formatKind = 0;
    uint32_t loopStart = 0;  // sample frames
    uint32_t loopEnd = 0;    // sample frames, 0: at the end of the data
    uint32_t dataEnd = 0;    // bytes, for PCM files
    int16_t channels = 0;
    int32_t sampleRate = 0;
    int16_t blockAlign = 0;
    int32_t avgBytesPerSec = 0;
    int16_t bitsPerSample = 0;
    bool usable = true;  // false for a record that failed its checks when the list was read

    Audio::WaveFormat Format() const;
};

// Reads the list. dir is joined in front of every name (the whole path cut to 255 characters). A record
// whose name has no NUL, whose format is unknown or has no channels or rate keeps its place (so the ids
// after it stay right) but is marked unusable; each such record gets a diagnostic. Records the file is
// too short for are not read. False (nothing appended) for a wrong magic or a file too short for the
// header.
bool ParseStreamList(const uint8_t* bytes, size_t size, const std::string& dir, std::vector<StreamRecord>* out);

// Writes a list; names longer than 255 bytes are cut.
std::vector<uint8_t> WriteStreamList(const std::vector<StreamRecord>& records);

}  // namespace Qel
