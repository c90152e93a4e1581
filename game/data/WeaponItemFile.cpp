#include "game/data/WeaponItemFile.h"

#include "game/data/ItemRecord.h"

namespace palvo {

bool ReadWeaponItems(const uint8_t* bytes, size_t size, std::vector<std::unique_ptr<ItemBase>>* out,
                     std::string* error) {
    return ReadFixedRecords(
        bytes, size, kWeaponRecordSize,
        [out](platform::ByteReader& r) {
            auto item = std::make_unique<WeaponItem>();
            ReadItemHead(r, item.get());
            item->SetWielder(r.S32());
            item->SetAttackType(r.S32());
            item->SetAttacksPerTurn(r.S32());
            item->SetSpellCard(r.S32());
            item->SetDefence(r.S32());
            item->SetAttack(r.S32());
            item->SetInt(r.S32());
            item->SetPower(r.S32());
            item->SetStatusMask(r.U32());
            item->SetStatusTurns(r.S32());
            item->SetPrice(r.S32());
            ReadItemDescription(r, item.get());
            out->push_back(std::move(item));
        },
        error);
}

std::vector<uint8_t> WriteWeaponItems(const std::vector<WeaponItem>& items) {
    platform::ByteWriter w;
    for (const WeaponItem& item : items) {
        WriteItemHead(w, item);
        for (int32_t v : {item.GetWielder(), item.GetAttackType(), item.GetAttacksPerTurn(), item.GetSpellCard(),
                          item.GetDefence(), item.GetAttack(), item.GetInt(), item.GetPower()})
            w.S32(v);
        w.U32(item.GetStatusMask());
        w.S32(item.GetStatusTurns());
        w.S32(item.GetPrice());
        WriteItemDescription(w, item);
    }
    return std::move(w.bytes());
}

}  // namespace palvo
