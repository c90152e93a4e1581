// .sx meshes: the part records, then each part built as the renderer builds it (matrices, vertices, depth
// sort) and animated through its first, last and an out-of-range frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/SxFile.h"
#include "engine/render/SxMesh.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input;
    std::vector<kovolib::SxPartView> parts;
    std::string error;
    if (!kovolib::ParseSx(data, size, &parts, &error)) return 0;
    for (const kovolib::SxPartView& view : parts) {
        std::unique_ptr<kovolib::SxMeshPart> part(new kovolib::SxMeshPart());
        if (!part || !part->Load(view)) continue;
        const int32_t last = static_cast<int32_t>(part->matrixCount()) - 1;
        for (int32_t frame : {0, 1, last, last + 5, -3}) part->Animate(frame, 0.5f, 0.25f, -0.5f);
    }
    return 0;
}
