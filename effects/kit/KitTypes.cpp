/*
 * Converts names to and from plain text and packs float colours into 32-bit ARGB.
 */
#include "effects/kit/KitTypes.h"

namespace effects::kit {

std::string NameForLog(NameView name) {
    std::string text;
    text.reserve(name.size());
    for (char16_t c : name) text.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
    return text;
}

Name NameFromAscii(std::string_view text) {
    Name name;
    name.reserve(text.size());
    // Going through unsigned char avoids sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
    for (char c : text) name.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return name;
}

namespace {
uint32_t Channel(float v) {
    if (!(v > 0)) return 0;  // negative and NaN alike
    if (v >= 1) return 255;
    // Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
    return static_cast<uint32_t>(v * 255.0f + 0.5f);
}
}  // namespace

uint32_t PackColor(const Color& c) {
    return (Channel(c.a) << 24) | (Channel(c.r) << 16) | (Channel(c.g) << 8) | Channel(c.b);
}

}  // namespace effects::kit
