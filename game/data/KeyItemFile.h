#pragma once
// "data/game/item/key_item.key": 228-byte records back to back, no header: id, name[32], description[3][64].
// Key items have no price.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/data/ItemBase.h"

namespace palvo {

constexpr size_t kKeyRecordSize = 228;

// Appends every whole record to out as a kind-3 item. False, with the reason, when the file ends inside a
// record (the records before it are kept).
bool ReadKeyItems(const uint8_t* bytes, size_t size, std::vector<std::unique_ptr<ItemBase>>* out,
                  std::string* error);
std::vector<uint8_t> WriteKeyItems(const std::vector<ItemBase>& items);

}  // namespace palvo
