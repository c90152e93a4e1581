#pragma once
#include <string>
#include <string_view>

namespace platform {

// Text inside the program is cp932 bytes. Literals are written in UTF-8 in the source and converted once
// here; the result is cached for the whole run, so the returned reference stays valid.
const std::string& Cp932(const char* utf8);

// Conversions for the edges of the program. Bytes that do not convert become '?' (one per bad unit), so
// outside text never stops a conversion.
std::string Utf8ToCp932(std::string_view utf8);
std::string Cp932ToUtf8(std::string_view cp932);
std::u32string Cp932ToCodePoints(std::string_view cp932);

// True when byte c opens a two-byte cp932 character.
constexpr bool IsCp932LeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace platform
