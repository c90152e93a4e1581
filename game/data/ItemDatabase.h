#pragma once
// ItemDatabase: every item of the four item tables, by id. Loaded once per title visit (Inventory::NewGame),
// released at program end. Main thread.
#include <cstdint>
#include <map>
#include <memory>

#include "game/data/ItemBase.h"

namespace palvo {

constexpr const char* kWeaponItemPath = "data/game/item/weapon_item.wep";
constexpr const char* kUseItemPath = "data/game/item/use_item.use";
constexpr const char* kEquipmentItemPath = "data/game/item/equipment_item.eqp";
constexpr const char* kKeyItemPath = "data/game/item/key_item.key";

class ItemDatabase {
public:
    static ItemDatabase& Instance();

    // Deletes the items of an earlier load, then reads the weapon, use, accessory and key tables in that order.
    // A table missing from the archives gives no items of its kind (logged); a damaged table gives the records
    // before the damage (logged). An id met a second time keeps its first item (logged).
    void Load();
    void LoadWeaponItems();
    void LoadUseItems();
    void LoadEquipmentItems();
    void LoadKeyItems();

    // The item or null; the pointer stays valid until the next Load or Release.
    ItemBase* Find(int32_t id) const;

    void Release();
    size_t Count() const { return items_.size(); }
    const std::map<int32_t, std::unique_ptr<ItemBase>>& items() const { return items_; }

private:
    ItemDatabase() = default;
    using Reader = bool (*)(const uint8_t*, size_t, std::vector<std::unique_ptr<ItemBase>>*, std::string*);
    void LoadTable(const char* path, Reader reader);

    std::map<int32_t, std::unique_ptr<ItemBase>> items_;
};

}  // namespace palvo
