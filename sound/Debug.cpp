/*
 * Sends each formatted text to an optional sink and then to the newest live capture, or to
 * standard error when there is none. Captures form a stack through previous_, so they must end in
 * the reverse order of their creation. One mutex guards that stack and the captured text.
 */
#include "sound/Debug.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace Qel {
namespace {

std::mutex g_mutex;
DebugCapture* g_capture = nullptr;
std::atomic<DebugSink> g_sink{nullptr};

// A diagnostic comes in pieces (the prefix, then the message); each thread gathers its own until the line ends.
thread_local std::string t_line;

}  // namespace

void SetDebugSink(DebugSink sink) { g_sink = sink; }

void DebugPrint(const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) return;

    if (const DebugSink sink = g_sink.load()) {
        t_line += text;
        // A text without a line feed stays in t_line: "Qel : " waits, and a following "ready\n"
        // makes the sink get "Qel : ready".
        for (size_t end; (end = t_line.find('\n')) != std::string::npos; t_line.erase(0, end + 1))
            sink(t_line.substr(0, end).c_str());
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_capture) {
        g_capture->text_ += text;
        return;
    }
    std::fputs(text, stderr);
}

DebugCapture::DebugCapture() {
    std::lock_guard<std::mutex> lock(g_mutex);
    previous_ = g_capture;
    g_capture = this;
}

DebugCapture::~DebugCapture() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_capture = previous_;
}

std::string DebugCapture::Text() const {
    std::lock_guard<std::mutex> lock(g_mutex);
    return text_;
}

void DebugCapture::Clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    text_.clear();
}

}  // namespace Qel
