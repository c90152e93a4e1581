#pragma once
#include <atomic>
#include <cstdint>

namespace platform {

// The one millisecond clock of the program. The frame tick, the loading screen and the sound thread
// all read it, so tests can drive time by installing their own source.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual uint32_t NowMs() = 0;
};

// Milliseconds since an arbitrary start, wrapping at 2^32 like the timer it stands in for.
uint32_t NowMs();

// Installs a clock source (not owned); null restores the system clock.
void SetClockSource(ClockSource* source);

// A clock that only moves when told to; for tests. Other threads may read it while a test moves it.
class ManualClock : public ClockSource {
public:
    explicit ManualClock(uint32_t start = 0) : now_(start) {}
    uint32_t NowMs() override { return now_.load(); }
    void Set(uint32_t ms) { now_.store(ms); }
    void Advance(uint32_t ms) { now_.fetch_add(ms); }

private:
    std::atomic<uint32_t> now_;
};

}  // namespace platform
