#pragma once
// GameFlags: the story progress as bit masks: one bit per beaten boss, 13 words of event flags (word n is
// normally the word of place n) and one bit per open world-map destination. Lives for the whole run; the title
// resets it for a new game, saves copy it out and in. Bit numbers are taken modulo 32. Word indexes come from
// scripts unchecked, so they are checked here: an index outside 0..12 reads as 0 and writes nothing (logged).
// Main thread.
#include <cstdint>

namespace palvo {

class GameFlags {
public:
    static constexpr int kEventWordCount = 13;

    struct Record {
        uint32_t bossClear = 0;
        uint32_t eventWords[kEventWordCount] = {};
        uint32_t mapRelease = 0;
    };

    static GameFlags& Instance();
    // Every word 0 (a new game; tests).
    void Reset() { record_ = Record(); }

    // Boss mask & mask (non-zero: one of them is beaten); boss mask |= mask. Boss bits are never cleared.
    uint32_t TestBossFlags(uint32_t mask) const { return record_.bossClear & mask; }
    void SetBossFlags(uint32_t mask) { record_.bossClear |= mask; }

    // Event word & mask; word |= mask; word &= ~mask.
    uint32_t TestEventFlags(int word, uint32_t mask) const;
    void SetEventFlags(int word, uint32_t mask);
    void ClearEventFlags(int word, uint32_t mask);
    // A plain write and read of a whole event word; GetEventWord is false (out untouched) outside 0..12.
    void SetEventWord(uint32_t value, int word);
    bool GetEventWord(int word, uint32_t* out) const;

    // Bit n (mod 32) of the map-release mask.
    bool IsMapReleased(int n) const { return (record_.mapRelease & Bit(n)) != 0; }
    void SetMapReleased(int n, bool on);

    // The whole record out and in (save data).
    void ReadRecord(uint32_t& boss, uint32_t words[kEventWordCount], uint32_t& map) const;
    void WriteRecord(uint32_t boss, const uint32_t words[kEventWordCount], uint32_t map);
    const Record& record() const { return record_; }

private:
    GameFlags() = default;
    static uint32_t Bit(int n) { return 1u << (static_cast<uint32_t>(n) & 31u); }
    // True for an index 0..12; logs the method and the index otherwise.
    static bool CheckWord(const char* method, int word);

    Record record_;
};

}  // namespace palvo
