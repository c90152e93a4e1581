/*
 * Moves zero-terminated cp932 text between fixed-size fields and strings. Reading fails unless a
 * zero byte lies inside the field. Both writing functions cut with CutCp932 to size - 1, which
 * leaves room for at least one zero.
 */
#include "game/data/FixedText.h"

#include <cstring>

#include "platform/Cp932.h"

namespace palvo {

bool ReadFixedText(const uint8_t* field, size_t size, std::string* out) {
    const void* end = std::memchr(field, 0, size);
    if (!end) return false;
    out->assign(reinterpret_cast<const char*>(field), static_cast<const uint8_t*>(end) - field);
    return true;
}

bool CopyFixedText(const uint8_t* field, size_t size, char* dest) {
    if (!std::memchr(field, 0, size)) {
        if (size > 0) std::memset(dest, 0, size);
        return false;
    }
    std::memcpy(dest, field, size);
    return true;
}

std::string CutCp932(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    size_t i = 0;
    while (i < maxBytes) {
        const size_t step = platform::IsCp932LeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
        // With maxBytes 3 and two double-byte characters, i goes from 0 to 2, then 2 + 2 > 3 stops
        // it and 2 bytes are kept.
        if (i + step > maxBytes) break;
        i += step;
    }
    return std::string(text.substr(0, i));
}

void WriteFixedText(platform::ByteWriter& w, std::string_view text, size_t size) {
    // With size 0, size - 1 would wrap to the largest size_t.
    if (size == 0) return;
    const std::string cut = CutCp932(text, size - 1);
    w.Text(cut);
    w.Zeros(size - cut.size());
}

void StoreFixedText(char* dest, size_t size, std::string_view text) {
    if (size == 0) return;
    const std::string cut = CutCp932(text, size - 1);
    std::memset(dest, 0, size);
    std::memcpy(dest, cut.data(), cut.size());
}

}  // namespace palvo
