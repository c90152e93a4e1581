#pragma once
// What the command files share: the notice line, formatting with one value, and the field lookups.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace palvo {

class EventField;

// Where the next command starts, counted from a command's ';': most commands are followed by CR LF and an
// empty line, STAND_ON and STAND_ACTIVE by CR LF only; counted from the '$' of "$e", a speech by "$e", CR LF
// and an empty line.
constexpr size_t kNextCommand = 5;
constexpr size_t kNextLine = 3;
constexpr size_t kAfterSpeech = 6;

// BATTLE's lines are followed by CR LF only.
constexpr size_t kNextEnemyLine = 3;

// Notices stay 120 frames.
constexpr int32_t kEventNoticeFrames = 120;

// Sets the notice line to text and gives it its display time (when a notice object came into being).
void ShowEventNotice(const std::string& text);
// The format with its first "%s" or "%d" replaced by value (the formats are our own cp932 literals; outside
// text only ever goes in as the value).
std::string FormatEventText(const std::string& format, std::string_view value);
// The registered field; null, with a log line naming the command, when none runs.
EventField* RequireEventField(const char* command);

}  // namespace palvo
