/*
 * Converts between text fields and numbers without reporting errors: leading space is skipped, the
 * number ends at the first character that does not fit, and a field without a number gives 0.
 */
#include "game/data/TextNumber.h"

#include <charconv>
#include <cstdlib>
#include <limits>

namespace palvo {
namespace {

bool IsLeadingSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view SkipLeadingSpace(std::string_view field) {
    size_t i = 0;
    while (i < field.size() && IsLeadingSpace(field[i])) ++i;
    return field.substr(i);
}

}  // namespace

int32_t TextToInt(std::string_view field) {
    field = SkipLeadingSpace(field);
    size_t i = 0;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    int64_t value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        value = value * 10 + (field[i] - '0');
        // Held at 2147483648, one above the largest int32_t, so that "-2147483648" keeps its
        // value; the next step times ten still fits 64 bits.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) value = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    }
    if (negative) value = -value;
    // Only a positive value can still be too large: "2147483648" becomes 2147483647.
    if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

float TextToFloat(std::string_view field) {
    field = SkipLeadingSpace(field);
    // A number is never longer than this; the copy gives strtod its terminating zero.
    const std::string copy(field.substr(0, 63));
    return static_cast<float>(std::strtod(copy.c_str(), nullptr));
}

std::string IntToText(int32_t value) { return std::to_string(value); }

std::string FloatToText(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), value);
    // to_chars writes the shortest text that reads back as the same float and no terminating zero,
    // so the end comes from result.ptr.
    return std::string(text, result.ptr);
}

}  // namespace palvo
