#pragma once
// "data/game/item/use_item.use": records back to back, no header: id, name[32], use kind (0 recovery, 1 extend,
// 2 medical, 3 give: selects the class), whole-party flag, use scene, the kind's value (rate as a float, lives,
// cure mask or status mask), for kind 3 only the turns, then price and description[3][64]. A record is 248
// bytes, 252 for kind 3.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/data/UseItem.h"

namespace palvo {

constexpr size_t kUseRecordSize = 248;
constexpr size_t kGiveRecordSize = 252;

// Appends every whole record to out. Reading stops, false with the reason, at a record that the file ends
// inside or whose use kind is unknown (its size is then unknown too); the records before it are kept.
// The rate (0..kMaxRecoveryRate, NaN 0), lives, turns and price are held to the game's ranges (RecordLimits.h),
// each clamp logged with the table's path, the item id and the field.
bool ReadUseItems(const uint8_t* bytes, size_t size, std::vector<std::unique_ptr<ItemBase>>* out,
                  std::string* error);
std::vector<uint8_t> WriteUseItems(const std::vector<std::unique_ptr<UseItemBase>>& items);

}  // namespace palvo
