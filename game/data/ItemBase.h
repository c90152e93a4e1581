#pragma once
// Items: static records read from the four item tables, one object per id (ItemDatabase). Key items are plain
// ItemBase objects; weapons, accessories and use items derive from it. Every field has a read accessor and a
// setter (the table readers and the camp menu's placeholder item fill them).
#include <cstdint>
#include <string_view>

#include "game/data/FixedText.h"

namespace palvo {

enum ItemKind : int32_t { kItemUse = 0, kItemWeapon = 1, kItemEquipment = 2, kItemKey = 3 };

constexpr int32_t kItemNameSize = 32;
constexpr int32_t kItemDescriptionLines = 3;
constexpr int32_t kItemDescriptionSize = 64;

class ItemBase {
public:
    ItemBase() = default;
    ItemBase(int32_t id, int32_t kind) : id_(id), kind_(kind) {}
    virtual ~ItemBase() = default;

    int32_t GetId() const { return id_; }
    int32_t GetKind() const { return kind_; }
    const char* GetName() const { return name_; }
    // Line 0..2 of the description; "" outside.
    const char* GetDescriptionLine(int32_t line) const {
        return line >= 0 && line < kItemDescriptionLines ? description_[line] : "";
    }
    // The buying price; the shop pays half when it buys the item back.
    int32_t GetPrice() const { return price_; }

    void SetId(int32_t id) { id_ = id; }
    void SetKind(int32_t kind) { kind_ = kind; }
    // Texts are cut to their fields (31 and 63 bytes).
    void SetName(std::string_view name) { StoreFixedText(name_, kItemNameSize, name); }
    void SetDescriptionLine(int32_t line, std::string_view text) {
        if (line >= 0 && line < kItemDescriptionLines) StoreFixedText(description_[line], kItemDescriptionSize, text);
    }
    void SetPrice(int32_t price) { price_ = price; }

private:
    int32_t id_ = 0;
    int32_t kind_ = kItemKey;
    char name_[kItemNameSize] = {};
    char description_[kItemDescriptionLines][kItemDescriptionSize] = {};
    int32_t price_ = 0;
};

}  // namespace palvo
