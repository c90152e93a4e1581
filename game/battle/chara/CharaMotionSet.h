#pragma once
// The motions that every unit of one battle character class shares: the table of 29 motion records and the frame
// array read from the character's battle motion file. The class's pool load hook reads them, its release hook
// frees them, and each unit is pointed at them when it is constructed. Main thread only.
#include "game/data/CharaId.h"
#include "game/data/MotionData.h"

namespace palvo {
class Unit;
}

namespace palvo::battle {

class CharaMotionSet {
public:
    CharaMotionSet() = default;
    CharaMotionSet(const CharaMotionSet&) = delete;
    CharaMotionSet& operator=(const CharaMotionSet&) = delete;

    // Reads the battle motion file the character file table names for the id, with the character's palette and
    // texture variant. An earlier load is freed first. A file that is missing or gives no frames leaves every
    // motion empty (the loader logs it): units of the class then show nothing and every motion ends at once.
    void Load(CHARA_ID id);
    // Frees the frames (their images go back to the texture manager) and empties the table.
    void Release();
    // Points the unit at the table and the frames.
    void Apply(Unit& unit) const;

    const MotionRecord* records() const { return records_; }
    const MotionFrame* frames() const { return frames_; }

private:
    MotionRecord records_[kBattleMotionCount];
    MotionFrame* frames_ = nullptr;
};

}  // namespace palvo::battle
