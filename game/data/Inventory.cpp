/*
 * Tracks owned items in three containers that have to agree: counts_ holds the numbers, owned_
 * repeats its ids in menu order, and usable_ holds those usable in battle. Add and Remove change
 * them together, and ClearOwned empties all three. The lists hold ids only, so item objects are
 * looked up in ItemDatabase, which must be loaded before Add accepts an id. The shop lists are
 * separate and filled through LoadShopList.
 */
#include "game/data/Inventory.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/assets/ArchiveManager.h"
#include "engine/base/SystemLog.h"
#include "game/data/ItemDatabase.h"
#include "game/data/ItemOrder.h"
#include "game/data/Saturating.h"
#include "game/data/ShopListFile.h"
#include "game/data/UseItem.h"

namespace palvo {

const char* const kShopListPaths[kShopCount] = {"data/game/shop/tesmar1.shp", "data/game/shop/tesmar2.shp",
                                                "data/game/shop/ravell1.shp"};

Inventory& Inventory::Instance() {
    static Inventory inventory;
    return inventory;
}

// The cast gives null for a null item as well as for one that is not a use item, so both are
// false.
bool Inventory::IsBattleUsable(const ItemBase* item) {
    const auto* use = dynamic_cast<const UseItemBase*>(item);
    return use && use->IsUsableInBattle();
}

// Sorts by ItemOrderKey, not by plain id: 910 gets the key 200000910 and so lands after 1110 and
// 1310.
void Inventory::InsertSorted(std::vector<int32_t>& list, int32_t id) {
    list.push_back(id);
    std::stable_sort(list.begin(), list.end(), ItemOrder());
}

// An id that is not in the list is fine; Remove relies on this for items that never joined
// usable_.
void Inventory::EraseFirst(std::vector<int32_t>& list, int32_t id) {
    const auto it = std::find(list.begin(), list.end(), id);
    if (it != list.end()) list.erase(it);
}

bool Inventory::Add(int32_t id, int32_t n, int32_t bagN) {
    const ItemBase* item = ItemDatabase::Instance().Find(id);
    if (!item) {
        kovolib::SystemLog::Instance().Printf("Inventory::Add Error::item %d is in no item table", id);
        return false;
    }
    if (n < 1) {
        kovolib::SystemLog::Instance().Printf("Inventory::Add Error::a count of %d for item %d", n, id);
        return false;
    }
    const auto it = counts_.find(id);
    if (it == counts_.end()) {
        counts_[id] = Counts{std::min(n, kMaxItemCount), bagN};
        InsertSorted(owned_, id);
        if (IsBattleUsable(item)) InsertSorted(usable_, id);
        return true;
    }
    Counts& c = it->second;
    // The sum is taken in 64 bits so a huge n cannot overflow. With 95 owned and n = 10, 105 > 99
    // cuts n to 4; with 99 owned, n becomes 0 and the call fails.
    if (c.owned + static_cast<int64_t>(n) > kMaxItemCount) {
        n = kMaxItemCount - c.owned;
        if (n < 1) return false;
    }
    c.owned += n;
    // The bag grows by the cut n, not the requested one, which keeps the gap between owned and
    // bag, the equipped items, as it was.
    c.bag = SaturatingAdd(c.bag, n);
    return true;
}

int32_t Inventory::Remove(int32_t id, int32_t n) {
    const auto it = counts_.find(id);
    if (it == counts_.end()) return 0;
    // Widened before the minus sign, since negating the lowest int32 would overflow.
    it->second.owned = SaturatingAdd(it->second.owned, -int64_t{n});
    it->second.bag = SaturatingAdd(it->second.bag, -int64_t{n});
    // Copied out now because erasing the entry below invalidates it. Removing 3 of 2 owned gives
    // -1, which drops the id and is returned as it is.
    const int32_t left = it->second.owned;
    if (left > 0) return left;
    counts_.erase(it);
    EraseFirst(owned_, id);
    EraseFirst(usable_, id);
    return left;
}

int32_t Inventory::GetCount(int32_t id) const {
    const auto it = counts_.find(id);
    return it == counts_.end() ? 0 : it->second.owned;
}

int32_t Inventory::GetFreeCount(int32_t id) const {
    const auto it = counts_.find(id);
    return it == counts_.end() ? 0 : it->second.bag;
}

// Saturating: a count that came from outside (a save's bag count) cannot wrap.
void Inventory::TakeForEquip(int32_t id) {
    if (const auto it = counts_.find(id); it != counts_.end()) it->second.bag = SaturatingAdd(it->second.bag, -1);
}

void Inventory::ReturnFromEquip(int32_t id) {
    if (const auto it = counts_.find(id); it != counts_.end()) it->second.bag = SaturatingAdd(it->second.bag, 1);
}

int32_t Inventory::GetOwnedIdAt(int32_t i) const {
    return i >= 0 && i < GetOwnedListSize() ? owned_[i] : 0;
}

// The object belongs to the database, so the pointer is good only until its next Load or Release.
// It is null when the database lacks the id, even if the count is not 0.
int32_t Inventory::GetOwnedAt(int32_t i, ItemBase*& item) const {
    if (i < 0 || i >= GetOwnedListSize()) return 0;
    item = LookupItem(owned_[i]);
    return GetFreeCount(owned_[i]);
}

int32_t Inventory::GetOwnedAtWithCount(int32_t i, ItemBase*& item) const {
    if (i < 0 || i >= GetOwnedListSize()) return 0;
    item = LookupItem(owned_[i]);
    return GetCount(owned_[i]);
}

int32_t Inventory::GetUsableAt(int32_t i, ItemBase*& item) const {
    if (i < 0 || i >= GetUsableListSize()) return 0;
    item = LookupItem(usable_[i]);
    return GetCount(usable_[i]);
}

ItemBase* Inventory::LookupItem(int32_t id) const { return ItemDatabase::Instance().Find(id); }

// Only the item's type decides; the owned count is neither checked nor changed here.
bool Inventory::UseOnRecord(int32_t id, StatusRecord& record, const kovolib::Vec3& position) {
    auto* item = dynamic_cast<UseItemBase*>(LookupItem(id));
    if (!item) {
        kovolib::SystemLog::Instance().Printf("Inventory::UseOnRecord Error::item %d is not a use item", id);
        return false;
    }
    item->ApplyToRecord(record, position);
    return true;
}

bool Inventory::UseOnUnit(int32_t id, UseItemTarget* unit) {
    auto* item = dynamic_cast<UseItemBase*>(LookupItem(id));
    if (!item) {
        kovolib::SystemLog::Instance().Printf("Inventory::UseOnUnit Error::item %d is not a use item", id);
        return false;
    }
    item->UseOnUnit(unit);
    return true;
}

bool Inventory::LoadShopList(const char* path, int32_t k) {
    kovolib::SystemLog& log = kovolib::SystemLog::Instance();
    if (k < 0 || k >= kShopCount) {
        log.Printf("Inventory::LoadShopList Error::no shop %d", k);
        return false;
    }
    int32_t size = 0;
    const uint8_t* bytes = kovolib::ArchiveManager::Instance().GetFile(path, &size);
    if (!bytes) {
        log.Printf("Inventory::LoadShopList Error::%s is not in the archives", path);
        return false;
    }
    std::string error;
    // A negative size is passed as 0, as the cast to size_t would turn it into a huge length.
    if (!ReadShopList(bytes, size > 0 ? static_cast<size_t>(size) : 0, &shops_[k], &error)) {
        log.Printf("Inventory::LoadShopList %s Error::%s", path, error.c_str());
        return false;
    }
    return true;
}

std::vector<int32_t> Inventory::GetShopList(int32_t k) const {
    return k >= 0 && k < kShopCount ? shops_[k] : std::vector<int32_t>();
}

// The database comes first because Add refuses ids it cannot find. The counts are emptied before
// the starting items go in; otherwise a second new game would add to the old ones.
void Inventory::NewGame() {
    ItemDatabase::Instance().Load();
    ClearOwned();
    Add(1110, 5, 5);
    Add(1310, 1, 1);
    Add(910, 1, 1);
    for (int32_t k = 0; k < kShopCount; ++k) {
        // LoadShopList appends, so without this the goods would be listed twice after a second new
        // game.
        shops_[k].clear();
        LoadShopList(kShopListPaths[k], k);
    }
}

void Inventory::ClearOwned() {
    counts_.clear();
    owned_.clear();
    usable_.clear();
}

// The shop lists stay filled; NewGame clears them itself.
void Inventory::Release() {
    ItemDatabase::Instance().Release();
    ClearOwned();
}

}  // namespace palvo
