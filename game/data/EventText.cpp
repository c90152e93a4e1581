/*
 * Splits event command lines into a word and blank-separated arguments ended by ';', and converts
 * arguments to numbers. EventArgs walks forward through the text: Next takes an argument that
 * others follow, Last the final one up to the ';'. Arguments are views, so the text must outlive
 * them.
 */
#include "game/data/EventText.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "game/data/CharaFileTable.h"

namespace palvo {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr double kFloatLimit = 1.0e9;

}  // namespace

std::string_view EventWord(std::string_view text) {
    const size_t blank = text.find(' ');
    return blank == std::string_view::npos ? std::string_view() : text.substr(0, blank);
}

EventArgs::EventArgs(std::string_view text, size_t blank) : text_(text) {
    // A blank of npos, or one past the end, leaves no arguments instead of overflowing in the + 1.
    pos_ = blank >= text.size() ? text.size() : blank + 1;
    semicolon_ = text.find(';', pos_);
    acrossLines_ = semicolon_ != std::string_view::npos &&
                   text.substr(pos_, semicolon_ - pos_).find_first_of("\r\n") != std::string_view::npos;
}

// For "Wait 30 2;" the first call gives "30" and Last then gives "2". Calling Next for the "2"
// returns it too, but sets faulty_. Two blanks in a row give an empty argument.
std::string_view EventArgs::Next() {
    const size_t lineEnd = semicolon_ == std::string_view::npos ? text_.size() : semicolon_;
    const size_t start = pos_;
    size_t end = text_.find(' ', start);
    if (end == std::string_view::npos || end > lineEnd) {
        // No blank before the ';': this argument takes the line's rest and the following ones get nothing.
        faulty_ = true;
        pos_ = lineEnd;
        return text_.substr(start, lineEnd - start);
    }
    pos_ = end + 1;
    return text_.substr(start, end - start);
}

std::string_view EventArgs::Last() {
    const size_t start = pos_;
    if (semicolon_ == std::string_view::npos) {
        faulty_ = true;
        pos_ = text_.size();
        return text_.substr(start);
    }
    pos_ = semicolon_;
    return text_.substr(start, semicolon_ - start);
}

int32_t EventArgs::ParseInt(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && IsSpace(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int64_t value = 0;
    // The limit is 2147483648, one above the largest int32_t, so that "-2147483648" converts
    // exactly; without the minus sign the same digits give 2147483647.
    constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
        value = value * 10 + (s[i] - '0');
        if (value > kLimit) value = kLimit;  // stays clamped however many digits follow
    }
    if (negative) return static_cast<int32_t>(-value);
    return value >= kLimit ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(value);
}

float EventArgs::ParseFloat(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && IsSpace(s[i])) ++i;
    const size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i;
    }
    // Only the matched span goes to strtod, so no exponent, hexadecimal or "inf" is read from the text.
    const std::string span(s.substr(start, i - start));
    const double value = std::strtod(span.c_str(), nullptr);
    if (!(value == value)) return 0.0f;
    // Clamped while still a double, so a very long row of digits ends at 1.0e9.
    return static_cast<float>(std::fmax(-kFloatLimit, std::fmin(kFloatLimit, value)));
}

void CutEventText(std::string* text, size_t at) {
    // Also catches npos; erase would throw for a position past the end.
    if (at >= text->size()) {
        text->clear();
        return;
    }
    text->erase(0, at);
}

// Names come from the parsed .cfg entries, so those must be loaded first. The match is exact, and
// the lowest id wins when two entries share a name.
CHARA_ID FindEventCharaId(std::string_view name, CHARA_ID noMatch) {
    CharaFileTable& table = CharaFileTable::Instance();
    for (CHARA_ID id = 0; id < kCharaCount; ++id) {
        if (table.Get(id).scriptName == name) return id;
    }
    return noMatch;
}

}  // namespace palvo
