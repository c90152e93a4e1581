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
    // Rests the calling thread for ms of this clock's time.
    virtual void Sleep(uint32_t ms) = 0;
};

// Milliseconds since an arbitrary start, wrapping at 2^32 like the timer it stands in for.
uint32_t NowMs();
// Rests the calling thread for ms on the installed clock (the system clock sleeps for real).
void SleepMs(uint32_t ms);

// Installs a clock source (not owned); null restores the system clock.
void SetClockSource(ClockSource* source);

// A clock that only moves when told to; for tests. Other threads may read it while a test moves it. A sleep on
// it returns at once (the time stays where the test put it) and is only counted.
class ManualClock : public ClockSource {
public:
    explicit ManualClock(uint32_t start = 0) : now_(start) {}
    uint32_t NowMs() override { return now_.load(); }
    void Sleep(uint32_t ms) override { slept_.fetch_add(ms); }
    void Set(uint32_t ms) { now_.store(ms); }
    void Advance(uint32_t ms) { now_.fetch_add(ms); }
    // The milliseconds of sleep asked for since the last call.
    uint32_t TakeSleptMs() { return slept_.exchange(0); }

private:
    std::atomic<uint32_t> now_;
    std::atomic<uint32_t> slept_{0};
};

}  // namespace platform
