#pragma once
// The decoded picture every image format module hands back, and the checks they share.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/base/MemoryManager.h"

namespace kovolib {

// A decoded picture. The record lives on the object heap, its pixels (width x height x 4 bytes) on the
// graphics heap; pixels is null when decoding failed. Whoever receives a record frees it with FreeImage.
struct ImageRecord : ObjectHeapAllocated {
    int32_t width = 0;
    int32_t height = 0;
    uint8_t* pixels = nullptr;
    // Palette entries the decoder copied to the caller's palette output (0 for a picture without a
    // palette), so that asking a true-colour file for its palette is seen as the error it is.
    int32_t paletteEntries = 0;
};

// Frees the pixels and the record; null is ignored.
void FreeImage(ImageRecord* image);

struct ImageDeleter {
    void operator()(ImageRecord* image) const { FreeImage(image); }
};
using ImagePtr = std::unique_ptr<ImageRecord, ImageDeleter>;

// The largest side a decoder accepts. Together with the graphics heap's size this keeps a bogus header from
// asking for more memory than the program has (and width x height x 4 from overflowing).
constexpr int32_t kMaxImageSide = 8192;

// A new record without pixels; null when the object heap is full.
ImageRecord* NewImageRecord();

// Pixel storage for a width x height picture on the graphics heap, or null (with a log line naming the
// method and the file) when the size is not positive, too large or the heap has no room.
uint8_t* AllocateImagePixels(int32_t width, int32_t height, const char* method, const char* name);

// Logs "<method> Error::<name>: <reason>" for a file the decoder refuses.
void LogImageError(const char* method, const char* name, const char* reason);

}  // namespace kovolib
