/*
 * Sends time reads and sleeps to the installed ClockSource, or to the system's clocks while none
 * is installed.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {

std::atomic<ClockSource*> g_source{nullptr};

uint32_t SystemNowMs() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Keeps the low 32 bits, so the value wraps after about 49.7 days.
    return static_cast<uint32_t>(ms);
}

}  // namespace

uint32_t NowMs() {
    ClockSource* source = g_source.load(std::memory_order_acquire);
    return source ? source->NowMs() : SystemNowMs();
}

void SleepMs(uint32_t ms) {
    if (ClockSource* source = g_source.load(std::memory_order_acquire))
        source->Sleep(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Release pairs with the acquire loads above, so a thread that sees the pointer also sees the
// object built.
void SetClockSource(ClockSource* source) { g_source.store(source, std::memory_order_release); }

}  // namespace platform
