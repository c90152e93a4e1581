/*
 * Converts between RGBA pixels in memory and uncompressed TGA bytes. Decoding checks the header,
 * then the pixel extent against the buffer, and only then asks for pixel memory; a failure after
 * the record exists returns that record with no pixels attached. Both directions swap red and
 * blue, because the file stores blue first. Row order differs between them: the decoder keeps file
 * order while the writer flips its top-first input, so decoding a written picture yields its
 * bottom row first.
 */
#include "engine/assets/TgaFile.h"

#include "platform/ByteIO.h"

namespace kovolib {
namespace {
constexpr const char* kMethod = "ImageLoader::DecodeTga";
}  // namespace

ImageRecord* DecodeTga(const uint8_t* data, size_t size, const char* name) {
    ImageRecord* image = NewImageRecord();
    if (!image) return nullptr;
    if (size < kTgaHeaderSize) {
        LogImageError(kMethod, name, "header cut off");
        return image;
    }
    const uint8_t idLength = data[0];
    const uint8_t colorMapType = data[1];
    const uint8_t imageType = data[2];
    const int32_t width = platform::LoadU16(data + 12);
    const int32_t height = platform::LoadU16(data + 14);
    const uint8_t bitsPerPixel = data[16];
    // Set before the checks below, so a rejected picture's record still carries the size its
    // header claims.
    image->width = width;
    image->height = height;
    if (imageType != 2 || colorMapType != 0 || (bitsPerPixel != 24 && bitsPerPixel != 32)) {
        LogImageError(kMethod, name, "unsupported variant");
        return image;
    }
    const size_t bytesPerPixel = bitsPerPixel / 8u;
    // The id field sits between header and pixels: with a 4-byte id the pixels start at 22.
    const size_t start = kTgaHeaderSize + idLength;
    // Summed in 64 bits, since 65535 x 65535 x 4 does not fit in 32. A 2x2 picture of 24 bits
    // without an id needs 18 + 12 = 30 bytes.
    const uint64_t needed = start + static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * bytesPerPixel;
    if (width == 0 || height == 0 || needed > size) {
        LogImageError(kMethod, name,
                      width == 0 || height == 0 ? "empty picture" : "pixels run past the end of the file");
        return image;
    }
    uint8_t* pixels = AllocateImagePixels(width, height, kMethod, name);
    if (!pixels) return image;
    const uint8_t* src = data + start;
    uint8_t* out = pixels;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < count; ++i, src += bytesPerPixel, out += 4) {
        out[0] = src[2];
        out[1] = src[1];
        out[2] = src[0];
        out[3] = bytesPerPixel == 4 ? src[3] : 255;
    }
    image->pixels = pixels;
    return image;
}

std::vector<uint8_t> WriteTga(const uint8_t* rgba, int32_t width, int32_t height, bool withAlpha,
                              const std::vector<uint8_t>& id) {
    // The length field is one byte, so a longer id is cut to 255 bytes.
    const size_t idLength = id.size() > 255 ? 255 : id.size();
    platform::ByteWriter out;
    out.U8(static_cast<uint8_t>(idLength));
    out.U8(0);  // no colour map
    out.U8(2);  // uncompressed true colour
    out.Zeros(5);
    out.U16(0);  // x origin
    out.U16(0);  // y origin
    out.U16(static_cast<uint16_t>(width));
    out.U16(static_cast<uint16_t>(height));
    out.U8(withAlpha ? 32 : 24);
    out.U8(withAlpha ? 8 : 0);  // alpha bits, bottom-left origin
    out.Bytes(id.data(), idLength);
    for (int32_t y = height - 1; y >= 0; --y) {
        const uint8_t* src = rgba + static_cast<size_t>(y) * width * 4;
        for (int32_t x = 0; x < width; ++x, src += 4) {
            out.U8(src[2]);
            out.U8(src[1]);
            out.U8(src[0]);
            if (withAlpha) out.U8(src[3]);
        }
    }
    return std::move(out.bytes());
}

}  // namespace kovolib
