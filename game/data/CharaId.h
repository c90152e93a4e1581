#pragma once
// CHARA_ID: the index of the game's fixed table of 41 characters, shared by the data files, battles, events,
// scripts and saves. 0 is the empty party slot, 1..8 the playable characters, 9 the empty enemy slot, 10..33
// the enemies and 34..40 characters met only in the field.
#include <cstdint>

namespace palvo {

using CHARA_ID = int32_t;

namespace chara {
enum : CHARA_ID {
    SYSTEM = 0,
    ORLEN,
    VESSA,
    NIVVA,
    QUILLA,
    MIREL,
    PIMBA,
    FENNA,
    OSSIA,
    ENEMY_NONE,
    SKARVEL,
    DRUSA,
    KALDA,
    BROLLA,
    LAPPI,
    HIGHFAIRY,
    ONDRA,
    HARRA,
    KELVA,
    TUBBA,
    FAIRY,
    FAIRY2,
    FAIRY3,
    HIGHFAIRY2,
    GHOST,
    GHOST2,
    ZIRA,
    ZIRA2,
    NOCTA,
    NOCTA2,
    BRISS,
    BRISS2,
    FUZZBALL,
    CROW,
    DUMMY,
    LORME,
    TOVIK,
    RASMOL,
    RAVELL,
    MEDRA,
    HELVE,
};
}  // namespace chara

constexpr int32_t kCharaCount = 41;
constexpr CHARA_ID kFirstPartyId = 1;
constexpr CHARA_ID kLastPartyId = 8;
constexpr CHARA_ID kFirstEnemyId = 9;
constexpr CHARA_ID kLastEnemyId = 33;

constexpr bool IsCharaId(int32_t id) { return id >= 0 && id < kCharaCount; }
constexpr bool IsPartyId(int32_t id) { return id >= kFirstPartyId && id <= kLastPartyId; }

// The character file of an id ("data/character/orlen/orlen.cfg"); "" for an id outside the table.
const char* GetCharaCfgPath(CHARA_ID id);

// What a battle makes of an id: the placeholders of empty slots, a party member, an enemy with a class of its
// own, the data-driven general enemy, or nothing (field-only characters and ids outside the table).
enum class BattleClass { None, DummyPlayer, Party, DummyEnemy, Own, General };
BattleClass GetBattleClass(CHARA_ID id);

}  // namespace palvo
