/*
 * Converts the weapon table between its fixed-size records and WeaponItem objects.
 * ReadFixedRecords hands the callback a reader for a record, and the fields are taken purely by
 * position, so the order of the reads here must match the order of the writes below.
 */
#include "game/data/WeaponItemFile.h"

#include "game/data/CharacterData.h"
#include "game/data/ItemDatabase.h"
#include "game/data/ItemRecord.h"
#include "game/data/RecordLimits.h"

namespace palvo {

bool ReadWeaponItems(const uint8_t* bytes, size_t size, std::vector<std::unique_ptr<ItemBase>>* out,
                     std::string* error) {
    FieldLimiter limiter(kWeaponItemPath);
    return ReadFixedRecords(
        bytes, size, kWeaponRecordSize,
        [out, &limiter](platform::ByteReader& r) {
            auto item = std::make_unique<WeaponItem>();
            // The head comes first because it holds the id, which the log lines of the clamps
            // below name.
            ReadItemHead(r, item.get());
            const WeaponItem& w = *item;
            item->SetWielder(r.S32());
            item->SetAttackType(limiter.Int(ItemField(w, "attack type"), r.S32(), kAttacker, kMulti));
            item->SetAttacksPerTurn(limiter.Int(ItemField(w, "attacks per turn"), r.S32(), 0, kMaxAttacksPerTurn));
            // -1 stays allowed, as it means no spell card; the highest row is one below the row
            // count.
            item->SetSpellCard(limiter.Int(ItemField(w, "spell-card row"), r.S32(), -1, kSpellCardRows - 1));
            item->SetDefence(limiter.Int(ItemField(w, "defence bonus"), r.S32(), -kMaxStat, kMaxStat));
            item->SetAttack(limiter.Int(ItemField(w, "attack bonus"), r.S32(), -kMaxStat, kMaxStat));
            item->SetInt(limiter.Int(ItemField(w, "int bonus"), r.S32(), -kMaxStat, kMaxStat));
            item->SetPower(limiter.Int(ItemField(w, "power bonus"), r.S32(), -kMaxStat, kMaxStat));
            item->SetStatusMask(r.U32());
            item->SetStatusTurns(
                limiter.Int(ItemField(w, "status turns"), r.S32(), kStatusPermanent, kMaxStatusTurns));
            item->SetPrice(limiter.Int(ItemField(w, "price"), r.S32(), 0, kMaxPrice));
            ReadItemDescription(r, item.get());
            out->push_back(std::move(item));
        },
        error);
}

std::vector<uint8_t> WriteWeaponItems(const std::vector<WeaponItem>& items) {
    platform::ByteWriter w;
    for (const WeaponItem& item : items) {
        WriteItemHead(w, item);
        // Eight 4-byte values follow the 36-byte head, so the mask lands at 68, the turns at 72,
        // the price at 76 and the description at 80: 80 + 192 = 272.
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
