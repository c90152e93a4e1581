/*
 * Loads a picture by name from the archives or from a disk file and brings it into its final
 * layout. Both ways run through Decode, which picks the decoder by extension, and then
 * ConvertToFinalLayout. Archive bytes are only borrowed, while disk bytes sit in ownedData_ until
 * FreeFile releases them. A null result means there was no data or no matching decoder, whereas a
 * record without pixels means the decoding failed.
 */
#include "engine/assets/ImageLoader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/assets/ArchiveManager.h"
#include "engine/assets/BmpFile.h"
#include "engine/assets/PicFile.h"
#include "engine/assets/PngFile.h"
#include "engine/assets/TgaFile.h"
#include "engine/base/SystemLog.h"

namespace kovolib {

// Compares the last three characters exactly, so upper-case extensions are unknown and no dot is
// required.
int ImageLoader::ExtensionIndex(const std::string& name) {
    if (name.size() < 3) return kUnknown;
    const char* ext = name.c_str() + name.size() - 3;
    // The position here is the value Decode compares with kBmp, kTga, kPic, kDds and kPng, so the
    // order must agree with those constants.
    static const char* const kNames[] = {"bmp", "tga", "pic", "dds", "png"};
    for (int i = 0; i < 5; ++i)
        if (std::memcmp(ext, kNames[i], 3) == 0) return i;
    return kUnknown;
}

// The palette arguments reach only the BMP decoder; the other formats ignore them.
ImageRecord* ImageLoader::Decode(const std::string& name, const uint8_t* data, size_t size, const uint8_t* palette,
                                 uint8_t* paletteOut) {
    switch (ExtensionIndex(name)) {
        case kBmp: return DecodeBmp(data, size, palette, paletteOut, name.c_str());
        case kTga: return DecodeTga(data, size, name.c_str());
        case kPic: return DecodePic(data, size, name.c_str());
        case kDds:
            // Compressed texture files are never turned into textures: the record stays without pixels.
            LogImageError("ImageLoader::DecodeDds", name.c_str(), "DDS files are not decoded");
            return NewImageRecord();
        case kPng: return DecodePng(data, size, name.c_str());
        default: return nullptr;
    }
}

namespace {

// Red and blue of one RGBA pixel read as a little-endian word change places.
inline uint32_t SwapRedBlue(uint32_t v) { return (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16); }

}  // namespace

// A second call would undo the first, so each load runs it exactly once.
void ImageLoader::ConvertToFinalLayout(ImageRecord* image) {
    if (!image || !image->pixels) return;
    const size_t rowBytes = static_cast<size_t>(image->width) * 4;
    const size_t height = static_cast<size_t>(image->height);
    uint8_t* p = image->pixels;
    // Decoder row i becomes row h - 1 - i and red and blue change places, in one pass over whole pixels (the
    // copies through words compile to plain loads and stores).
    for (size_t i = 0; i < (height + 1) / 2; ++i) {
        // With an odd height the middle row meets itself: for 3 rows, i = 1 makes a and b equal.
        // Both words are read before either is written, so its colours are still swapped just
        // once.
        uint8_t* a = p + i * rowBytes;
        uint8_t* b = p + (height - 1 - i) * rowBytes;
        for (size_t k = 0; k < rowBytes; k += 4) {
            uint32_t top, bottom;
            std::memcpy(&top, a + k, 4);
            std::memcpy(&bottom, b + k, 4);
            // For example 0x44332211 becomes 0x44112233; alpha and green stay in place.
            top = SwapRedBlue(top);
            bottom = SwapRedBlue(bottom);
            std::memcpy(a + k, &bottom, 4);
            std::memcpy(b + k, &top, 4);
        }
    }
}

ImageRecord* ImageLoader::Load(const std::string& name, const uint8_t* palette, uint8_t* paletteOut) {
    name_ = name;
    image_ = nullptr;
    int32_t size = 0;
    data_ = ArchiveManager::Instance().GetFile(name, &size);
    if (!data_) return nullptr;
    size_ = static_cast<size_t>(size < 0 ? 0 : size);
    image_ = Decode(name, data_, size_, palette, paletteOut);
    ConvertToFinalLayout(image_);
    // The bytes belong to the archive block, so the pointer is dropped and not freed.
    data_ = nullptr;
    size_ = 0;
    return image_;
}

ImageRecord* ImageLoader::LoadFile(const std::string& path, const uint8_t* palette, uint8_t* paletteOut) {
    name_ = path;
    image_ = nullptr;
    if (!ReadFile(path)) return nullptr;
    image_ = Decode(path, data_, size_, palette, paletteOut);
    // The file buffer shares the graphics heap with the pixels, so it is given back as soon as
    // decoding ends.
    FreeFile();
    ConvertToFinalLayout(image_);
    return image_;
}

bool ImageLoader::ReadFile(const std::string& path) {
    // Releases a buffer left from an earlier read before ownedData_ is overwritten.
    FreeFile();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    long length = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) length = std::ftell(f);
    // An empty file or a failed length query leaves length at 0 or below and is refused without a
    // log line.
    if (length <= 0 || static_cast<unsigned long>(length) > kGraphicsHeapSize || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        if (length > 0) SystemLog::Instance().Printf("ImageLoader::ReadFile Error::%s is too large", path.c_str());
        return false;
    }
    ownedData_ = static_cast<uint8_t*>(GraphicsHeap().Alloc(static_cast<size_t>(length)));
    if (!ownedData_) {
        std::fclose(f);
        return false;
    }
    const size_t read = std::fread(ownedData_, 1, static_cast<size_t>(length), f);
    std::fclose(f);
    // A short read counts as failure, so a decoder never sees a partly filled buffer.
    if (read != static_cast<size_t>(length)) {
        FreeFile();
        return false;
    }
    data_ = ownedData_;
    size_ = read;
    return true;
}

void ImageLoader::FreeFile() {
    GraphicsHeap().Free(ownedData_);
    // Cleared so that a repeated call does not free the same block twice.
    ownedData_ = nullptr;
    data_ = nullptr;
    size_ = 0;
}

}  // namespace kovolib
