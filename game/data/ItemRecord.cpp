/*
 * Reads and writes the parts common to item records and walks a table record by record. The head
 * must be read before the description, as the reader moves forward through the record.
 */
#include "game/data/ItemRecord.h"

#include <string_view>

#include "engine/base/SystemLog.h"

namespace palvo {
namespace {

// The view points into the record's bytes and stops at the first zero or at size; a null field
// gives an empty text.
std::string_view FieldText(const uint8_t* field, size_t size) {
    if (!field) return {};
    size_t n = 0;
    while (n < size && field[n] != 0) ++n;
    return std::string_view(reinterpret_cast<const char*>(field), n);
}

}  // namespace

void ReadItemHead(platform::ByteReader& r, ItemBase* item) {
    item->SetId(r.S32());
    item->SetName(FieldText(r.Bytes(kItemNameSize), kItemNameSize));
}

// Uses the id already set, so ReadItemHead has to run first.
std::string ItemField(const ItemBase& item, const char* field) {
    return "item " + std::to_string(item.GetId()) + " " + field;
}

void ReadItemDescription(platform::ByteReader& r, ItemBase* item) {
    for (int32_t line = 0; line < kItemDescriptionLines; ++line)
        item->SetDescriptionLine(line, FieldText(r.Bytes(kItemDescriptionSize), kItemDescriptionSize));
}

void WriteItemHead(platform::ByteWriter& w, const ItemBase& item) {
    w.S32(item.GetId());
    WriteFixedText(w, item.GetName(), kItemNameSize);
}

void WriteItemDescription(platform::ByteWriter& w, const ItemBase& item) {
    for (int32_t line = 0; line < kItemDescriptionLines; ++line)
        WriteFixedText(w, item.GetDescriptionLine(line), kItemDescriptionSize);
}

bool ReadFixedRecords(const uint8_t* bytes, size_t size, size_t recordSize,
                      const std::function<void(platform::ByteReader&)>& read, std::string* error) {
    size_t at = 0;
    for (; at + recordSize <= size; at += recordSize) {
        // Each record gets its own reader, so a callback that reads too little does not shift the
        // next record.
        platform::ByteReader r(bytes + at, recordSize);
        read(r);
    }
    // With 250 bytes and records of 100, those at 0 and 100 are read and the last 50 bytes make it
    // fail.
    if (at < size) return kovolib::FailWithReason(error, "the last %zu bytes are not a whole record", size - at);
    return true;
}

}  // namespace palvo
