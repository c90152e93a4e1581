#include "game/data/EquipmentItemFile.h"

#include "game/data/ItemRecord.h"

namespace palvo {

bool ReadEquipmentItems(const uint8_t* bytes, size_t size, std::vector<std::unique_ptr<ItemBase>>* out,
                        std::string* error) {
    return ReadFixedRecords(
        bytes, size, kEquipmentRecordSize,
        [out](platform::ByteReader& r) {
            auto item = std::make_unique<EquipmentItem>();
            ReadItemHead(r, item.get());
            item->SetDefenceBonus(r.S32());
            item->SetAttackBonus(r.S32());
            item->SetIntBonus(r.S32());
            item->SetPowerBonus(r.S32());
            item->SetGuardBits(r.U32());
            r.Skip(4);
            item->SetBonusMask(r.U32());
            item->SetBonusValue(r.F32());
            item->SetPrice(r.S32());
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
        w.U32(0);
        w.U32(item.GetBonusMask());
        w.F32(item.GetBonusValue());
        w.S32(item.GetPrice());
        WriteItemDescription(w, item);
    }
    return std::move(w.bytes());
}

}  // namespace palvo
