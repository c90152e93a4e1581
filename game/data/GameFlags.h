#pragma once
// The game's progress flags: the boss-clear mask, 13 event-flag words and the map-release mask. They live for the
// whole run and travel in save files.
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
    // Clears every flag (a new game; tests).
    void Reset() { record_ = Record(); }

    // The event word ANDed with mask; 0 for an index outside 0..12.
    uint32_t TestEventFlags(int index, uint32_t mask) const;
    // Stores a whole event word. An index outside 0..12 is refused and logged instead of writing past the
    // words (scripts pass indexes through unchecked).
    void SetEventWord(uint32_t value, int index);
    bool GetEventWord(int index, uint32_t* out) const;

    const Record& record() const { return record_; }
    void CopyOut(Record* out) const { *out = record_; }
    void CopyIn(const Record& in) { record_ = in; }

private:
    GameFlags() = default;
    Record record_;
};

}  // namespace palvo
