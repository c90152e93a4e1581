// PartyData: equipment, joining and level-ups.
#include "game/data/PartyData.h"

#include "engine/base/SystemLog.h"
#include "game/data/EquipmentItem.h"
#include "game/data/Inventory.h"
#include "game/data/ItemDatabase.h"
#include "game/data/Saturating.h"
#include "game/data/WeaponItem.h"

namespace palvo {
namespace {

// Null for an id the database lacks and for an item of another kind alike, so one test refuses
// both.
const WeaponItem* FindWeapon(int32_t id) { return dynamic_cast<const WeaponItem*>(ItemDatabase::Instance().Find(id)); }

const EquipmentItem* FindAccessory(int32_t id) {
    return dynamic_cast<const EquipmentItem*>(ItemDatabase::Instance().Find(id));
}

bool Refuse(const char* method, CHARA_ID id, const char* what, int32_t value) {
    kovolib::SystemLog::Instance().Printf("PartyData::%s Error::CHARA_ID %d: %s %d", method, id, what, value);
    return false;
}

// Adds (sign 1) or takes off (sign -1) the attack, int, power and defence bonuses of a piece of equipment,
// saturating: the tables hold the bonuses to their range, but a record restored from a save may carry anything
// up to its own.
void AddStatBonuses(StatusRecord& r, int64_t sign, int32_t attack, int32_t intelligence, int32_t power,
                    int32_t defence) {
    // The int64_t sign makes the product 64 bits wide, so -1 times the lowest int32 value cannot
    // overflow. An attack of 2147483600 with a bonus of 100 stops at 2147483647.
    r.attack = SaturatingAdd(r.attack, sign * attack);
    r.intelligence = SaturatingAdd(r.intelligence, sign * intelligence);
    r.power = SaturatingAdd(r.power, sign * power);
    r.defence = SaturatingAdd(r.defence, sign * defence);
}

void AddWeaponBonuses(StatusRecord& r, int32_t sign, const WeaponItem& w) {
    AddStatBonuses(r, sign, w.GetAttack(), w.GetInt(), w.GetPower(), w.GetDefence());
}

void AddAccessoryBonuses(StatusRecord& r, int32_t sign, const EquipmentItem& a) {
    AddStatBonuses(r, sign, a.GetAttackBonus(), a.GetIntBonus(), a.GetPowerBonus(), a.GetDefenceBonus());
}

// Applies one common value to each slot named in the mask: mask 5 with value 0.5 changes slots 0
// and 2 by 0.5 and leaves the others.
void AddBonusValues(StatusRecord& r, float sign, const EquipmentItem& a) {
    for (int32_t slot = 0; slot < kBonusSlotCount; ++slot)
        if (a.GetBonusMask() & (1u << slot)) r.AddBonus(slot, sign * a.GetBonusValue());
}

}  // namespace

// Adds the weapon's bonuses on top of the current stats. A weapon already counted in them has to
// come off through UnequipWeapon first, or its bonuses stay. An unknown id is refused before the
// record or the inventory changes.
bool PartyData::EquipWeapon(CHARA_ID id, int32_t w) {
    if (!CheckId("EquipWeapon", id)) return false;
    StatusRecord& r = records_[id];
    // -1 stands for the weapon id the record already holds.
    const int32_t weaponId = w != -1 ? w : r.weapon;
    const WeaponItem* weapon = FindWeapon(weaponId);
    if (!weapon) return Refuse("EquipWeapon", id, "no weapon of id", weaponId);
    r.weapon = weaponId;
    r.attacksPerTurn = weapon->GetAttacksPerTurn();
    r.attackType = weapon->GetAttackType();
    AddWeaponBonuses(r, 1, *weapon);
    Inventory::Instance().TakeForEquip(weaponId);
    return true;
}

// Undoes EquipWeapon with the numbers of the weapon the record names, so r.weapon must still be
// the one whose bonuses are in the stats.
bool PartyData::UnequipWeapon(CHARA_ID id) {
    if (!CheckId("UnequipWeapon", id)) return false;
    StatusRecord& r = records_[id];
    const WeaponItem* weapon = FindWeapon(r.weapon);
    if (!weapon) return Refuse("UnequipWeapon", id, "no weapon of id", r.weapon);
    r.attacksPerTurn = 0;
    r.attackType = kAttacker;
    AddWeaponBonuses(r, -1, *weapon);
    const int32_t weaponId = r.weapon;
    r.weapon = -1;
    Inventory::Instance().ReturnFromEquip(weaponId);
    return true;
}

// Wearing -1 succeeds and does nothing, even for an id CheckId would refuse. An accessory already
// in the slot is overwritten with its bonuses still in the stats, so it has to go through Unequip
// first.
bool PartyData::Equip(CHARA_ID id, int32_t a, int32_t slot) {
    if (a == -1) return true;
    if (!CheckId("Equip", id)) return false;
    if (slot < 0 || slot >= kAccessorySlotCount) return Refuse("Equip", id, "accessory slot", slot);
    const EquipmentItem* accessory = FindAccessory(a);
    if (!accessory) return Refuse("Equip", id, "no accessory of id", a);
    StatusRecord& r = records_[id];
    r.accessories[slot] = a;
    AddAccessoryBonuses(r, 1, *accessory);
    r.guardMask |= accessory->GetGuardBits();
    r.ApplyPermanentStatuses();
    AddBonusValues(r, 1.0f, *accessory);
    Inventory::Instance().TakeForEquip(a);
    return true;
}

bool PartyData::Unequip(CHARA_ID id, int32_t slot) {
    if (!CheckId("Unequip", id)) return false;
    if (slot < 0 || slot >= kAccessorySlotCount) return Refuse("Unequip", id, "accessory slot", slot);
    StatusRecord& r = records_[id];
    const int32_t a = r.accessories[slot];
    if (a == -1) return true;
    const EquipmentItem* accessory = FindAccessory(a);
    if (!accessory) return Refuse("Unequip", id, "no accessory of id", a);
    AddAccessoryBonuses(r, -1, *accessory);
    r.accessories[slot] = -1;
    // Kept as the game has always done it: the bits go even when another worn accessory grants them too; only
    // the character's own base bits come back.
    r.guardMask &= ~accessory->GetGuardBits();
    // Runs while the base bits may still be out of the mask, so a status the character has by
    // nature can be zeroed here too. That is why ApplyPermanentStatuses is called again once those
    // bits are back.
    for (STATUS_ID s : {status::DRUNK, status::REGENE, status::BLESS})
        if (!(r.guardMask & (1u << s))) r.status[s] = 0;
    r.guardMask |= data_[id].baseGuardMask;
    r.ApplyPermanentStatuses();
    AddBonusValues(r, -1.0f, *accessory);
    Inventory::Instance().ReturnFromEquip(a);
    return true;
}

// Loads the row of the level, then puts the starting equipment on through EquipWeapon and Equip,
// which raise the fresh stats by its bonuses. AddMember comes last, so a refused character does
// not become a member.
bool PartyData::JoinParty(CHARA_ID id, int32_t level) {
    if (!CheckId("JoinParty", id)) return false;
    // Joining twice would add the starting equipment and its bonuses a second time.
    if (IsMember(id)) return Refuse("JoinParty", id, "already a member at level", records_[id].level);
    if (!LoadStatFile(id, level)) return Refuse("JoinParty", id, "no stats for level", level);
    StatusRecord& r = records_[id];
    if (!FindWeapon(r.weapon)) return Refuse("JoinParty", id, "no weapon of id", r.weapon);
    r.hp = r.maxHp;
    r.lives = r.maxLives;
    r.experience = 0;
    Inventory& inventory = Inventory::Instance();
    // The piece is added as owned and in the bag before EquipWeapon calls TakeForEquip for it; the
    // accessories below follow the same order.
    inventory.Add(r.weapon, 1, 1);
    EquipWeapon(id, r.weapon);
    for (int32_t slot = 0; slot < kAccessorySlotCount; ++slot) {
        const int32_t a = r.accessories[slot];
        if (a == -1) continue;
        inventory.Add(a, 1, 1);
        Equip(id, a, slot);
    }
    AddMember(id);
    return true;
}

// Loads the row of the next level into the record and takes experience, lives, HP and the power
// gauge from current. The result refers to the live record, so later changes show through it.
const StatusRecord& PartyData::RefreshLevel(CHARA_ID id, const StatusRecord& current) {
    if (!CheckId("RefreshLevel", id)) {
        // Copied into a member so that the returned reference outlives the call; the next refused
        // call overwrites it.
        refused_ = current;
        return refused_;
    }
    StatusRecord& r = records_[id];
    const bool levelled = LoadStatFile(id, SaturatingAdd(r.level, 1));
    r.experience = current.experience;
    r.lives = current.lives;
    r.hp = current.hp;
    r.powerGauge = current.powerGauge;
    // The row replaced the values the equipment had raised; without a new row they still hold the bonuses.
    if (levelled) {
        if (const WeaponItem* weapon = FindWeapon(r.weapon)) AddWeaponBonuses(r, 1, *weapon);
        // Only the four stats are raised again; guard bits and bonus slots are not added a second
        // time here.
        for (int32_t a : r.accessories)
            if (const EquipmentItem* accessory = FindAccessory(a)) AddAccessoryBonuses(r, 1, *accessory);
    }
    return r;
}

}  // namespace palvo
