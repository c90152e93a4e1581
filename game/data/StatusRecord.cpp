/*
 * Gives access to the record by bonus slot, enemy word or plain word number, and moves it to and
 * from its 228 stored bytes one word at a time. Bonus slots and enemy words share the same
 * storage, so writing one changes the other.
 */
#include "game/data/StatusRecord.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "platform/ByteIO.h"

namespace palvo {

// The byte copies in GetWord and SetWord are valid only for such a type.
static_assert(std::is_trivially_copyable_v<StatusRecord> && std::is_standard_layout_v<StatusRecord>);
static_assert(offsetof(StatusRecord, guardMask) == 10 * 4 && offsetof(StatusRecord, bonusWords) == 29 * 4 &&
              offsetof(StatusRecord, experienceToNext) == 45 * 4 && offsetof(StatusRecord, weapon) == 49 * 4 &&
              offsetof(StatusRecord, powerGauge) == 56 * 4,
              "fields stand at their record words");

float StatusRecord::GetBonus(int32_t slot) const {
    if (slot < 0 || slot >= kBonusSlotCount) return 0.0f;
    float value;
    // Copies the bits without converting them; a cast would turn the stored pattern into a number.
    std::memcpy(&value, &bonusWords[slot], 4);
    return value;
}

void StatusRecord::SetBonus(int32_t slot, float value) {
    if (slot < 0 || slot >= kBonusSlotCount) return;
    std::memcpy(&bonusWords[slot], &value, 4);
}

int32_t StatusRecord::GetEnemyWord(int32_t word) const {
    if (word < kEnemyWordGuardBreak || word > kEnemyWordLast) return 0;
    // Word 30, the money, is bonusWords[1], the place of bonus slot 1.
    return static_cast<int32_t>(bonusWords[word - kEnemyWordGuardBreak]);
}

void StatusRecord::SetEnemyWord(int32_t word, int32_t value) {
    if (word < kEnemyWordGuardBreak || word > kEnemyWordLast) return;
    bonusWords[word - kEnemyWordGuardBreak] = static_cast<uint32_t>(value);
}

// Every field is one 4-byte word in record order (checked above), so a word is read from the object's bytes.
uint32_t StatusRecord::GetWord(int32_t word) const {
    if (word < 0 || word >= kStatusRecordWords) return 0;
    uint32_t value;
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(this) + 4 * word, 4);
    return value;
}

void StatusRecord::SetWord(int32_t word, uint32_t value) {
    if (word < 0 || word >= kStatusRecordWords) return;
    std::memcpy(reinterpret_cast<uint8_t*>(this) + 4 * word, &value, 4);
}

void StatusRecord::ApplyPermanentStatuses() {
    // Bits 1, 2 and 6, mask 0x46. Counters are only set here: taking a bit out of the mask does
    // not end its status.
    for (STATUS_ID s : {status::REGENE, status::DRUNK, status::BLESS})
        if (guardMask & (1u << s)) status[s] = kStatusPermanent;
}

StatusRecord ReadStatusRecord(const uint8_t* bytes) {
    StatusRecord record;
    // The bytes must hold all 57 words; no size is passed.
    for (int32_t i = 0; i < kStatusRecordWords; ++i) record.SetWord(i, platform::LoadU32(bytes + 4 * i));
    return record;
}

void WriteStatusRecord(const StatusRecord& record, uint8_t* bytes) {
    for (int32_t i = 0; i < kStatusRecordWords; ++i) platform::StoreU32(bytes + 4 * i, record.GetWord(i));
}

}  // namespace palvo
