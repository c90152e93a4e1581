/*
 * Decodes PNG data held in memory into four-byte pixels and encodes PngImage descriptions into PNG
 * bytes, both through libpng. For reading, DecodePng checks the signature and creates the libpng
 * objects, ReadPixels sets up the widening and reads the rows, and DecodePng then cleans up on
 * success and failure alike. Writing is split the same way between WritePng and Encode. Errors
 * jump from the callbacks to the setjmp in ReadPixels or Encode, so vectors and other owning
 * objects belong in the outer functions.
 */
#include "engine/assets/PngFile.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "engine/base/SystemLog.h"

namespace kovolib {
namespace {

constexpr const char* kMethod = "ImageLoader::DecodePng";

// One object serves as both libpng's read pointer and its error pointer, so it must outlive the
// png struct. The position never exceeds size.
struct ReadSource {
    const uint8_t* data;
    size_t size;
    size_t at;
    const char* name;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* src = static_cast<ReadSource*>(png_get_io_ptr(png));
    // png_error does not return, so a short source never reaches the copy.
    if (length > src->size - src->at) png_error(png, "read past the end of the file");
    std::memcpy(out, src->data + src->at, length);
    src->at += length;
}

// libpng reports a damaged stream here; control goes back to the decoder's setjmp.
void OnError(png_structp png, png_const_charp message) {
    auto* src = static_cast<ReadSource*>(png_get_error_ptr(png));
    LogImageError(kMethod, src->name, message);
    // libpng requires that its error handler does not return.
    png_longjmp(png, 1);
}

// Warnings are dropped, and a picture that only causes warnings still decodes.
void OnWarning(png_structp, png_const_charp) {}

// The part of the decoder that libpng may leave by longjmp: it holds no object with a destructor, and what
// it allocates is handed back through the caller's variables so the caller frees it either way.
bool ReadPixels(png_structp png, png_infop info, ImageRecord* image, uint8_t** pixels, png_bytep** rows,
                const char* name) {
    // A later libpng error lands here. The buffers are reached through the caller's pointers
    // because locals changed after setjmp would have indeterminate values after the jump.
    if (setjmp(png_jmpbuf(png))) return false;
    // Must precede png_read_info, which checks the header against these limits.
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    // Stored before any pixels are read, so a record whose decode fails later still carries its
    // size.
    image->width = static_cast<int32_t>(width);
    image->height = static_cast<int32_t>(height);

    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_expand(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_expand(png);
    // Grey of 1, 2 or 4 bits is scaled to the full range: a 1-bit sample of 1 becomes 255.
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand(png);
    // Keeps the high byte of each sample: 0x80FF becomes 0x80.
    if (bitDepth > 8) png_set_strip_16(png);
    // Grey with alpha is widened too, so every picture ends with four bytes a pixel.
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Supplies an opaque fourth byte. Where a tRNS chunk was expanded, alpha already exists and no
    // filler is added.
    if (!(colorType & PNG_COLOR_MASK_ALPHA)) png_set_filler(png, 255, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Applies the transformations requested above, so they must all come first; from here on
    // png_get_rowbytes reports the widened row.
    png_read_update_info(png, info);
    // The row pointers below are spaced width * 4 bytes apart, so a longer row would run into its
    // neighbour.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
        LogImageError(kMethod, name, "rows do not widen to four bytes a pixel");
        return false;
    }
    *pixels = AllocateImagePixels(image->width, image->height, kMethod, name);
    if (!*pixels) return false;
    *rows = static_cast<png_bytep*>(GraphicsHeap().Alloc(sizeof(png_bytep) * height));
    if (!*rows) return false;
    // The file's first row goes last: decoder rows run bottom row first.
    for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = *pixels + static_cast<size_t>(height - 1 - y) * width * 4;
    png_read_image(png, *rows);
    // Reading on to the end of the stream means that an error after the last pixel also fails the
    // decode.
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

ImageRecord* DecodePng(const uint8_t* data, size_t size, const char* name) {
    ImageRecord* image = NewImageRecord();
    if (!image) return nullptr;
    // This only looks at the bytes. The source still starts at 0, because libpng reads the
    // signature again itself.
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        LogImageError(kMethod, name, "no PNG signature");
        return image;
    }
    ReadSource source{data, size, 0, name};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(png ? &png : nullptr, nullptr, nullptr);
        LogImageError(kMethod, name, "libpng could not be set up");
        return image;
    }
    png_set_read_fn(png, &source, ReadFromMemory);
    // Both start null and are filled in by ReadPixels, so after a jump they show what had been
    // allocated.
    uint8_t* pixels = nullptr;
    png_bytep* rows = nullptr;
    const bool ok = ReadPixels(png, info, image, &pixels, &rows, name);
    png_destroy_read_struct(&png, &info, nullptr);
    // The row pointers matter only while reading; the pixels survive only when the whole decode
    // succeeded.
    GraphicsHeap().Free(rows);
    if (ok) image->pixels = pixels;
    else GraphicsHeap().Free(pixels);
    return image;
}

// Rounds up to whole bytes: 10 palette pixels of 1 bit take (10 + 7) / 8 = 2 bytes, 5 RGB pixels
// of 8 bits take 15.
size_t PngImage::RowBytes() const {
    int channels = 1;
    switch (colorType) {
        case 2: channels = 3; break;
        case 4: channels = 2; break;
        case 6: channels = 4; break;
        default: channels = 1; break;
    }
    return (static_cast<size_t>(width) * channels * bitDepth + 7) / 8;
}

namespace {

void WriteToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// libpng would replace a null flush callback with its default, which treats the I/O pointer as a
// FILE.
void FlushNothing(png_structp) {}

void OnWriteError(png_structp png, png_const_charp message) {
    SystemLog::Instance().Printf("WritePng Error::%s", message);
    png_longjmp(png, 1);
}

bool Encode(png_structp png, png_infop info, const PngImage& image, png_bytep* rows, png_colorp palette,
            std::vector<uint8_t>* out) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, WriteToVector, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height),
                 image.bitDepth, image.colorType, image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (image.colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette, static_cast<int>(image.palette.size() / 3));
    // With a palette this is one alpha per entry, starting at entry 0; otherwise it is a single
    // colour that is to be transparent.
    if (!image.transparency.empty()) {
        if (image.colorType == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, image.transparency.data(), static_cast<int>(image.transparency.size()), nullptr);
        } else {
            // One colour key: 16 bits a channel, big-endian, as the chunk stores it.
            png_color_16 key{};
            // Samples the vector does not hold read as 0. A grey key of 0x01 0x2C gives 300 for
            // sample 0 and 0 for the other two.
            auto sample = [&](size_t i) {
                return static_cast<png_uint_16>(i * 2 + 1 < image.transparency.size()
                                                    ? (image.transparency[i * 2] << 8) | image.transparency[i * 2 + 1]
                                                    : 0);
            };
            key.gray = sample(0);
            key.red = sample(0);
            key.green = sample(1);
            key.blue = sample(2);
            png_set_tRNS(png, info, nullptr, 0, &key);
        }
    }
    // Writes the chunks that precede the pixels, so size, palette and transparency must be set by
    // now.
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::vector<uint8_t> WritePng(const PngImage& image) {
    std::vector<uint8_t> out;
    // Guards the row pointers built below, which would otherwise reach past the end of the data.
    if (image.width <= 0 || image.height <= 0 || image.rows.size() < image.RowBytes() * image.height) return out;
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    for (int32_t y = 0; y < image.height; ++y)
        rows[y] = const_cast<png_bytep>(image.rows.data() + static_cast<size_t>(y) * image.RowBytes());
    // The division drops an incomplete last triple.
    std::vector<png_color> palette(image.palette.size() / 3);
    for (size_t k = 0; k < palette.size(); ++k)
        palette[k] = {image.palette[3 * k], image.palette[3 * k + 1], image.palette[3 * k + 2]};

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnWriteError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(png ? &png : nullptr, nullptr);
        return out;
    }
    // An error can strike after some bytes were written; clearing them makes an empty result the
    // one sign of failure.
    if (!Encode(png, info, image, rows.data(), palette.data(), &out)) out.clear();
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> WritePngRgba(const uint8_t* rgba, int32_t width, int32_t height, bool withAlpha) {
    PngImage image;
    image.width = width;
    image.height = height;
    image.colorType = withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
    const size_t count = static_cast<size_t>(width) * height;
    if (withAlpha) {
        image.rows.assign(rgba, rgba + count * 4);
    } else {
        image.rows.reserve(count * 3);
        // Copies the first three bytes of each pixel and skips its alpha.
        for (size_t i = 0; i < count; ++i) image.rows.insert(image.rows.end(), rgba + 4 * i, rgba + 4 * i + 3);
    }
    return WritePng(image);
}

}  // namespace kovolib
