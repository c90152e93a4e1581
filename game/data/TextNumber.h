#pragma once
// Numbers in the text data files, read the way the C library's atoi and atof read them (leading blanks, tabs
// and line ends skipped, the number ends at the first character that cannot belong to it, no number gives 0)
// but bounded by the field instead of a terminating zero; and written back so that they read the same.
#include <cstdint>
#include <string>
#include <string_view>

namespace palvo {

// Values beyond the 32-bit range are held at its ends.
int32_t TextToInt(std::string_view field);
float TextToFloat(std::string_view field);

std::string IntToText(int32_t value);
// The shortest text that reads back as the same float.
std::string FloatToText(float value);

}  // namespace palvo
