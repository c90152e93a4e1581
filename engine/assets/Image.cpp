/*
 * Creates and frees picture records and their pixel storage, and words the decoders' error log
 * lines. Records and pixels come from different heaps, so they are released separately.
 */
#include "engine/assets/Image.h"

#include "engine/base/SystemLog.h"

namespace kovolib {

void FreeImage(ImageRecord* image) {
    if (!image) return;
    // Pixels go first, because the record holds the only pointer used to reach them.
    GraphicsHeap().Free(image->pixels);
    delete image;
}

ImageRecord* NewImageRecord() { return new ImageRecord(); }

uint8_t* AllocateImagePixels(int32_t width, int32_t height, const char* method, const char* name) {
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
        SystemLog::Instance().Printf("%s Error::%s: size %d x %d out of range", method, name, width, height);
        return nullptr;
    }
    // Computed in 64 bits; the side limit keeps it at or below 8192 x 8192 x 4 = 268435456 bytes.
    const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u;
    if (bytes > kGraphicsHeapSize) {
        SystemLog::Instance().Printf("%s Error::%s: %d x %d pixels do not fit the graphics heap", method, name,
                                     width, height);
        return nullptr;
    }
    auto* pixels = static_cast<uint8_t*>(GraphicsHeap().Alloc(static_cast<size_t>(bytes)));
    if (!pixels) SystemLog::Instance().Printf("%s Error::%s: no room for %d x %d pixels", method, name, width, height);
    return pixels;
}

void LogImageError(const char* method, const char* name, const char* reason) {
    SystemLog::Instance().Printf("%s Error::%s: %s", method, name, reason);
}

}  // namespace kovolib
