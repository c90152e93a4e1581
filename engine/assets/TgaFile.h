#pragma once
// Uncompressed true-colour TGA files (image type 2, no colour map, 24 or 32 bits). Rows are delivered in
// file order, which for the usual bottom-left origin is bottom row first; the origin bit is not read.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/assets/Image.h"

namespace kovolib {

constexpr uint32_t kTgaHeaderSize = 18;

// Decodes a TGA into decoder rows (red, green, blue, alpha). Any other image type, a colour map, another
// depth or a damaged file gives a record without pixels (logged with the name). Null only when the object
// heap is full.
ImageRecord* DecodeTga(const uint8_t* data, size_t size, const char* name);

// rgba: width x height pixels, top row first. Written bottom row first with the bottom-left origin; 32 bits
// keep the alpha, 24 bits drop it. id is an optional image id field (up to 255 bytes).
std::vector<uint8_t> WriteTga(const uint8_t* rgba, int32_t width, int32_t height, bool withAlpha,
                              const std::vector<uint8_t>& id = {});

}  // namespace kovolib
