#pragma once
// CharacterData: a character's static data from its stat file, copied whole into the units that show it.
#include <cstdint>

#include "game/data/StatusRecord.h"

namespace palvo {

constexpr int32_t kCharaNameSize = 32;
constexpr int32_t kSpellCardRows = 8;
constexpr int32_t kSpellCardNameSize = 64;

struct CharacterData {
    char name[kCharaNameSize] = {};  // zero-terminated cp932: the name shown in battle and in windows
    // A party member's weapon picks a row; an enemy shows row (max lives - lives).
    char spellCardNames[kSpellCardRows][kSpellCardNameSize] = {};
    uint32_t baseGuardMask = 0;  // the stat file's guard bits
    float baseBonuses[kBonusSlotCount] = {};  // the .pst bonus values; zero for the others
};

}  // namespace palvo
