#pragma once
// Reading the event text format: a command word up to the first blank, arguments separated by blanks, the last
// one ending at ';', and the cuts that step from one command to the next. Texts are cp932 bytes; blank, ';',
// '$' and '/' never occur as the second byte of a double-byte character, so byte searches are safe.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/CharaId.h"

namespace palvo {

// The bytes before the first blank; empty when the text has none.
std::string_view EventWord(std::string_view text);

// Reads the arguments of one command. The command's line ends at the first ';' after the word; an argument
// other than the last ends at a blank before that ';', the last one at the ';'. A missing blank or ';' marks
// the read as faulty and the argument takes what there is (up to the ';', or the rest of the text).
class EventArgs {
public:
    // blank: the position of the blank after the command word.
    EventArgs(std::string_view text, size_t blank);

    std::string_view Next();
    std::string_view Last();
    // Numbers as the text gives them: leading white space skipped, an optional sign, decimal digits (and for
    // NextFloat a point and further digits) up to the first other byte; 0 with none. Values beyond the int32
    // range (or beyond +-1e9 for floats) are clamped.
    int32_t NextInt() { return ParseInt(Next()); }
    int32_t LastInt() { return ParseInt(Last()); }
    float NextFloat() { return ParseFloat(Next()); }

    // Where the ';' ending the command is; npos when the text has none.
    size_t Semicolon() const { return semicolon_; }
    bool Faulty() const { return faulty_; }
    // A line end lies between the word and the ';': the line lacks its ';', and the next line (its command
    // too) is read into the last argument.
    bool RunsAcrossLines() const { return acrossLines_; }

    static int32_t ParseInt(std::string_view s);
    static float ParseFloat(std::string_view s);

private:
    std::string_view text_;
    size_t pos_;
    size_t semicolon_;
    bool faulty_ = false;
    bool acrossLines_ = false;
};

// The text from `at` on; empty when at lies at or beyond its end (also for npos).
void CutEventText(std::string* text, size_t at);
// at + skip, saturating at npos.
inline size_t EventSkip(size_t at, size_t skip) { return at >= std::string::npos - skip ? std::string::npos : at + skip; }

// The writer's side: the lines (cp932), each ended with CR LF, as event texts are stored. A command line is
// "WORD args;" followed by an empty line (STAND_ON and STAND_ACTIVE by none), a speech follows its TALK line
// and ends with "$e" and an empty line, and BATTLE's enemy lines follow it directly.
inline std::string JoinEventLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The CHARA_ID whose script name (first line of its .cfg) equals name byte for byte, first of 0..40; noMatch
// when none does.
CHARA_ID FindEventCharaId(std::string_view name, CHARA_ID noMatch = 0);

}  // namespace palvo
