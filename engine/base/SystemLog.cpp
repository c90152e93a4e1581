#include "engine/base/SystemLog.h"

#include <cstdio>
#include <memory>
#include <mutex>

#include "platform/Cp932.h"
#include "platform/FileIO.h"

namespace kovolib {
namespace {

// The log is written by the main thread; the lock only keeps a stray report from another thread safe.
std::mutex g_logMutex;
std::unique_ptr<SystemLog> g_log;

}  // namespace

int FormatStringV(char* dest, const char* format, va_list args) {
    const int n = std::vsnprintf(dest, kFormatBufferSize, format, args);
    if (n < 0) {
        dest[0] = '\0';
        return 0;
    }
    return n < kFormatBufferSize ? n : kFormatBufferSize - 1;
}

int FormatString(char* dest, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = FormatStringV(dest, format, args);
    va_end(args);
    return n;
}

bool FailWithReason(std::string* error, const char* format, ...) {
    if (error) {
        char buffer[kFormatBufferSize];
        va_list args;
        va_start(args, format);
        FormatStringV(buffer, format, args);
        va_end(args);
        *error = buffer;
    }
    return false;
}

SystemLog& SystemLog::Instance() {
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (!g_log) g_log.reset(new SystemLog());
    return *g_log;
}

void SystemLog::Release() {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.reset();
}

void SystemLog::Printf(const char* format, ...) {
    char line[kFormatBufferSize];
    va_list args;
    va_start(args, format);
    FormatStringV(line, format, args);
    va_end(args);
    AddLine(line);
}

void SystemLog::AddLine(std::string text) {
    text += "\n";
    std::lock_guard<std::mutex> lock(g_logMutex);
    text_ += text;
}

void SystemLog::WriteFile(const char* format, ...) {
    char name[kFormatBufferSize];
    va_list args;
    va_start(args, format);
    FormatStringV(name, format, args);
    va_end(args);
    Instance().SaveAs(name);
}

void SystemLog::SaveAs(std::string name) {
    name = name.empty() ? kSystemLogFileName : name + ".log";
    // The log is kept in cp932 like all text of the program; it leaves the program as UTF-8.
    const std::string utf8 = platform::Cp932ToUtf8(Text());
    // The log cannot report its own loss; standard error is the one place left to say it.
    if (!platform::WriteFileAtomic(name, utf8.data(), utf8.size()))
        std::fprintf(stderr, "SystemLog::SaveAs Error::%s cannot be written\n", name.c_str());
}

std::string SystemLog::Text() const {
    std::lock_guard<std::mutex> lock(g_logMutex);
    return text_;
}

}  // namespace kovolib
