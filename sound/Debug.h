#pragma once
// Diagnostics of the sound library. Each diagnostic is written as two calls, the prefix "Qel : " and then
// the message, to the debugger output (standard error here). Texts are UTF-8: they only ever leave the
// program.
#include <string>

namespace Qel {

// Formats printf-style (cut to 2047 characters) and writes the text. Safe from any thread: the buffer is
// the caller's own, not a shared static one.
void DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where the diagnostics also go (the game's system log). The sink gets one whole line at a time, the prefix
// joined to its message and without the line feed, on the thread that printed it; it must not print here
// itself. Null (the start) for none. Install it before the library is used and remove it after.
using DebugSink = void (*)(const char* line);
void SetDebugSink(DebugSink sink);

// Collects everything printed while it lives, from every thread (for tests); while a capture is active
// nothing goes to standard error.
class DebugCapture {
public:
    DebugCapture();
    ~DebugCapture();
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    std::string Text() const;
    bool Contains(const std::string& text) const { return Text().find(text) != std::string::npos; }
    void Clear();

private:
    friend void DebugPrint(const char*, ...);
    std::string text_;
    DebugCapture* previous_;
};

}  // namespace Qel
