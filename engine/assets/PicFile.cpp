/*
 * Reads and writes run-length packed PIC pictures. Decoding checks the header, then expands the
 * first packet and the optional chained one into the same four-byte pixels, row after row, with a
 * single read position running through the whole body. Encoding goes the other way: WritePic
 * splits pixels into colour and alpha rows, EncodePicRow packs them into one body, and BuildPic
 * puts the header in front. A failed decode still returns a record, so callers have to test its
 * pixels as well as the pointer.
 */
#include "engine/assets/PicFile.h"

#include <cstring>

#include "platform/ByteIO.h"

namespace kovolib {
namespace {

constexpr const char* kMethod = "ImageLoader::DecodePic";

// High byte first: 0x01 0x2C gives 300.
uint16_t LoadU16BE(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// Decodes one row of one packet. rgb: 3-byte values into bytes 0 to 2, else 1-byte values into byte 3.
bool DecodeRow(const uint8_t* data, size_t size, size_t* at, uint8_t* row, int32_t width, bool rgb,
               const char** why) {
    const size_t valueSize = rgb ? 3 : 1;
    const size_t channel = rgb ? 0 : 3;
    size_t x = 0;
    const size_t w = static_cast<size_t>(width);
    auto put = [&](const uint8_t* value) { std::memcpy(row + 4 * x + channel, value, valueSize), ++x; };
    while (x < w) {
        // Passing this test keeps the position at or below size after the control byte is taken,
        // so the subtractions from size below cannot wrap around.
        if (*at >= size) {
            *why = "run-length data ends before the picture does";
            return false;
        }
        const uint8_t c = data[(*at)++];
        // Control bytes 0 to 127 announce 1 to 128 separate values.
        if (c < 128) {
            const size_t n = c + 1u;
            if (n > w - x) {
                *why = "literal run past the end of its row";
                return false;
            }
            if (size - *at < n * valueSize) {
                *why = "literal run past the end of the file";
                return false;
            }
            for (size_t i = 0; i < n; ++i) put(data + *at + i * valueSize);
            *at += n * valueSize;
            continue;
        }
        size_t n;
        // 128 is the escape for long runs: the count follows in two bytes. A count of zero writes
        // nothing but still consumes its value.
        if (c == 128) {
            if (size - *at < 2) {
                *why = "run length cut off";
                return false;
            }
            n = LoadU16BE(data + *at);
            *at += 2;
        } else {
            // Short runs: 129 means 2 equal values, 255 means 128.
            n = c - 127u;
        }
        if (n > w - x) {
            *why = "run past the end of its row";
            return false;
        }
        if (size - *at < valueSize) {
            *why = "run value cut off";
            return false;
        }
        const uint8_t* value = data + *at;
        *at += valueSize;
        for (size_t i = 0; i < n; ++i) put(value);
    }
    return true;
}

}  // namespace

ImageRecord* DecodePic(const uint8_t* data, size_t size, const char* name) {
    ImageRecord* image = NewImageRecord();
    if (!image) return nullptr;
    // The extra four bytes are the first packet's description, so first[0] to first[3] can be read
    // without another length test.
    if (size < kPicHeaderSize + 4 || std::memcmp(data + 88, "PICT", 4) != 0) {
        LogImageError(kMethod, name, "no PICT mark");
        return image;
    }
    const int32_t width = LoadU16BE(data + 92);
    const int32_t height = LoadU16BE(data + 94);
    image->width = width;
    image->height = height;
    const uint8_t* first = data + kPicHeaderSize;
    const bool chained = first[0] == 1;
    if (first[2] != kPicMixedRunLength || first[0] > 1) {
        LogImageError(kMethod, name, "unsupported channel packet");
        return image;
    }
    // The second description lies in first[4] to first[7], so this length must hold before its
    // mask is read.
    if (chained && size < kPicHeaderSize + 8) {
        LogImageError(kMethod, name, "second channel packet cut off");
        return image;
    }
    const uint8_t masks[2] = {first[3], chained ? first[7] : uint8_t(0)};
    size_t at = kPicHeaderSize + (chained ? 8 : 4);
    uint8_t* pixels = AllocateImagePixels(width, height, kMethod, name);
    if (!pixels) return image;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // DecodeRow touches only its packet's channels, so a picture without an alpha packet stays
    // opaque through this fill.
    std::memset(pixels, 255, rowBytes * height);
    const char* why = nullptr;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = pixels + static_cast<size_t>(y) * rowBytes;
        // The packets alternate within each row, not picture by picture, so the read position must
        // carry on from one to the next.
        for (int p = 0; p < (chained ? 2 : 1); ++p) {
            if (!DecodeRow(data, size, &at, row, width, masks[p] == kPicMaskRgb, &why)) {
                // The record does not hold the buffer until every row has decoded, so it is freed
                // here.
                GraphicsHeap().Free(pixels);
                LogImageError(kMethod, name, why);
                return image;
            }
        }
    }
    image->pixels = pixels;
    return image;
}

// Takes the longest run at each position and falls back to a literal stretch when the next value
// differs. One-byte values 7 7 7 4 5 become 130 7, then 1 4 5.
void EncodePicRow(const uint8_t* values, int32_t count, int bytes, std::vector<uint8_t>* out) {
    auto same = [&](int32_t a, int32_t b) { return std::memcmp(values + a * bytes, values + b * bytes, bytes) == 0; };
    int32_t i = 0;
    while (i < count) {
        int32_t run = 1;
        while (i + run < count && run < 65535 && same(i, i + run)) ++run;
        if (run >= 2) {
            // Up to 128 values fit the one-byte form. A run of 300 is written as 128, 1, 44.
            if (run <= 128) {
                out->push_back(static_cast<uint8_t>(run + 127));
            } else {
                out->push_back(128);
                out->push_back(static_cast<uint8_t>(run >> 8));
                out->push_back(static_cast<uint8_t>(run));
            }
            out->insert(out->end(), values + i * bytes, values + (i + 1) * bytes);
            i += run;
            continue;
        }
        // Stops in front of the next equal pair, so that pair can start a run, and at 128 values,
        // the most a literal control byte can express.
        int32_t n = 1;
        while (i + n < count && n < 128 && !(i + n + 1 < count && same(i + n, i + n + 1))) ++n;
        out->push_back(static_cast<uint8_t>(n - 1));
        out->insert(out->end(), values + i * bytes, values + (i + n) * bytes);
        i += n;
    }
}

std::vector<uint8_t> BuildPic(int32_t width, int32_t height, const std::vector<PicPacket>& packets,
                              const std::vector<uint8_t>& body) {
    platform::ByteWriter out;
    const uint8_t magic[4] = {0x53, 0x80, 0xF6, 0x34};
    out.Bytes(magic, 4);
    out.F32(3.71f);                  // version
    out.Text("lumivane");            // comment, 80 bytes
    // The padding puts the mark at offset 88, where DecodePic looks for it.
    out.Zeros(80 - 8);
    out.Text("PICT");
    // Only the low 16 bits of each side are stored, so both must be at most 65535.
    out.U8(static_cast<uint8_t>(width >> 8));
    out.U8(static_cast<uint8_t>(width));
    out.U8(static_cast<uint8_t>(height >> 8));
    out.U8(static_cast<uint8_t>(height));
    out.F32(1.0f);                   // pixel ratio
    out.U16(0x0300);                 // both fields, big-endian 3
    out.U16(0);
    for (const PicPacket& p : packets) {
        out.U8(p.chained);
        out.U8(p.size);
        out.U8(p.type);
        out.U8(p.mask);
    }
    out.Bytes(body.data(), body.size());
    return std::move(out.bytes());
}

std::vector<uint8_t> WritePic(const uint8_t* rgba, int32_t width, int32_t height, bool withAlpha) {
    std::vector<uint8_t> body;
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * 3);
    std::vector<uint8_t> alpha(static_cast<size_t>(width));
    for (int32_t y = height - 1; y >= 0; --y) {
        const uint8_t* src = rgba + static_cast<size_t>(y) * width * 4;
        for (int32_t x = 0; x < width; ++x) {
            std::memcpy(&rgb[3 * x], src + 4 * x, 3);
            alpha[x] = src[4 * x + 3];
        }
        EncodePicRow(rgb.data(), width, 3, &body);
        if (withAlpha) EncodePicRow(alpha.data(), width, 1, &body);
    }
    std::vector<PicPacket> packets(1);
    // The alpha packet keeps its chained flag at 0, which ends the list.
    if (withAlpha) {
        packets[0].chained = 1;
        PicPacket a;
        a.mask = kPicMaskAlpha;
        packets.push_back(a);
    }
    return BuildPic(width, height, packets, body);
}

}  // namespace kovolib
