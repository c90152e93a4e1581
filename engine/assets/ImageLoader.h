#pragma once
// Finds a picture in the archives (or on disk), decodes it by its name's extension and turns the result into
// the layout every texture is filled from: top row first, each pixel blue, green, red, alpha.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/Image.h"

namespace kovolib {

class ImageLoader {
public:
    enum Extension { kBmp = 0, kTga = 1, kPic = 2, kDds = 3, kPng = 4, kUnknown = 5 };

    ImageLoader() = default;
    ~ImageLoader() { FreeFile(); }
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // The decoder for a name: its last three characters compared exactly ("BMP" is not "bmp"); names
    // shorter than three characters have none.
    static int ExtensionIndex(const std::string& name);

    // Decodes the archive entry name. Null when the entry is absent or the extension unknown; a record
    // without pixels when decoding failed; otherwise the pixels are in the final layout. palette and
    // paletteOut matter only for 8-bit BMP files (see DecodeBmp). The caller frees the record (FreeImage).
    ImageRecord* Load(const std::string& name, const uint8_t* palette = nullptr, uint8_t* paletteOut = nullptr);
    // The same for a file on disk (save thumbnails); null when it cannot be read.
    ImageRecord* LoadFile(const std::string& path, const uint8_t* palette = nullptr, uint8_t* paletteOut = nullptr);

    // Runs the decoder the name's extension picks on bytes in memory, without the final conversion:
    // decoder rows (red, green, blue, alpha), bottom row first. Null for an unknown extension.
    static ImageRecord* Decode(const std::string& name, const uint8_t* data, size_t size, const uint8_t* palette,
                               uint8_t* paletteOut);
    // Turns decoder rows into the final layout, in place.
    static void ConvertToFinalLayout(ImageRecord* image);

    const std::string& name() const { return name_; }

private:
    // Reads a whole file into a graphics-heap buffer held by the loader; false when it cannot be read.
    bool ReadFile(const std::string& path);
    void FreeFile();

    std::string name_;
    ImageRecord* image_ = nullptr;   // the last decode's record (owned by the caller once returned)
    const uint8_t* data_ = nullptr;  // the file's bytes: the archive's, or ownedData_
    size_t size_ = 0;
    uint8_t* ownedData_ = nullptr;
};

}  // namespace kovolib
