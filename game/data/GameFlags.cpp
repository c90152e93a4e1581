/*
 * Keeps the progress masks in a single record_ that all callers share through Instance. The
 * methods taking a word index pass it through CheckWord before they touch the array. ReadRecord
 * and WriteRecord move the whole record, with loops bounded by kEventWordCount.
 */
#include "game/data/GameFlags.h"

#include "engine/base/SystemLog.h"

namespace palvo {

GameFlags& GameFlags::Instance() {
    static GameFlags flags;
    return flags;
}

bool GameFlags::CheckWord(const char* method, int word) {
    if (word >= 0 && word < kEventWordCount) return true;
    kovolib::SystemLog::Instance().Printf("GameFlags::%s Error::event word %d", method, word);
    return false;
}

// A bad index gives 0, the same as no flag set; GetEventWord can tell the two apart.
uint32_t GameFlags::TestEventFlags(int word, uint32_t mask) const {
    return CheckWord("TestEventFlags", word) ? record_.eventWords[word] & mask : 0;
}

void GameFlags::SetEventFlags(int word, uint32_t mask) {
    if (CheckWord("SetEventFlags", word)) record_.eventWords[word] |= mask;
}

void GameFlags::ClearEventFlags(int word, uint32_t mask) {
    if (CheckWord("ClearEventFlags", word)) record_.eventWords[word] &= ~mask;
}

void GameFlags::SetEventWord(uint32_t value, int word) {
    if (CheckWord("SetEventWord", word)) record_.eventWords[word] = value;
}

// A null out fails before CheckWord runs, so it is not logged.
bool GameFlags::GetEventWord(int word, uint32_t* out) const {
    if (!out || !CheckWord("GetEventWord", word)) return false;
    *out = record_.eventWords[word];
    return true;
}

// Bit wraps n, so 33 changes the same bit as 1, and -1 changes bit 31.
void GameFlags::SetMapReleased(int n, bool on) {
    if (on)
        record_.mapRelease |= Bit(n);
    else
        record_.mapRelease &= ~Bit(n);
}

void GameFlags::ReadRecord(uint32_t& boss, uint32_t words[kEventWordCount], uint32_t& map) const {
    boss = record_.bossClear;
    for (int i = 0; i < kEventWordCount; ++i) words[i] = record_.eventWords[i];
    map = record_.mapRelease;
}

void GameFlags::WriteRecord(uint32_t boss, const uint32_t words[kEventWordCount], uint32_t map) {
    record_.bossClear = boss;
    for (int i = 0; i < kEventWordCount; ++i) record_.eventWords[i] = words[i];
    record_.mapRelease = map;
}

}  // namespace palvo
