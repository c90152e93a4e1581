#pragma once
#include <cstdarg>
#include <string>

namespace kovolib {

// Every formatted text of this module fits a 256-byte buffer: at most 255 characters and the NUL. Longer
// results are cut, never written past the end.
constexpr int kFormatBufferSize = 256;

// Formats into dest, which has room for kFormatBufferSize bytes. Returns the number of characters written.
int FormatStringV(char* dest, const char* format, va_list args);
int FormatString(char* dest, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Formats a reason for refusing a file into *error (when given); always false, so parsers can
// `return FailWithReason(error, "...", ...)`.
bool FailWithReason(std::string* error, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The log file's name in the game folder, as WriteFile with an empty name writes it.
constexpr const char* kSystemLogFileName = "SYSTEM_LOG.log";

// The run's text log, kept in memory and written to a file when the application ends.
class SystemLog {
public:
    static SystemLog& Instance();
    // Deletes the log; the next use starts an empty one.
    static void Release();

    // Formats one line (cut to 255 characters) and appends it with a line feed.
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AddLine(std::string text);
    // Writes the log to the formatted name + ".log" ("SYSTEM_LOG.log" for an empty name).
    static void WriteFile(const char* format, ...) __attribute__((format(printf, 1, 2)));
    void SaveAs(std::string name);

    // The text logged so far (cp932, as logged).
    std::string Text() const;

private:
    SystemLog() = default;
    std::string text_;
};

}  // namespace kovolib
