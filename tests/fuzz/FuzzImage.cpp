// Pictures: one target per format, chosen by FUZZ_IMAGE_EXTENSION when the target is built ("bmp", "tga",
// "pic", "png"). The bytes go through the decoder the game's image loader picks by the name's extension, then
// through the conversion into the layout textures are filled from; 8-bit BMP files are also decoded with a
// caller's palette and with the file's own palette asked for.
#include <cstring>
#include <string>

#include "engine/assets/Image.h"
#include "engine/assets/ImageLoader.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

const std::string kName = std::string("fuzz.") + FUZZ_IMAGE_EXTENSION;

void Decode(const uint8_t* data, size_t size, const uint8_t* palette, uint8_t* paletteOut) {
    kovolib::ImagePtr image(kovolib::ImageLoader::Decode(kName, data, size, palette, paletteOut));
    if (!image || !image->pixels) return;
    kovolib::ImageLoader::ConvertToFinalLayout(image.get());
    // Every pixel the record claims is read, so a record larger than its storage shows.
    const size_t bytes = static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4;
    unsigned sum = 0;
    for (size_t i = 0; i < bytes; i += 97) sum += image->pixels[i];
    if (bytes) sum += image->pixels[bytes - 1];
    (void)sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input;
    Decode(data, size, nullptr, nullptr);
    if (std::strcmp(FUZZ_IMAGE_EXTENSION, "bmp") == 0) {
        uint8_t palette[1024];
        for (int i = 0; i < 1024; ++i) palette[i] = static_cast<uint8_t>(i * 7);
        uint8_t paletteOut[1024];
        Decode(data, size, palette, paletteOut);
        Decode(data, size, nullptr, paletteOut);
    }
    return 0;
}
