/*
 * Sends each error to the system log, then either to the innermost live capture or to stderr and,
 * in interactive mode, a message box. Captures form a stack linked through previous_, so they must
 * be destroyed in the reverse order of their creation. One recursive mutex guards the shared
 * state, so a report made on the same thread while a box is open does not deadlock.
 */
#include "engine/base/ReportError.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <set>

#include "engine/base/SystemLog.h"
#include "platform/Cp932.h"
#include "platform/MessageBox.h"

namespace kovolib {
namespace {

std::recursive_mutex g_mutex;
ErrorCapture* g_capture = nullptr;
bool g_interactive = false;
std::set<std::string> g_shownThisFrame;

}  // namespace

void ReportError(const char* caption, const char* text) {
    if (!caption) caption = "";
    if (!text) text = "";
    // The log line is cut to 255 characters, caption included; a capture or stderr gets the full
    // text.
    SystemLog::Instance().Printf("%s: %s", caption, text);

    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (g_capture) {
        g_capture->reports_.push_back({caption, text});
        return;
    }
    const std::string utf8Caption = platform::Cp932ToUtf8(caption);
    const std::string utf8Text = platform::Cp932ToUtf8(text);
    std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
    // Only the text is the key, so the same text under another caption opens no second box in this
    // frame.
    if (g_interactive && g_shownThisFrame.insert(text).second)
        platform::ShowMessageBox(utf8Caption.c_str(), utf8Text.c_str());
}

void ReportError(const std::string& caption, const std::string& text) { ReportError(caption.c_str(), text.c_str()); }

void SetInteractiveErrors(bool interactive) {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    g_interactive = interactive;
}

void NewErrorFrame() {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    g_shownThisFrame.clear();
}

ErrorCapture::ErrorCapture() {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    previous_ = g_capture;
    g_capture = this;
}

ErrorCapture::~ErrorCapture() {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    g_capture = previous_;
}

bool ErrorCapture::Contains(const std::string& text) const { return Count(text) > 0; }

size_t ErrorCapture::Count(const std::string& text) const {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    // Compares whole texts, not substrings, and ignores captions.
    return static_cast<size_t>(
        std::count_if(reports_.begin(), reports_.end(), [&](const ErrorReport& r) { return r.text == text; }));
}

}  // namespace kovolib
