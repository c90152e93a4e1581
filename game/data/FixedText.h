#pragma once
// Zero-terminated cp932 texts in fixed-size fields of the data files, and lines of the text files cut to the
// size of the field that keeps them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ByteIO.h"

namespace palvo {

// The text of a field of size bytes. False when the field holds no zero byte (an unterminated text).
bool ReadFixedText(const uint8_t* field, size_t size, std::string* out);
// Copies a field of size bytes into dest (size bytes); false, with dest emptied, when it holds no zero byte.
bool CopyFixedText(const uint8_t* field, size_t size, char* dest);
// The text cut to at most maxBytes without splitting a two-byte cp932 character.
std::string CutCp932(std::string_view text, size_t maxBytes);
// Writes the text into a field of size bytes: cut to size - 1 bytes (never inside a character), zero-padded.
void WriteFixedText(platform::ByteWriter& w, std::string_view text, size_t size);
// The same into a char array (always terminated).
void StoreFixedText(char* dest, size_t size, std::string_view text);

}  // namespace palvo
