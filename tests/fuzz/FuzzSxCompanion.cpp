// .sxa mesh companions. The input is the mesh's frame count (4 bytes, which the game takes from the mesh's
// matrices) followed by the companion file.
#include <string>

#include "engine/assets/SxFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input;
    fuzz::Split split(data, size);
    const uint32_t frameCount = split.U32();
    kovolib::SxCompanion companion;
    std::string error;
    if (kovolib::ParseSxCompanion(split.rest(), split.restSize(), frameCount, &companion, &error) &&
        companion.frames.size() != static_cast<size_t>(frameCount) + 1)
        __builtin_trap();  // the renderer indexes one record per frame
    return 0;
}
