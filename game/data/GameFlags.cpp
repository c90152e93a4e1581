#include "game/data/GameFlags.h"

#include "engine/base/SystemLog.h"

namespace palvo {

GameFlags& GameFlags::Instance() {
    static GameFlags flags;
    return flags;
}

uint32_t GameFlags::TestEventFlags(int index, uint32_t mask) const {
    if (index < 0 || index >= kEventWordCount) return 0;
    return record_.eventWords[index] & mask;
}

void GameFlags::SetEventWord(uint32_t value, int index) {
    if (index < 0 || index >= kEventWordCount) {
        kovolib::SystemLog::Instance().Printf("GameFlags::SetEventWord Error::index %d", index);
        return;
    }
    record_.eventWords[index] = value;
}

bool GameFlags::GetEventWord(int index, uint32_t* out) const {
    if (index < 0 || index >= kEventWordCount || !out) return false;
    *out = record_.eventWords[index];
    return true;
}

}  // namespace palvo
