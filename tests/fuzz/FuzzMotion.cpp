// Motion files (.bdat, .pdat, .edat). The first input byte picks the set (its labels in motion order); the
// rest is the file's text, cut at its first zero byte as the character parser cuts it. Every label of the set
// is looked up and its section read.
#include <cstring>
#include <string_view>

#include "game/data/MotionFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input;
    fuzz::Split split(data, size);
    static const char* const kEndings[] = {"x.bdat", "x.pdat", "x.edat"};
    const palvo::MotionSetLabels set = palvo::GetMotionSet(kEndings[split.U8() % 3]);
    const void* zero = std::memchr(split.rest(), 0, split.restSize());
    const std::string_view text(reinterpret_cast<const char*>(split.rest()),
                                zero ? static_cast<const uint8_t*>(zero) - split.rest() : split.restSize());
    for (int32_t m = 0; m < set.count; ++m) {
        const palvo::MotionSection section = palvo::ParseMotionSection(text, set.labels[m]);
        if (!section.found && !section.frames.empty()) __builtin_trap();
    }
    return 0;
}
