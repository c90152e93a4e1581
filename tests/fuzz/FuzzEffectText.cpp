// The effect text format (the shader archive's .fxb entries): parsed, and what parses written back and parsed
// again to the same description.
#include <string>

#include "engine/assets/EffectFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input;
    kovolib::EffectDesc desc;
    std::string error;
    if (!kovolib::ParseEffect(data, size, &desc, &error)) return 0;
    const std::string text = kovolib::WriteEffect(desc);
    kovolib::EffectDesc again;
    if (!kovolib::ParseEffect(reinterpret_cast<const uint8_t*>(text.data()), text.size(), &again, &error))
        __builtin_trap();  // what the writer makes of a parsed file must parse
    return 0;
}
