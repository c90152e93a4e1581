#pragma once
// "data/game/item/weapon_item.wep": 272-byte records back to back, no header: id, name[32], wielder, attack
// type, attacks per turn, spell-card row, defence, attack, int and power bonuses, status mask, status turns,
// price, description[3][64].
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/data/WeaponItem.h"

namespace palvo {

constexpr size_t kWeaponRecordSize = 272;

// Appends every whole record to out. False, with the reason, when the file ends inside a record (the records
// before it are kept).
// The attack type, attacks per turn, spell-card row -1..7, the four bonuses, status turns and price are held to the
// game's ranges (RecordLimits.h), each clamp logged with the table's path, the item id and the field.
bool ReadWeaponItems(const uint8_t* bytes, size_t size, std::vector<std::unique_ptr<ItemBase>>* out,
                     std::string* error);
std::vector<uint8_t> WriteWeaponItems(const std::vector<WeaponItem>& items);

}  // namespace palvo
