#include "game/data/UseItem.h"

namespace palvo {
namespace {

UseItemDisplay* g_display = nullptr;

void ShowNumber(int32_t value, const kovolib::Vec3& position) {
    // The number rises from just above the point it is given.
    if (g_display) g_display->ShowMenuNumber(value, kovolib::Vec3(position.x, position.y + 10.0f, position.z));
}

}  // namespace

void SetUseItemDisplay(UseItemDisplay* display) { g_display = display; }

void RecoveryItem::ApplyToRecord(StatusRecord& record, const kovolib::Vec3& position) {
    // MaxHP x rate as a float product, truncated toward zero.
    int32_t heal = static_cast<int32_t>(static_cast<float>(record.maxHp) * rate_);
    if (record.hp + heal > record.maxHp) heal = record.maxHp - record.hp;
    record.hp += heal;
    ShowNumber(heal, position);
}

void ExtendItem::ApplyToRecord(StatusRecord& record, const kovolib::Vec3& position) {
    int32_t add = lives_;
    if (record.lives + add > record.maxLives) add = record.maxLives - record.lives;
    record.lives += add;
    ShowNumber(add, position);
}

void MedicalItem::ApplyToRecord(StatusRecord& record, const kovolib::Vec3&) {
    for (STATUS_ID s = 0; s < kStatusCount; ++s)
        if ((cureMask_ & (1u << s)) && record.status[s] != kStatusPermanent) record.status[s] = 0;
}

void GiveItem::ApplyToRecord(StatusRecord& record, const kovolib::Vec3&) {
    for (STATUS_ID s = 0; s < kStatusCount; ++s) {
        if (!(statusMask_ & (1u << s)) || (record.guardMask & (1u << s)) || record.status[s] == kStatusPermanent)
            continue;
        if (turns_ >= record.status[s]) record.status[s] = turns_;
    }
}

}  // namespace palvo
