// Character files (.cfg): the text parsed into a table entry, as the character parser reads it (up to the
// first zero byte), and a parsed entry written back and read again.
#include <cstring>
#include <string>
#include <string_view>

#include "game/data/CfgFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input;
    const void* zero = std::memchr(data, 0, size);
    const std::string_view text(reinterpret_cast<const char*>(data),
                                zero ? static_cast<const uint8_t*>(zero) - data : size);
    palvo::CharaFileEntry entry;
    if (!palvo::ParseCfgText(text, &entry)) return 0;
    palvo::CharaFileEntry again;
    if (!palvo::ParseCfgText(palvo::WriteCfgText(entry), &again)) __builtin_trap();  // the writer's text parses
    return 0;
}
