#include "game/data/UseItem.h"

#include "game/data/EffectId.h"
#include "game/data/Saturating.h"

namespace palvo {
namespace {

UseItemDisplay* g_display = nullptr;

void ShowNumber(int32_t value, const kovolib::Vec3& position) {
    // The number rises from just above the point it is given.
    if (g_display) g_display->ShowMenuNumber(value, kovolib::Vec3(position.x, position.y + 10.0f, position.z));
}

void ShowNumber(int32_t value, UseItemTarget& unit) {
    if (g_display) g_display->ShowUnitNumber(value, unit);
}

// The HP healed: MaxHP x rate as a float product, truncated toward zero, held to what is missing. The sums are
// formed saturating: the tables hold the rate to its range, but the record may come from a save.
int32_t Heal(StatusRecord& record, float rate) {
    int32_t heal = TruncToInt(static_cast<float>(record.maxHp) * rate);
    if (SaturatingAdd(record.hp, heal) > record.maxHp) heal = SaturatingAdd(record.maxHp, -int64_t{record.hp});
    record.hp = SaturatingAdd(record.hp, heal);
    return heal;
}

// The lives given back, held to the maximum.
int32_t AddLives(StatusRecord& record, int32_t lives) {
    if (SaturatingAdd(record.lives, lives) > record.maxLives)
        lives = SaturatingAdd(record.maxLives, -int64_t{record.lives});
    record.lives = SaturatingAdd(record.lives, lives);
    return lives;
}

// The effect a give item plays for the first status of its mask: the raised and lowered stats only.
int32_t GiveEffectFor(STATUS_ID first) {
    switch (first) {
        case status::MAGIC_UP:
        case status::POWER_UP:
        case status::INT_UP: return kEffectStrengthUp;
        case status::MENTAL_UP: return kEffectDefenceUp;
        case status::MAGIC_DOWN:
        case status::POWER_DOWN:
        case status::INT_DOWN: return kEffectStrengthDown;
        case status::MENTAL_DOWN: return kEffectDefenceDown;
        default: return -1;
    }
}

}  // namespace

void SetUseItemDisplay(UseItemDisplay* display) { g_display = display; }

void RecoveryItem::ApplyToRecord(StatusRecord& record, const kovolib::Vec3& position) {
    ShowNumber(Heal(record, rate_), position);
}

void RecoveryItem::UseOnUnit(UseItemTarget* unit) {
    if (!unit) return;
    ShowNumber(Heal(unit->GetStatusRecord(), rate_), *unit);
    unit->PlayHealMeshes();
}

void ExtendItem::ApplyToRecord(StatusRecord& record, const kovolib::Vec3& position) {
    ShowNumber(AddLives(record, lives_), position);
}

void ExtendItem::UseOnUnit(UseItemTarget* unit) {
    if (!unit) return;
    ShowNumber(AddLives(unit->GetStatusRecord(), lives_), *unit);
    unit->PlayHealMeshes();
}

void MedicalItem::ApplyToRecord(StatusRecord& record, const kovolib::Vec3&) {
    for (STATUS_ID s = 0; s < kStatusCount; ++s)
        if ((cureMask_ & (1u << s)) && record.status[s] != kStatusPermanent) record.status[s] = 0;
}

void MedicalItem::UseOnUnit(UseItemTarget* unit) {
    if (!unit) return;
    // Bits above the 18 statuses name nothing and are passed over.
    for (STATUS_ID s = 0; s < kStatusCount; ++s)
        if (cureMask_ & (1u << s)) unit->CureStatus(s);
    unit->PlayHealMeshes();
}

void GiveItem::ApplyToRecord(StatusRecord& record, const kovolib::Vec3&) {
    for (STATUS_ID s = 0; s < kStatusCount; ++s) {
        if (!(statusMask_ & (1u << s)) || (record.guardMask & (1u << s)) || record.status[s] == kStatusPermanent)
            continue;
        if (turns_ >= record.status[s]) record.status[s] = turns_;
    }
}

void GiveItem::UseOnUnit(UseItemTarget* unit) {
    if (!unit) return;
    STATUS_ID first = -1;
    for (STATUS_ID s = 0; s < kStatusCount; ++s) {
        if (!(statusMask_ & (1u << s))) continue;
        if (first < 0) first = s;
        unit->ApplyStatus(s, turns_);
    }
    // Only the first status of the mask chooses the effect; one below the raised stats chooses none.
    if (const int32_t effect = GiveEffectFor(first); effect >= 0) unit->PlayEffectAtUnit(effect);
    unit->ResetTint();
}

}  // namespace palvo
