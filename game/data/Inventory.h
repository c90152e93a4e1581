#pragma once
// Inventory: which items the player owns. For each owned id the owned count and the bag count (owned minus
// equipped); the owned ids in item order for the menus; the owned use items usable in battle in item order;
// and the goods lists of the three shops. Reset by NewGame when the title opens, replaced by a loaded save,
// released at program end. Main thread.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/base/Math.h"
#include "game/data/ItemBase.h"
#include "game/data/StatusRecord.h"

namespace palvo {

class UseItemTarget;

constexpr int32_t kMaxItemCount = 99;
constexpr int32_t kShopCount = 3;
extern const char* const kShopListPaths[kShopCount];

class Inventory {
public:
    static Inventory& Instance();

    // A new id: n capped at 99 becomes the owned count and bagN (not capped) the bag count, and the id joins the
    // owned list (and the battle list for a use item usable in battle). An owned id: n is cut so the owned count
    // stays at most 99, and owned and bag counts both grow by it (bagN plays no part). False, with nothing
    // changed, when the id is in no item table, n is below 1, or the id is owned 99 times already.
    bool Add(int32_t id, int32_t n, int32_t bagN);
    // Takes n from the owned and bag counts and returns the owned count left; at 0 or below the id leaves the
    // counts and both lists (and that count, 0 or less, is returned). 0 when the id is not owned.
    int32_t Remove(int32_t id, int32_t n);
    // The owned count and the bag count; 0 when not owned.
    int32_t GetCount(int32_t id) const;
    int32_t GetFreeCount(int32_t id) const;
    // Bag count - 1 and + 1 as an owned item is equipped and taken off; nothing when not owned.
    void TakeForEquip(int32_t id);
    void ReturnFromEquip(int32_t id);

    // The owned list in item order.
    int32_t GetOwnedListSize() const { return static_cast<int32_t>(owned_.size()); }
    // The i-th owned id; 0 past the end.
    int32_t GetOwnedIdAt(int32_t i) const;
    // The bag count (GetOwnedAt) or the owned count (GetOwnedAtWithCount) of the i-th owned id, with item set to
    // its object; past the end 0, item unchanged.
    int32_t GetOwnedAt(int32_t i, ItemBase*& item) const;
    int32_t GetOwnedAtWithCount(int32_t i, ItemBase*& item) const;
    // The battle list: owned use items whose use scene is not 1 (camp menu only).
    int32_t GetUsableListSize() const { return static_cast<int32_t>(usable_.size()); }
    // item := the i-th item of the battle list, returning its owned count; past the end 0, item unchanged.
    int32_t GetUsableAt(int32_t i, ItemBase*& item) const;
    // The item record (ItemDatabase::Find): null when no table holds the id.
    ItemBase* LookupItem(int32_t id) const;

    // Applies a use item to a record from the camp menu, without removing it (the caller removes one). False
    // when the id is not a use item (nothing happens).
    bool UseOnRecord(int32_t id, StatusRecord& record, const kovolib::Vec3& position);
    // The same on a battle unit (a palvo::Unit); a null unit changes nothing.
    bool UseOnUnit(int32_t id, UseItemTarget* unit);

    // Appends the ids of a shop list file to shop list k (0..2). False, logged, for a k outside 0..2, a file
    // missing from the archives or a damaged file (nothing appended).
    bool LoadShopList(const char* path, int32_t k);
    // A copy of shop list k; empty outside 0..2.
    std::vector<int32_t> GetShopList(int32_t k) const;

    // The new game: loads the item database, empties the counts and lists, adds the starting items (five 1110,
    // one 1310, one 910) and reads the three shop lists afresh.
    void NewGame();
    // Empties the counts, the owned list and the battle list (a save load, before it adds its items back).
    void ClearOwned();
    // Program end: releases the item database and empties the counts and lists.
    void Release();

private:
    Inventory() = default;
    struct Counts {
        int32_t owned = 0;
        int32_t bag = 0;
    };
    static bool IsBattleUsable(const ItemBase* item);
    static void InsertSorted(std::vector<int32_t>& list, int32_t id);
    static void EraseFirst(std::vector<int32_t>& list, int32_t id);

    std::map<int32_t, Counts> counts_;
    std::vector<int32_t> owned_;
    std::vector<int32_t> usable_;
    std::vector<int32_t> shops_[kShopCount];
};

}  // namespace palvo
