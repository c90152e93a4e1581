#pragma once
// "data/game/item/equipment_item.eqp": 264-byte records back to back, no header: id, name[32], defence,
// attack, int and power bonuses, guard bits, a reserved word read by nothing, bonus mask, bonus value (float),
// price, description[3][64].
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/data/EquipmentItem.h"

namespace palvo {

constexpr size_t kEquipmentRecordSize = 264;

// Appends every whole record to out. False, with the reason, when the file ends inside a record (the records
// before it are kept).
// The four bonuses, bonus value (NaN 0) and price are held to the game's ranges (RecordLimits.h), each clamp logged
// with the table's path, the item id and the field.
bool ReadEquipmentItems(const uint8_t* bytes, size_t size, std::vector<std::unique_ptr<ItemBase>>* out,
                        std::string* error);
// The reserved word is written as 0.
std::vector<uint8_t> WriteEquipmentItems(const std::vector<EquipmentItem>& items);

}  // namespace palvo
