/*
 * Turns BMP bytes into red, green, blue, alpha pixels and builds BMP files from pictures.
 * DecodeBmp checks the header against the data size before it allocates, then takes one of two
 * paths: compressed pixels are expanded by ExpandRle8 into an index buffer and coloured through a
 * table, plain rows are converted straight from the file. The writers arrange rows in file order
 * and hand them to BuildBmp, which lays out headers, palette and pixel data. They take pictures
 * top row first while the reader delivers bottom row first, so a round trip reverses the rows.
 * Nothing is kept between calls.
 */
#include "engine/assets/BmpFile.h"

#include <algorithm>
#include <cstring>

#include "engine/base/SystemLog.h"
#include "platform/ByteIO.h"

namespace kovolib {
namespace {

constexpr const char* kMethod = "ImageLoader::DecodeBmp";

// Fills a 256-entry table of output pixels (red, green, blue, alpha) from the replacement palette or the
// file's own entries. Index 0 is transparent black whatever the palette holds; entries the file does not
// have read as opaque black.
void BuildColorTable(uint8_t table[256][4], const uint8_t* replacement, const uint8_t* filePalette,
                     uint32_t fileEntries) {
    for (uint32_t k = 0; k < 256; ++k) {
        const uint8_t* src = nullptr;
        if (replacement) src = replacement + 4 * k;
        else if (k < fileEntries) src = filePalette + 4 * k;
        // Palette entries are stored blue, green, red, so the first and third bytes change places.
        // The fourth byte is ignored and alpha is set to 255 instead.
        table[k][0] = src ? src[2] : 0;
        table[k][1] = src ? src[1] : 0;
        table[k][2] = src ? src[0] : 0;
        table[k][3] = 255;
    }
    std::memset(table[0], 0, 4);
}

// Expands RLE8 data into a zeroed width x height index buffer. False (with the reason) when a run, a copy or
// a move leaves the buffer or the data ends before the bitmap does.
bool ExpandRle8(const uint8_t* data, size_t size, size_t at, uint8_t* indices, int32_t width, int32_t height,
                const char** why) {
    // p counts pixels across the whole bitmap, not within a row, so runs and copies may cross a
    // row end.
    const size_t total = static_cast<size_t>(width) * static_cast<size_t>(height);
    const size_t w = static_cast<size_t>(width);
    size_t p = 0;
    bool drawnSinceEol = false;
    while (p < total) {
        // The caller guarantees that at starts no higher than size, and each advance below follows
        // a length check, so this subtraction cannot wrap.
        if (size - at < 2) {
            *why = "RLE8 data ends before the bitmap does";
            return false;
        }
        const uint8_t count = data[at];
        const uint8_t value = data[at + 1];
        at += 2;
        if (count > 0) {
            if (count > total - p) {
                *why = "RLE8 run past the end of the bitmap";
                return false;
            }
            std::memset(indices + p, value, count);
            p += count;
            drawnSinceEol = true;
            continue;
        }
        if (value == 0) {
            // End of line. At the start of a row it only moves on when nothing was drawn since the last one,
            // so a row filled exactly by its runs is not followed by a skipped row.
            const size_t column = p % w;
            // With a width of 4 and p at 6 the column is 2, so p moves on to 8. p cannot pass
            // total here, because total is a whole number of rows.
            if (column != 0) p += w - column;
            else if (!drawnSinceEol) p += w;
            drawnSinceEol = false;
        } else if (value == 1) {
            // An early end of bitmap is accepted: the pixels not reached keep index 0 from the
            // zeroed buffer and come out transparent.
            return true;
        } else if (value == 2) {
            if (size - at < 2) {
                *why = "RLE8 move cut off";
                return false;
            }
            // The two bytes are columns to the right and rows onward: with a width of 10, p at 12
            // and a move of 3, 2 the target is 12 + 3 + 20 = 35. Skipped pixels stay at index 0.
            const uint64_t target = p + data[at] + static_cast<uint64_t>(data[at + 1]) * w;
            at += 2;
            // A target equal to total is allowed; it ends the loop as a full bitmap.
            if (target > total) {
                *why = "RLE8 move past the end of the bitmap";
                return false;
            }
            p = static_cast<size_t>(target);
            drawnSinceEol = true;
        } else {
            if (size - at < value) {
                *why = "RLE8 copy runs past the end of the file";
                return false;
            }
            if (value > total - p) {
                *why = "RLE8 copy past the end of the bitmap";
                return false;
            }
            std::memcpy(indices + p, data + at, value);
            at += value;
            p += value;
            // The padding byte may be absent when the copy is the last thing in the file, hence
            // the check on at.
            if ((value & 1) && at < size) ++at;  // copies are padded to an even length
            drawnSinceEol = true;
        }
    }
    return true;
}

}  // namespace

// Rounds up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 gives 4
// units, so 16 bytes. A negative width counts as 0.
uint32_t BmpRowSize(int32_t width, uint32_t bitsPerPixel) {
    const uint64_t bits = static_cast<uint64_t>(bitsPerPixel) * static_cast<uint64_t>(width < 0 ? 0 : width);
    return static_cast<uint32_t>((bits + 31) / 32 * 4);
}

// A refused file returns its record early with pixels still null; that null is how the caller
// recognises failure. The pointer is stored only once decoding has fully succeeded, so error paths
// must free the buffers themselves.
ImageRecord* DecodeBmp(const uint8_t* data, size_t size, const uint8_t* palette, uint8_t* paletteOut,
                       const char* name) {
    ImageRecord* image = NewImageRecord();
    if (!image) return nullptr;
    if (size < 2 || platform::LoadU16(data) != kBmpSignature) {
        LogImageError(kMethod, name, "no BM signature");
        return image;
    }
    if (size < kBmpHeaderSize) {
        LogImageError(kMethod, name, "header cut off");
        return image;
    }
    const uint32_t pixelOffset = platform::LoadU32(data + 10);
    const int32_t width = platform::LoadS32(data + 18);
    const int32_t rawHeight = platform::LoadS32(data + 22);
    const uint16_t bitsPerPixel = platform::LoadU16(data + 28);
    const uint32_t compression = platform::LoadU32(data + 30);
    const uint32_t colorsUsed = platform::LoadU32(data + 46);
    // This value has no positive counterpart in 32 bits, so negating it below would overflow.
    if (rawHeight == INT32_MIN) {
        LogImageError(kMethod, name, "height out of range");
        return image;
    }
    // A negative height marks top-down rows; they are delivered bottom row first like any other file's.
    const bool topDown = rawHeight < 0;
    const int32_t height = topDown ? -rawHeight : rawHeight;
    // Stored before the remaining checks, so a file refused later still reports the size its
    // header claims, with the height made positive.
    image->width = width;
    image->height = height;

    const bool rle = compression != 0;
    // Compressed data is taken only with 8 bits per pixel; a 24-bit or 32-bit file with a nonzero
    // compression field is refused.
    if (rle ? bitsPerPixel != 8 : (bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32)) {
        char reason[kFormatBufferSize];  // FormatString writes up to this many bytes
        FormatString(reason, "unsupported variant (%u bits, compression %u)", bitsPerPixel, compression);
        LogImageError(kMethod, name, reason);
        return image;
    }
    // ExpandRle8 relies on this check, since it subtracts the offset from the size.
    if (pixelOffset > size) {
        LogImageError(kMethod, name, "pixel data offset past the end of the file");
        return image;
    }
    // Must come before the size arithmetic: a height of 0 would make h - 1 wrap around.
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
        LogImageError(kMethod, name, "size out of range");
        return image;
    }

    const size_t w = static_cast<size_t>(width);
    const size_t h = static_cast<size_t>(height);
    const uint32_t rowSize = BmpRowSize(width, bitsPerPixel);
    // For 5 x 2 pixels of 24 bits a row takes 16 bytes and the last one needs only 15, so 31 bytes
    // after the offset suffice. Compressed data has no fixed length and is checked while it is
    // expanded.
    if (!rle) {
        // The bytes actually read: every row but the last in full, then the last row's pixels.
        const uint64_t needed = pixelOffset + static_cast<uint64_t>(rowSize) * (h - 1) + (w * bitsPerPixel + 7) / 8;
        if (needed > size) {
            LogImageError(kMethod, name, "pixel rows run past the end of the file");
            return image;
        }
    }

    uint8_t table[256][4];
    if (bitsPerPixel == 8) {
        // A count of 0 means the full 256 entries, and a larger one such as 300 is cut to 256 so
        // that neither the table nor paletteOut is overrun.
        const uint32_t entries = colorsUsed == 0 ? 256 : std::min<uint32_t>(colorsUsed, 256);
        // The file's own palette must be complete even when a replacement is given, because
        // paletteOut may still copy it.
        if (static_cast<uint64_t>(kBmpHeaderSize) + 4ull * entries > size) {
            LogImageError(kMethod, name, "palette runs past the end of the file");
            return image;
        }
        const uint8_t* filePalette = data + kBmpHeaderSize;
        if (paletteOut) {
            // Only the entries the file has are written; with 16 colours the first 64 bytes of
            // paletteOut change and the rest is left as it was.
            std::memcpy(paletteOut, filePalette, 4u * entries);
            image->paletteEntries = static_cast<int32_t>(entries);
        }
        BuildColorTable(table, palette, filePalette, entries);
    }

    uint8_t* pixels = AllocateImagePixels(width, height, kMethod, name);
    if (!pixels) return image;

    if (rle) {
        // A temporary buffer of one byte a pixel, without row padding. Every way out from here on
        // has to free it.
        auto* indices = static_cast<uint8_t*>(GraphicsHeap().Alloc(w * h));
        if (!indices) {
            GraphicsHeap().Free(pixels);
            LogImageError(kMethod, name, "no room for the RLE8 index buffer");
            return image;
        }
        // ExpandRle8 writes only the pixels that are drawn, so the skipped ones depend on this
        // zero fill.
        std::memset(indices, 0, w * h);
        const char* why = nullptr;
        if (!ExpandRle8(data, size, pixelOffset, indices, width, height, &why)) {
            GraphicsHeap().Free(indices);
            GraphicsHeap().Free(pixels);
            LogImageError(kMethod, name, why);
            return image;
        }
        for (size_t i = 0; i < h; ++i) {
            // Output row 0 is the bottom row. A top-down picture of 3 rows is therefore read in
            // the order 2, 1, 0, a bottom-up one in the order 0, 1, 2.
            const uint8_t* src = indices + (topDown ? h - 1 - i : i) * w;
            uint8_t* out = pixels + i * w * 4;
            for (size_t x = 0; x < w; ++x) std::memcpy(out + 4 * x, table[src[x]], 4);
        }
        GraphicsHeap().Free(indices);
        image->pixels = pixels;
        return image;
    }

    for (size_t i = 0; i < h; ++i) {
        // Steps by rowSize, which includes the padding, unlike the unpadded index buffer of the
        // compressed path.
        const uint8_t* src = data + pixelOffset + (topDown ? h - 1 - i : i) * static_cast<size_t>(rowSize);
        uint8_t* out = pixels + i * w * 4;
        switch (bitsPerPixel) {
            case 8:
                for (size_t x = 0; x < w; ++x) std::memcpy(out + 4 * x, table[src[x]], 4);
                break;
            case 24:
                for (size_t x = 0; x < w; ++x, src += 3, out += 4) {
                    out[0] = src[2];
                    out[1] = src[1];
                    out[2] = src[0];
                    out[3] = 255;
                }
                break;
            default:
                for (size_t x = 0; x < w; ++x, src += 4, out += 4) {
                    out[0] = src[2];
                    out[1] = src[1];
                    out[2] = src[0];
                    // 32-bit files keep their stored alpha, so a file with zeros there decodes as
                    // fully transparent.
                    out[3] = src[3];
                }
                break;
        }
    }
    image->pixels = pixels;
    return image;
}

// The order and width of these writes is the file layout, and DecodeBmp reads the same fields at
// fixed offsets. With 256 palette entries the pixel offset is 54 + 1024 = 1078.
std::vector<uint8_t> BuildBmp(const BmpHeader& header, const std::vector<uint8_t>& palette,
                              const std::vector<uint8_t>& pixelData) {
    const uint32_t offset = kBmpHeaderSize + static_cast<uint32_t>(palette.size());
    platform::ByteWriter out;
    out.U16(kBmpSignature);
    out.U32(offset + static_cast<uint32_t>(pixelData.size()));
    out.U16(0);
    out.U16(0);
    out.U32(offset);
    // The info header's own length; the fields written before it make up the other 14 of the 54
    // header bytes.
    out.U32(40);
    out.S32(header.width);
    out.S32(header.height);
    out.U16(1);
    out.U16(header.bitsPerPixel);
    out.U32(header.compression);
    out.U32(static_cast<uint32_t>(pixelData.size()));
    out.S32(2835);  // 72 dots per inch
    out.S32(2835);
    out.U32(header.colorsUsed);
    out.U32(0);
    out.Bytes(palette.data(), palette.size());
    out.Bytes(pixelData.data(), pixelData.size());
    return std::move(out.bytes());
}

namespace {

// Shared by both true-colour writers; bytes is 3 or 4 per pixel, and with 3 the alpha is dropped.
std::vector<uint8_t> WriteTrueColor(const uint8_t* rgba, int32_t width, int32_t height, bool topDown, int bytes) {
    const uint32_t rowSize = BmpRowSize(width, 8u * bytes);
    // Zero-filled so that the padding at the end of each row is defined.
    std::vector<uint8_t> rows(static_cast<size_t>(rowSize) * height, 0);
    for (int32_t r = 0; r < height; ++r) {
        // For a bottom-up file of 3 rows, file row 0 takes picture row 2.
        const int32_t y = topDown ? r : height - 1 - r;
        const uint8_t* src = rgba + static_cast<size_t>(y) * width * 4;
        uint8_t* out = rows.data() + static_cast<size_t>(r) * rowSize;
        for (int32_t x = 0; x < width; ++x, src += 4, out += bytes) {
            out[0] = src[2];
            out[1] = src[1];
            out[2] = src[0];
            if (bytes == 4) out[3] = src[3];
        }
    }
    BmpHeader header;
    header.width = width;
    header.height = topDown ? -height : height;
    header.bitsPerPixel = static_cast<uint16_t>(8 * bytes);
    return BuildBmp(header, {}, rows);
}

}  // namespace

std::vector<uint8_t> WriteBmp24(const uint8_t* rgba, int32_t width, int32_t height, bool topDown) {
    return WriteTrueColor(rgba, width, height, topDown, 3);
}

std::vector<uint8_t> WriteBmp32(const uint8_t* rgba, int32_t width, int32_t height, bool topDown) {
    return WriteTrueColor(rgba, width, height, topDown, 4);
}

// Works row by row, so no run crosses a row end. The row 5 5 5 7 8 9 9 becomes 3 5, 1 7, 1 8, 2 9,
// then 0 0 for the end of line.
std::vector<uint8_t> EncodeRle8(const uint8_t* indices, int32_t width, int32_t height) {
    std::vector<uint8_t> out;
    for (int32_t r = 0; r < height; ++r) {
        const uint8_t* row = indices + static_cast<size_t>(height - 1 - r) * width;
        int32_t i = 0;
        while (i < width) {
            int32_t run = 1;
            while (i + run < width && run < 255 && row[i + run] == row[i]) ++run;
            if (run >= 2) {
                out.push_back(static_cast<uint8_t>(run));
                out.push_back(row[i]);
                i += run;
                continue;
            }
            // A literal stretch lasts until two equal bytes start a run.
            int32_t n = 1;
            while (i + n < width && n < 255 && !(i + n + 1 < width && row[i + n] == row[i + n + 1])) ++n;
            // After a 0 byte the values 0, 1 and 2 are codes for end of line, end of bitmap and
            // move, so shorter stretches are written as runs of one.
            if (n >= 3) {
                out.push_back(0);
                out.push_back(static_cast<uint8_t>(n));
                out.insert(out.end(), row + i, row + i + n);
                // Pads the copy to an even length, matching the extra byte ExpandRle8 skips: three
                // literals take 0 3 a b c 0.
                if (n & 1) out.push_back(0);
            } else {
                for (int32_t k = 0; k < n; ++k) {
                    out.push_back(1);
                    out.push_back(row[i + k]);
                }
            }
            i += n;
        }
        out.push_back(0);
        out.push_back(0);
    }
    out.push_back(0);
    out.push_back(1);
    return out;
}

std::vector<uint8_t> WriteBmp8(const uint8_t* indices, int32_t width, int32_t height,
                               const std::vector<uint8_t>& paletteRgb, bool rle, bool topDown) {
    // The division drops an incomplete last entry, and entries beyond 256 are ignored.
    const size_t entries = std::min<size_t>(paletteRgb.size() / 3, 256);
    std::vector<uint8_t> palette;
    for (size_t k = 0; k < entries; ++k) {
        palette.push_back(paletteRgb[3 * k + 2]);
        palette.push_back(paletteRgb[3 * k + 1]);
        palette.push_back(paletteRgb[3 * k]);
        palette.push_back(0);
    }
    BmpHeader header;
    header.width = width;
    header.bitsPerPixel = 8;
    header.colorsUsed = static_cast<uint32_t>(entries);
    if (rle) {
        // The height stays positive whatever topDown says, because EncodeRle8 already emits the
        // bottom row first.
        header.height = height;
        header.compression = 1;
        return BuildBmp(header, palette, EncodeRle8(indices, width, height));
    }
    const uint32_t rowSize = BmpRowSize(width, 8);
    std::vector<uint8_t> rows(static_cast<size_t>(rowSize) * height, 0);
    for (int32_t r = 0; r < height; ++r) {
        const int32_t y = topDown ? r : height - 1 - r;
        std::memcpy(rows.data() + static_cast<size_t>(r) * rowSize, indices + static_cast<size_t>(y) * width,
                    static_cast<size_t>(width));
    }
    header.height = topDown ? -height : height;
    return BuildBmp(header, palette, rows);
}

}  // namespace kovolib
