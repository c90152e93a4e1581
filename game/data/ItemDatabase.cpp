/*
 * Owns all item objects in one map keyed by id. Load empties the map and runs LoadTable once per
 * table, pairing a path with the reader for that format. LoadTable collects the records in a
 * temporary vector, then moves them into the map, from which Find hands out plain pointers.
 */
#include "game/data/ItemDatabase.h"

#include <string>
#include <vector>

#include "engine/assets/ArchiveManager.h"
#include "engine/base/SystemLog.h"
#include "game/data/EquipmentItemFile.h"
#include "game/data/KeyItemFile.h"
#include "game/data/UseItemFile.h"
#include "game/data/WeaponItemFile.h"

namespace palvo {

ItemDatabase& ItemDatabase::Instance() {
    static ItemDatabase database;
    return database;
}

void ItemDatabase::Load() {
    // Old items must go first, since emplace keeps an existing id and would reject the fresh
    // records.
    Release();
    LoadWeaponItems();
    LoadUseItems();
    LoadEquipmentItems();
    LoadKeyItems();
}

void ItemDatabase::LoadWeaponItems() { LoadTable(kWeaponItemPath, ReadWeaponItems); }
void ItemDatabase::LoadUseItems() { LoadTable(kUseItemPath, ReadUseItems); }
void ItemDatabase::LoadEquipmentItems() { LoadTable(kEquipmentItemPath, ReadEquipmentItems); }
void ItemDatabase::LoadKeyItems() { LoadTable(kKeyItemPath, ReadKeyItems); }

void ItemDatabase::LoadTable(const char* path, Reader reader) {
    kovolib::SystemLog& log = kovolib::SystemLog::Instance();
    int32_t size = 0;
    const uint8_t* bytes = kovolib::ArchiveManager::Instance().GetFile(path, &size);
    if (!bytes) {
        log.Printf("ItemDatabase::Load %s: not in the archives; no items of its kind", path);
        return;
    }
    std::vector<std::unique_ptr<ItemBase>> items;
    std::string error;
    // A failed read is only logged; the items gathered before the error still go into the map
    // below.
    if (!reader(bytes, size > 0 ? static_cast<size_t>(size) : 0, &items, &error))
        log.Printf("ItemDatabase::Load %s Error::%s; %zu items read before it", path, error.c_str(), items.size());
    for (auto& item : items) {
        // Taken before the move, because item may be empty by the time the log line needs the id.
        const int32_t id = item->GetId();
        if (!items_.emplace(id, std::move(item)).second)
            log.Printf("ItemDatabase::Load %s: item id %d is already taken; the first one stays", path, id);
    }
}

ItemBase* ItemDatabase::Find(int32_t id) const {
    const auto it = items_.find(id);
    return it == items_.end() ? nullptr : it->second.get();
}

void ItemDatabase::Release() { items_.clear(); }

}  // namespace palvo
