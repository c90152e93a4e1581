#pragma once
// BMP files with the 40-byte info header: 8-bit palettised (raw or RLE8), 24-bit and 32-bit. The reader
// turns a file into decoder rows (red, green, blue, alpha; bottom row first); the writers make every
// variant the reader takes, so the data tool, the screen capture and the tests share one definition.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/assets/Image.h"

namespace kovolib {

constexpr uint16_t kBmpSignature = 0x4D42;  // "BM"
constexpr uint32_t kBmpHeaderSize = 54;     // file header and 40-byte info header; an 8-bit palette follows

// Decodes a BMP. Without the "BM" signature the record has no size and no pixels; an unsupported or damaged
// file gives a record without pixels (logged with the name). palette, when given, is 256 entries of blue,
// green, red and an unused byte, used instead of the file's; paletteOut, when given, receives the file's
// own palette entries as stored (at most 256 of 4 bytes). Palette index 0 always decodes as a fully
// transparent black pixel. Null only when the object heap is full.
ImageRecord* DecodeBmp(const uint8_t* data, size_t size, const uint8_t* palette, uint8_t* paletteOut,
                       const char* name);

// The fields the writer puts into the headers; the reader uses the same ones.
struct BmpHeader {
    int32_t width = 0;
    int32_t height = 0;            // negative for top-down rows
    uint16_t bitsPerPixel = 24;
    uint32_t compression = 0;      // 0 plain, 1 RLE8
    uint32_t colorsUsed = 0;       // 0 means 256 for 8-bit files
};

// Byte distance between two rows of an uncompressed BMP: bits per pixel x width, made up to 32 bits.
uint32_t BmpRowSize(int32_t width, uint32_t bitsPerPixel);

// A BMP file from its parts: headers, the palette (4 bytes an entry, as stored) and the pixel data as given.
// The pixel data offset is 54 + the palette's size. For files no other writer makes (tests of damaged data).
std::vector<uint8_t> BuildBmp(const BmpHeader& header, const std::vector<uint8_t>& palette,
                              const std::vector<uint8_t>& pixelData);

// Writers. rgba: width x height pixels of red, green, blue, alpha, top row first. The file's rows are
// stored bottom row first unless topDown is set (then the height is written negative).
std::vector<uint8_t> WriteBmp24(const uint8_t* rgba, int32_t width, int32_t height, bool topDown = false);
std::vector<uint8_t> WriteBmp32(const uint8_t* rgba, int32_t width, int32_t height, bool topDown = false);
// indices: width x height palette indices, top row first (index 0 reads back as transparent).
// palette: entries of red, green, blue (3 bytes each), at most 256; written as blue, green, red, 0.
// With rle the pixels are RLE8 compressed (always bottom row first).
std::vector<uint8_t> WriteBmp8(const uint8_t* indices, int32_t width, int32_t height,
                               const std::vector<uint8_t>& paletteRgb, bool rle = false, bool topDown = false);
// The RLE8 stream of an index picture given top row first: runs of equal bytes, literal copies of three or
// more, an end of line after every row and an end of bitmap.
std::vector<uint8_t> EncodeRle8(const uint8_t* indices, int32_t width, int32_t height);

}  // namespace kovolib
