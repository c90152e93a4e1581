/*
 * Converts text between cp932, UTF-8 and UTF-32 through one iconv loop that puts a replacement
 * where input does not convert. The public conversions differ only in the encodings and the
 * replacement, and Cp932 adds a cache for the whole run under a mutex.
 */
#include "platform/Cp932.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

// Converts with iconv, replacing each unconvertible input unit by `replacement` and skipping it.
std::string Convert(const char* to, const char* from, std::string_view in, std::string_view replacement,
                    size_t unit) {
    std::string out;
    iconv_t cd = iconv_open(to, from);
    // With no converter for the pair, the input comes back unchanged.
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
    out.reserve(in.size() * 2 + 8);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buffer[512];
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof(buffer);
        const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, sizeof(buffer) - dstLeft);
        if (rc == static_cast<size_t>(-1)) {
            // The buffer is full, not the input bad: its content is already appended, so the loop
            // goes on from src.
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: skip the offending unit (a lone lead byte, an unmapped character).
            out.append(replacement);
            const size_t skip = srcLeft < unit ? srcLeft : unit;
            src += skip;
            srcLeft -= skip;
            // Puts the converter back in its initial state before the next unit.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    // Fetches what the converter still holds back at the end, such as a closing shift sequence.
    char* dst = buffer;
    size_t dstLeft = sizeof(buffer);
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buffer, sizeof(buffer) - dstLeft);
    iconv_close(cd);
    return out;
}

}  // namespace

const std::string& Cp932(const char* utf8) {
    static std::mutex mutex;
    static std::unordered_map<std::string, std::string> cache;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(utf8);
    if (it == cache.end()) it = cache.emplace(utf8, Utf8ToCp932(utf8)).first;
    return it->second;  // node-based map: references survive later insertions
}

std::string Utf8ToCp932(std::string_view utf8) { return Convert("CP932", "UTF-8", utf8, "?", 1); }

std::string Cp932ToUtf8(std::string_view cp932) { return Convert("UTF-8", "CP932", cp932, "?", 1); }

std::u32string Cp932ToCodePoints(std::string_view cp932) {
    // The replacement is a whole UTF-32LE unit, so the result stays in steps of four bytes; the
    // length 4 is needed because the literal holds zeros.
    const std::string raw = Convert("UTF-32LE", "CP932", cp932, std::string("?\0\0\0", 4), 1);
    std::u32string out;
    out.reserve(raw.size() / 4);
    for (size_t i = 0; i + 4 <= raw.size(); i += 4) {
        const auto* b = reinterpret_cast<const unsigned char*>(raw.data() + i);
        out.push_back(static_cast<char32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24)));
    }
    return out;
}

}  // namespace platform
