/*
 * Converts between packed key-item records and item objects; reading and writing both take the
 * head first and the description second, and that shared order is what lets written bytes be read
 * back.
 */
#include "game/data/KeyItemFile.h"

#include "game/data/ItemRecord.h"

namespace palvo {

bool ReadKeyItems(const uint8_t* bytes, size_t size, std::vector<std::unique_ptr<ItemBase>>* out,
                  std::string* error) {
    return ReadFixedRecords(
        bytes, size, kKeyRecordSize,
        [out](platform::ByteReader& r) {
            // The record stores no kind, so it is given here.
            auto item = std::make_unique<ItemBase>(0, kItemKey);
            ReadItemHead(r, item.get());
            ReadItemDescription(r, item.get());
            out->push_back(std::move(item));
        },
        error);
}

std::vector<uint8_t> WriteKeyItems(const std::vector<ItemBase>& items) {
    platform::ByteWriter w;
    for (const ItemBase& item : items) {
        WriteItemHead(w, item);
        WriteItemDescription(w, item);
    }
    return std::move(w.bytes());
}

}  // namespace palvo
