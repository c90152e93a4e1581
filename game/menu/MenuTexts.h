#pragma once
// Texts the camp menu's screens build from the records: the lives marks, the play time, the bonus lines of the
// status page, names read from fixed-size fields, and what each entry of the top menu does. cp932 throughout.
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/CharacterData.h"
#include "game/data/StatusRecord.h"

namespace palvo::menu {

constexpr size_t kLivesTextBytes = 31;  // the lives text's field holds 31 bytes and its end

// A filled star per life, then an empty star per missing life up to the maximum, cut at whole stars within
// 31 bytes. Lives below 0 count as 0, lives above the maximum as the maximum.
std::string LivesText(int32_t lives, int32_t maxLives);

// "%02d:%02d:%02d" of the whole seconds: hours wrap at 60 as the minutes do.
std::string FormatPlayTime(double seconds);

// A text kept in a fixed-size field that may lack its terminating zero: at most size bytes, up to the first
// zero.
std::string FieldText(const char* field, size_t size);

// The spell card a weapon grants: "なし" for index -1, the member's name row at the index, or "なし" too for an
// index outside the rows (item data out of range).
std::string SpellCardLine(const CharacterData& data, int32_t index);

// One line of the status page's bonus list: the slot, its text (empty for the slots that have none) and the
// line's position.
struct BonusLine {
    int32_t slot = 0;
    std::string text;
    float x = 0.0f;
    float y = 0.0f;
};
// Every slot 0..15 whose value is not 0 gets the next line, from (-20, 90) and 20 lower each; slots 1..7 print
// their value x 100 in their format, 8..10 their fixed words.
std::vector<BonusLine> BuildBonusLines(const StatusRecord& record);

// What decide on an entry of the top menu does.
enum class TopAction {
    Buzzer,     // refused: the entry cannot be used now
    Items,
    Equipment,
    Status,
    Formation,
    Save,
    Load,
    Options,
};
// entry 0..6; bagEmpty: the owned-item list is empty; saveAllowed: the save entry may be used.
TopAction DecideTopEntry(int32_t entry, bool bagEmpty, bool saveAllowed);

}  // namespace palvo::menu
