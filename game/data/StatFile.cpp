/*
 * Applies one level of a character's stat file to the live record and the character data, and
 * builds such files from plain content. For the two kinds with level rows, a shared check first
 * proves that the header, the texts and the wanted row lie inside the bytes and works out where
 * that row starts. Only then do the readers write to their targets, so a refused file leaves them
 * as they were. Out-of-range numbers, unlike broken layouts, go through a FieldLimiter and do not
 * fail the reading.
 */
#include "game/data/StatFile.h"

#include <algorithm>
#include <cstring>

#include "engine/base/SystemLog.h"
#include "game/data/FixedText.h"
#include "game/data/RecordLimits.h"

namespace palvo {
namespace {

// Each name table starts right after its count word, which stands at 60 in a .pst file and at 36
// in an .est file.
constexpr size_t kPstSpellNamesAt = 64;
constexpr size_t kEstSpellNamesAt = 40;

// The checks both headers share: n, the row of the level inside the file, terminated texts.
bool CheckHeader(const uint8_t* bytes, size_t size, size_t countAt, size_t namesAt, size_t rowsAfterNames,
                 size_t rowSize, int32_t level, int32_t* n, size_t* rowAt, std::string* error) {
    if (size < countAt + 4) return kovolib::FailWithReason(error, "the file ends inside its header (%zu bytes)", size);
    *n = platform::LoadS32(bytes + countAt);
    // Bounding n first keeps the offset sum below small and the name loops within the rows of
    // spellCardNames.
    if (*n < 0 || *n > kSpellCardRows)
        return kovolib::FailWithReason(error, "%d spell-card names, at most %d fit", *n, kSpellCardRows);
    // Level 0 or less would wrap around when level - 1 is cast to size_t.
    if (level < 1) return kovolib::FailWithReason(error, "level %d has no row", level);
    // rowsAfterNames is what stands between the names and the rows: guard mask and 16 floats (68
    // bytes) for .pst, the guard mask alone (4) for .est. A .pst with n = 2 has its rows from 64 +
    // 128 + 68 = 260, so level 3 is at 260 + 2 * 32 = 324 and the file needs 356 bytes.
    const size_t rowsAt = namesAt + kSpellCardNameSize * static_cast<size_t>(*n) + rowsAfterNames;
    *rowAt = rowsAt + rowSize * static_cast<size_t>(level - 1);
    if (*rowAt + rowSize > size)
        return kovolib::FailWithReason(error, "the row of level %d lies past the end of the file (%zu bytes)", level,
                                       size);
    // The texts stand before the rows, so the size test above already covers them and these
    // searches stay inside the file.
    if (!std::memchr(bytes, 0, kCharaNameSize)) return kovolib::FailWithReason(error, "the name is not terminated");
    for (int32_t k = 0; k < *n; ++k)
        if (!std::memchr(bytes + namesAt + kSpellCardNameSize * k, 0, kSpellCardNameSize))
            return kovolib::FailWithReason(error, "spell-card name %d is not terminated", k);
    return true;
}

// Needs a header that passed CheckHeader. Names from n on keep what data held before.
void CopyNames(const uint8_t* bytes, size_t namesAt, int32_t n, CharacterData* data) {
    CopyFixedText(bytes, kCharaNameSize, data->name);
    for (int32_t k = 0; k < n; ++k)
        CopyFixedText(bytes + namesAt + kSpellCardNameSize * k, kSpellCardNameSize, data->spellCardNames[k]);
}

void WriteSpellNames(platform::ByteWriter& w, const std::vector<std::string>& names) {
    // The count word and the loop use the same cut number; otherwise a ninth name would shift
    // everything after the table for the reader.
    const size_t n = std::min<size_t>(names.size(), kSpellCardRows);
    w.S32(static_cast<int32_t>(n));
    for (size_t k = 0; k < n; ++k) WriteFixedText(w, names[k], kSpellCardNameSize);
}

}  // namespace

bool ReadPstFile(const uint8_t* bytes, size_t size, int32_t level, StatusRecord* record, CharacterData* data,
                 const std::string& file, std::string* error) {
    int32_t n = 0;
    size_t rowAt = 0;
    // No target is written before this succeeds, and the reads below need no size tests of their
    // own.
    if (!CheckHeader(bytes, size, 60, kPstSpellNamesAt, 4 + 64, kPstRowSize, level, &n, &rowAt, error)) return false;
    platform::ByteReader r(bytes, size);
    FieldLimiter limiter(file);
    // The record's equipment, guard mask and bonuses are set only at level 1, so a later level
    // does not put them back to the file's values.
    if (level == 1) {
        CopyNames(bytes, kPstSpellNamesAt, n, data);
        r.Seek(32);
        record->weapon = r.S32();
        for (int32_t& accessory : record->accessories) accessory = r.S32();
        record->attacksPerTurn = limiter.Int("attacks per turn", r.S32(), 0, kMaxAttacksPerTurn);
        record->attackType = limiter.Int("attack type", r.S32(), kAttacker, kMulti);
        r.Seek(kPstSpellNamesAt + kSpellCardNameSize * static_cast<size_t>(n));
        // The mask must be in the record before ApplyPermanentStatuses, which reads it from there.
        data->baseGuardMask = record->guardMask = r.U32();
        record->ApplyPermanentStatuses();
        for (int32_t k = 0; k < kBonusSlotCount; ++k) {
            data->baseBonuses[k] = limiter.Float("bonus " + std::to_string(k), r.F32(), -kMaxBonusRate, kMaxBonusRate);
            // The record gets the clamped value, the same one that is kept as the base.
            record->SetBonus(k, data->baseBonuses[k]);
        }
    }
    // The reads from here follow the word order of the row; moving one shifts the meaning of those
    // after it.
    r.Seek(rowAt);
    record->level = limiter.Int("level", r.S32(), 1, kMaxLevel);
    record->experienceToNext = limiter.Int("experience to next", r.S32(), 0, kMaxExperience);
    // Current and maximum HP come from one clamped value, so applying a level also heals fully.
    record->hp = record->maxHp = limiter.Int("MaxHP", r.S32(), 0, kMaxStat);
    record->lives = record->maxLives = limiter.Int("max lives", r.S32(), 0, kMaxLives);
    record->defence = limiter.Int("defence", r.S32(), -kMaxStat, kMaxStat);
    record->attack = limiter.Int("attack", r.S32(), -kMaxStat, kMaxStat);
    record->intelligence = limiter.Int("int", r.S32(), -kMaxStat, kMaxStat);
    record->power = limiter.Int("power", r.S32(), -kMaxStat, kMaxStat);
    return true;
}

bool ReadEstFile(const uint8_t* bytes, size_t size, int32_t level, StatusRecord* record, CharacterData* data,
                 const std::string& file, std::string* error) {
    int32_t n = 0;
    size_t rowAt = 0;
    if (!CheckHeader(bytes, size, 36, kEstSpellNamesAt, 4, kEstRowSize, level, &n, &rowAt, error)) return false;
    platform::ByteReader r(bytes, size);
    FieldLimiter limiter(file);
    // Unlike the .pst reader, this runs at every level.
    CopyNames(bytes, kEstSpellNamesAt, n, data);
    r.Seek(32);
    record->SetEnemyWord(kEnemyWordGuardBreak, r.S32());
    r.Seek(kEstSpellNamesAt + kSpellCardNameSize * static_cast<size_t>(n));
    data->baseGuardMask = record->guardMask = r.U32();
    record->ApplyPermanentStatuses();
    r.Seek(rowAt);
    record->level = limiter.Int("level", r.S32(), 1, kMaxLevel);
    record->hp = record->maxHp = limiter.Int("MaxHP", r.S32(), 0, kMaxStat);
    record->lives = record->maxLives = limiter.Int("max lives", r.S32(), 0, kMaxLives);
    record->defence = limiter.Int("defence", r.S32(), -kMaxStat, kMaxStat);
    record->attack = limiter.Int("attack", r.S32(), -kMaxStat, kMaxStat);
    record->attacksPerTurn = limiter.Int("attacks per turn", r.S32(), 0, kMaxAttacksPerTurn);
    record->experience = limiter.Int("experience", r.S32(), 0, kMaxExperience);
    record->SetEnemyWord(kEnemyWordMoney, limiter.Int("money", r.S32(), 0, kMaxEnemyMoney));
    // The treasure ids and the words the enemy classes read are taken as they stand.
    for (int32_t word = kEnemyWordMoney + 1; word <= 38; ++word) record->SetEnemyWord(word, r.S32());
    return true;
}

bool ReadNstFile(const uint8_t* bytes, size_t size, CharacterData* data, std::string* error) {
    if (size < static_cast<size_t>(kCharaNameSize))
        return kovolib::FailWithReason(error, "the file ends inside its name (%zu bytes)", size);
    // The size test above lets this search cover the whole name field.
    if (!std::memchr(bytes, 0, kCharaNameSize)) return kovolib::FailWithReason(error, "the name is not terminated");
    CopyFixedText(bytes, kCharaNameSize, data->name);
    return true;
}

std::vector<uint8_t> WritePstFile(const PstContent& c) {
    platform::ByteWriter w;
    WriteFixedText(w, c.name, kCharaNameSize);
    w.S32(c.weapon);
    for (int32_t accessory : c.accessories) w.S32(accessory);
    w.S32(c.attacksPerTurn);
    w.S32(c.attackType);
    WriteSpellNames(w, c.spellCardNames);
    w.U32(c.guardMask);
    for (float bonus : c.bonuses) w.F32(bonus);
    // The reader finds a row by its position and not by its level word, so rows must be given in
    // level order from level 1.
    for (const PstRow& row : c.rows)
        for (int32_t v : {row.level, row.experienceToNext, row.maxHp, row.maxLives, row.defence, row.attack,
                          row.intelligence, row.power})
            w.S32(v);
    return std::move(w.bytes());
}

std::vector<uint8_t> WriteEstFile(const EstContent& c) {
    platform::ByteWriter w;
    WriteFixedText(w, c.name, kCharaNameSize);
    w.S32(c.enemyWord);
    WriteSpellNames(w, c.spellCardNames);
    w.U32(c.guardMask);
    for (const EstRow& row : c.rows) {
        for (int32_t v : {row.level, row.maxHp, row.maxLives, row.defence, row.attack, row.attacksPerTurn,
                          row.experience})
            w.S32(v);
        // The nine words 30 to 38 complete the seven above to 64 bytes, the step between rows that
        // the reader uses.
        for (int32_t v : row.words) w.S32(v);
    }
    return std::move(w.bytes());
}

std::vector<uint8_t> WriteNstFile(const std::string& name) {
    platform::ByteWriter w;
    WriteFixedText(w, name, kCharaNameSize);
    return std::move(w.bytes());
}

}  // namespace palvo
