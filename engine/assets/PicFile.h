#pragma once
// Softimage PIC files with mixed run-length channel packets: one packet for red, green and blue (mask 0xE0)
// and optionally a chained one for alpha. Rows are delivered in file order, bottom row first.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/assets/Image.h"

namespace kovolib {

constexpr uint32_t kPicHeaderSize = 104;
constexpr uint8_t kPicMaskRgb = 0xE0;
constexpr uint8_t kPicMaskAlpha = 0x10;
constexpr uint8_t kPicMixedRunLength = 2;

// Decodes a PIC into decoder rows (red, green, blue, alpha; channels no packet covers stay 255). A missing
// "PICT" mark, another packet type, a run past its row or data that ends early gives a record without
// pixels (logged with the name). The file's bytes are only read. Null only when the object heap is full.
ImageRecord* DecodePic(const uint8_t* data, size_t size, const char* name);

// One channel packet of the header: chained flag, bits per channel, packet type, channel mask.
struct PicPacket {
    uint8_t chained = 0;
    uint8_t size = 8;
    uint8_t type = kPicMixedRunLength;
    uint8_t mask = kPicMaskRgb;
};

// The mixed run-length data of one row of values (each value `bytes` long): runs of equal values and
// literal stretches, the way the reader takes them.
void EncodePicRow(const uint8_t* values, int32_t count, int bytes, std::vector<uint8_t>* out);

// rgba: width x height pixels, top row first; written bottom row first, colour packet then (withAlpha) a
// chained alpha packet.
std::vector<uint8_t> WritePic(const uint8_t* rgba, int32_t width, int32_t height, bool withAlpha);

// A PIC file from its parts, for files no other writer makes (tests of damaged data).
std::vector<uint8_t> BuildPic(int32_t width, int32_t height, const std::vector<PicPacket>& packets,
                              const std::vector<uint8_t>& body);

}  // namespace kovolib
