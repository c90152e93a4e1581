#pragma once
#include <functional>
#include <string>
#include <vector>

namespace kovolib {

// Every error the program shows the player goes through here. Caption and text are cp932. The report is
// always written to the system log and to stderr; a message box is shown only when the program runs
// interactively, and never twice for the same text within one frame.
void ReportError(const char* caption, const char* text);
void ReportError(const std::string& caption, const std::string& text);

// Message boxes are off unless the game's entry point turns them on.
void SetInteractiveErrors(bool interactive);
// Called once per frame by the frame tick: a text may be shown again from the next frame on.
void NewErrorFrame();

struct ErrorReport {
    std::string caption;
    std::string text;
};

// Collects the reports made while it lives (for tests); reports still go to the log, not to stderr.
class ErrorCapture {
public:
    ErrorCapture();
    ~ErrorCapture();
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    const std::vector<ErrorReport>& reports() const { return reports_; }
    bool Contains(const std::string& text) const;
    size_t Count(const std::string& text) const;
    void Clear() { reports_.clear(); }

private:
    friend void ReportError(const char*, const char*);
    std::vector<ErrorReport> reports_;
    ErrorCapture* previous_;
};

}  // namespace kovolib
