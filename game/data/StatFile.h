#pragma once
// Stat files: little-endian records of 32-bit fields and zero-terminated cp932 texts, one per character, told
// apart by the name's last three characters.
//   .pst (party): name[32], weapon, accessories[4], attacks per turn, attack type, n, n spell-card names[64],
//        guard mask, 16 bonus floats, then 8-word level rows (level, experience to next, MaxHP, max lives,
//        defence, attack, int, power) from offset 132 + 64 n, row r for level r + 1.
//   .est (enemy): name[32], enemy word, n, n spell-card names[64], guard mask, then 16-word level rows (level,
//        MaxHP, max lives, defence, attack, attacks per turn, experience, record words 30..38) from 44 + 64 n.
//   .nst (non-player character): name[32].
// The readers apply a level to a StatusRecord and CharacterData; they refuse (with a reason, changing nothing)
// a file whose n is above 8, whose row for the level lies past its end, whose texts are unterminated, or a
// level below 1. The numbers they apply are held to the game's ranges (RecordLimits.h: level 1..kMaxLevel,
// stats, lives, attacks, attack type, experience, bonus values, an enemy's money), each clamp logged with the
// file name given and the field.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/CharacterData.h"
#include "game/data/StatusRecord.h"

namespace palvo {

constexpr size_t kPstRowSize = 32;
constexpr size_t kEstRowSize = 64;

struct PstRow {
    int32_t level = 0, experienceToNext = 0, maxHp = 0, maxLives = 0, defence = 0, attack = 0, intelligence = 0,
            power = 0;
};

struct PstContent {
    std::string name;
    int32_t weapon = -1;
    std::array<int32_t, kAccessorySlotCount> accessories = {-1, -1, -1, -1};
    int32_t attacksPerTurn = 0;
    int32_t attackType = 0;
    std::vector<std::string> spellCardNames;  // at most 8
    uint32_t guardMask = 0;
    std::array<float, kBonusSlotCount> bonuses = {};
    std::vector<PstRow> rows;
};

struct EstRow {
    int32_t level = 0, maxHp = 0, maxLives = 0, defence = 0, attack = 0, attacksPerTurn = 0, experience = 0;
    std::array<int32_t, 9> words = {};  // record words 30..38: money, treasure, rare treasure, spell bonus, 5 more
};

struct EstContent {
    std::string name;
    int32_t enemyWord = 0;  // record word 29
    std::vector<std::string> spellCardNames;  // at most 8
    uint32_t guardMask = 0;
    std::vector<EstRow> rows;
};

// Level 1 sets the header fields (name, equipment, attacks, attack type, spell-card names, guard mask with the
// permanent statuses, bonuses) and row 0; any other level only replaces the row's values (HP and lives go to
// their new maxima).
bool ReadPstFile(const uint8_t* bytes, size_t size, int32_t level, StatusRecord* record, CharacterData* data,
                 const std::string& file, std::string* error);
// Always the whole header, then row level - 1.
bool ReadEstFile(const uint8_t* bytes, size_t size, int32_t level, StatusRecord* record, CharacterData* data,
                 const std::string& file, std::string* error);
// The name only.
bool ReadNstFile(const uint8_t* bytes, size_t size, CharacterData* data, std::string* error);

// Texts are cut to their fields; spell-card names past the eighth are left out.
std::vector<uint8_t> WritePstFile(const PstContent& content);
std::vector<uint8_t> WriteEstFile(const EstContent& content);
std::vector<uint8_t> WriteNstFile(const std::string& name);

}  // namespace palvo
