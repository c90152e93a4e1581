#pragma once
// The fields every item table record shares: the id and the name at its start, the three description lines
// (192 bytes) at its end. Texts without a terminating zero are cut to their field.
#include <functional>
#include <string>

#include "game/data/ItemBase.h"
#include "platform/ByteIO.h"

namespace palvo {

constexpr size_t kItemDescriptionBytes = kItemDescriptionLines * kItemDescriptionSize;

void ReadItemHead(platform::ByteReader& r, ItemBase* item);
// "item <id> <field>": the name under which a clamp of an item's field is logged (RecordLimits.h).
std::string ItemField(const ItemBase& item, const char* field);
void ReadItemDescription(platform::ByteReader& r, ItemBase* item);
void WriteItemHead(platform::ByteWriter& w, const ItemBase& item);
void WriteItemDescription(platform::ByteWriter& w, const ItemBase& item);

// Runs read on a reader over each whole record of recordSize bytes, back to back from the start. False, with
// the reason, when the file ends inside a record (that record is not read).
bool ReadFixedRecords(const uint8_t* bytes, size_t size, size_t recordSize,
                      const std::function<void(platform::ByteReader&)>& read, std::string* error);

}  // namespace palvo
