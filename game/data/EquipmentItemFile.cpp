/*
 * Converts accessory records between their fixed binary layout and EquipmentItem objects. The
 * reader and the writer go through the fields in the same order, so a change to one needs the same
 * change in the other and in kEquipmentRecordSize.
 */
#include "game/data/EquipmentItemFile.h"

#include "game/data/ItemDatabase.h"
#include "game/data/ItemRecord.h"
#include "game/data/RecordLimits.h"

namespace palvo {

bool ReadEquipmentItems(const uint8_t* bytes, size_t size, std::vector<std::unique_ptr<ItemBase>>* out,
                        std::string* error) {
    FieldLimiter limiter(kEquipmentItemPath);
    return ReadFixedRecords(
        bytes, size, kEquipmentRecordSize,
        [out, &limiter](platform::ByteReader& r) {
            auto item = std::make_unique<EquipmentItem>();
            // The head comes first because the limiter's messages name the item by its id.
            ReadItemHead(r, item.get());
            const EquipmentItem& a = *item;
            item->SetDefenceBonus(limiter.Int(ItemField(a, "defence bonus"), r.S32(), -kMaxStat, kMaxStat));
            item->SetAttackBonus(limiter.Int(ItemField(a, "attack bonus"), r.S32(), -kMaxStat, kMaxStat));
            item->SetIntBonus(limiter.Int(ItemField(a, "int bonus"), r.S32(), -kMaxStat, kMaxStat));
            item->SetPowerBonus(limiter.Int(ItemField(a, "power bonus"), r.S32(), -kMaxStat, kMaxStat));
            item->SetGuardBits(r.U32());
            // Steps over the reserved word at bytes 56 to 59; without it the bonus mask and all
            // later fields would be read 4 bytes early.
            r.Skip(4);
            item->SetBonusMask(r.U32());
            item->SetBonusValue(limiter.Float(ItemField(a, "bonus value"), r.F32(), -kMaxBonusRate, kMaxBonusRate));
            item->SetPrice(limiter.Int(ItemField(a, "price"), r.S32(), 0, kMaxPrice));
            ReadItemDescription(r, item.get());
            out->push_back(std::move(item));
        },
        error);
}

std::vector<uint8_t> WriteEquipmentItems(const std::vector<EquipmentItem>& items) {
    platform::ByteWriter w;
    for (const EquipmentItem& item : items) {
        WriteItemHead(w, item);
        for (int32_t v : {item.GetDefenceBonus(), item.GetAttackBonus(), item.GetIntBonus(), item.GetPowerBonus()})
            w.S32(v);
        w.U32(item.GetGuardBits());
        // Fills the word the reader skips, which keeps the bonus mask at byte 60. The whole record
        // is 36 + 16 + 20 + 192 = 264 bytes.
        w.U32(0);
        w.U32(item.GetBonusMask());
        w.F32(item.GetBonusValue());
        w.S32(item.GetPrice());
        WriteItemDescription(w, item);
    }
    return std::move(w.bytes());
}

}  // namespace palvo
