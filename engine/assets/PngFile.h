#pragma once
// PNG files through libpng. Every colour type and depth libpng reads is widened to 8-bit red, green, blue,
// alpha; rows are delivered bottom row first like those of the other decoders.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/assets/Image.h"

namespace kovolib {

// Decodes a PNG. A wrong signature or a stream libpng cannot read gives a record without pixels (logged
// with the name and libpng's message). Pictures without alpha decode opaque; a tRNS chunk becomes alpha.
// Null only when the object heap is full.
ImageRecord* DecodePng(const uint8_t* data, size_t size, const char* name);

// What the writer stores, in PNG's own terms: rows top row first, packed as PNG packs them (for bit depths
// below 8, several pixels to a byte; 16-bit samples big-endian).
struct PngImage {
    int32_t width = 0;
    int32_t height = 0;
    int colorType = 6;                // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    int bitDepth = 8;
    std::vector<uint8_t> rows;        // height rows of RowBytes() each
    std::vector<uint8_t> palette;     // colour type 3: red, green, blue triples
    std::vector<uint8_t> transparency;  // tRNS: palette alphas, or one grey / RGB sample of 16 bits per channel
    bool interlaced = false;
    size_t RowBytes() const;
};

// Encodes through libpng; empty when libpng refuses the description.
std::vector<uint8_t> WritePng(const PngImage& image);
// rgba: width x height pixels of red, green, blue, alpha, top row first; stored as RGBA, or as RGB when
// withAlpha is false.
std::vector<uint8_t> WritePngRgba(const uint8_t* rgba, int32_t width, int32_t height, bool withAlpha = true);

}  // namespace kovolib
