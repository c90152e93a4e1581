#pragma once
// StatusRecord: a character's live numbers, 57 little-endian 32-bit words (228 bytes) copied whole between the
// party store, battle units and save files. Every word is a named field of its one type, except words 29..44:
// a party member's sixteen bonus slots (floats) that an enemy's record uses for integers from its stat file.
// Those go through GetBonus/SetBonus or GetEnemyWord/SetEnemyWord, so the two readings are decided here.
#include <cstddef>
#include <cstdint>

#include "game/data/StatusId.h"

namespace palvo {

constexpr int32_t kStatusRecordWords = 57;
constexpr size_t kStatusRecordSize = 228;
constexpr int32_t kBonusSlotCount = 16;
constexpr int32_t kAccessorySlotCount = 4;

// Bonus slots of party records (fractions: 0.1 is +10 %).
enum BonusSlot : int32_t {
    kBonusExperience = 1,
    kBonusMoney = 2,
    kBonusEscape = 3,
    kBonusPowerPiece = 4,
    kBonusScore = 5,
    kBonusTreasure = 6,
    kBonusRareItem = 7,
    kBonusVigilance = 8,
    kBonusRevival = 9,
    kBonusStealth = 10,
};

// Words of an enemy's record that hold integers from its .est file (record word numbers).
enum EnemyWord : int32_t {
    kEnemyWordGuardBreak = 29,  // the party attack type whose hits break the enemy's guard
    kEnemyWordMoney = 30,
    kEnemyWordTreasure = 31,      // item id, -1 none
    kEnemyWordRareTreasure = 32,  // item id, -1 none
    kEnemyWordSpellBonus = 33,
    kEnemyWordAttackKind = 34,  // 34..38: the general enemy's five attack-kind codes
    kEnemyWordLast = 44,
};

// Attack types of a party record and of weapons.
enum AttackType : int32_t { kAttacker = 0, kShooter = 1, kMulti = 2 };

struct StatusRecord {
    int32_t charaId = 0;         // 0
    int32_t level = 0;           // 1
    int32_t experience = 0;      // 2: party: gathered towards the next level; enemy: what it is worth
    int32_t hp = 0;              // 3: 0 = fallen
    int32_t maxHp = 0;           // 4
    int32_t lives = 0;           // 5: party lives, or an enemy's spell bars left
    int32_t maxLives = 0;        // 6
    int32_t attacksPerTurn = 0;  // 7: 0 marks an empty battle slot
    int32_t attack = 0;          // 8
    int32_t defence = 0;         // 9
    uint32_t guardMask = 0;      // 10: bit n guards STATUS_ID n (bits 1, 2 and 6 make those statuses permanent)
    int32_t status[kStatusCount] = {};       // 11..28: turns left, 0 off, -1 permanent
    uint32_t bonusWords[kBonusSlotCount] = {};  // 29..44: see the accessors
    int32_t experienceToNext = 0;  // 45: 0 = no further level
    int32_t word46 = 0;            // 46: kept and saved, set by nothing
    int32_t intelligence = 0;      // 47 ("int")
    int32_t power = 0;             // 48
    int32_t weapon = 0;            // 49: item id, -1 none
    int32_t accessories[kAccessorySlotCount] = {};  // 50..53: item ids, -1 empty
    int32_t attackType = 0;        // 54: AttackType
    int32_t attackOrder = 0;       // 55: 0..5, the order of the attacks A, B and C
    float powerGauge = 0.0f;       // 56: the battle's POWER, 0.0 to 5.0

    // Party bonus slot 0..15 as a float (slots outside give 0 and are not written).
    float GetBonus(int32_t slot) const;
    void SetBonus(int32_t slot, float value);
    void AddBonus(int32_t slot, float value) { SetBonus(slot, GetBonus(slot) + value); }
    // Enemy record word 29..44 as an integer (words outside give 0 and are not written).
    int32_t GetEnemyWord(int32_t word) const;
    void SetEnemyWord(int32_t word, int32_t value);

    // Word 0..56 as stored (outside gives 0 and is not written).
    uint32_t GetWord(int32_t word) const;
    void SetWord(int32_t word, uint32_t value);

    // Sets the counter of REGENE, DRUNK and BLESS to -1 (permanent) when the guard mask has the status's bit:
    // those three bits do not guard, they make the status last. Run whenever the guard mask changes.
    void ApplyPermanentStatuses();
};

static_assert(sizeof(StatusRecord) == kStatusRecordSize, "one field per 32-bit word, no padding");

// 228 bytes, little-endian, word by word.
StatusRecord ReadStatusRecord(const uint8_t* bytes);
void WriteStatusRecord(const StatusRecord& record, uint8_t* bytes);

}  // namespace palvo
