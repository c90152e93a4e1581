// Item tables, the item database, the inventory's counts and lists, use items and shop lists.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "game/data/EquipmentItemFile.h"
#include "game/data/ItemOrder.h"
#include "game/data/KeyItemFile.h"
#include "game/data/ShopListFile.h"
#include "game/data/UseItemFile.h"
#include "game/data/WeaponItemFile.h"
#include "platform/ByteIO.h"
#include "tests/game/data/DataTestSupport.h"

using namespace palvo;

namespace {

// Builds item tables in memory with the formats' writers, reads them back whole and damaged, and
// then drives the Inventory with items loaded from them. AddUse and MixedUseItems make the use
// items; LoadTables mounts all four tables and loads the ItemDatabase, which must happen before
// Inventory::Add because ids in no table are refused. The ids recur throughout: 1110 recovers,
// 1210 extends, 1310 cures and 1410 gives statuses. The reference AddUse returns stays valid as
// the vector grows, since the vector moves only the pointers and not the items.
template <class T>
T& AddUse(std::vector<std::unique_ptr<UseItemBase>>& items, int32_t id, int32_t scene) {
    auto item = std::make_unique<T>();
    item->SetId(id);
    item->SetUseScene(scene);
    item->SetName("use" + std::to_string(id));
    // Derived from the id so that records differ: 1410 costs 141, which the read-back test
    // expects.
    item->SetPrice(id / 10);
    // Taken before the move, because the move leaves item null.
    T& ref = *item;
    items.push_back(std::move(item));
    return ref;
}

// A recovery, a give (the longer record), a medical and an extend item, in that order.
std::vector<std::unique_ptr<UseItemBase>> MixedUseItems() {
    std::vector<std::unique_ptr<UseItemBase>> items;
    AddUse<RecoveryItem>(items, 1110, 2).SetRate(0.3f);
    // The longer record is placed second on purpose: a reader that stepped by a fixed size would
    // find the two after it at the wrong place.
    GiveItem& give = AddUse<GiveItem>(items, 1410, 0);
    give.SetStatusMask(1u << status::POWER_UP | 1u << status::MENTAL_UP);
    give.SetTurns(3);
    give.SetDescriptionLine(2, "third line");
    AddUse<MedicalItem>(items, 1310, 1).SetCureMask(1u << status::POISON);
    AddUse<ExtendItem>(items, 1210, 2).SetLives(2);
    return items;
}

class Items : public datatest::RecordsTest {
protected:
    // Item tables with a use table, one weapon, one accessory and key items 500 and 910, loaded.
    void LoadTables() {
        std::vector<WeaponItem> weapons(1);
        weapons[0].SetId(150000);
        std::vector<EquipmentItem> accessories(1);
        accessories[0].SetId(1200);
        std::vector<ItemBase> keys = {ItemBase(500, kItemKey), ItemBase(910, kItemKey)};
        Mount({{kUseItemPath, WriteUseItems(MixedUseItems())},
               {kWeaponItemPath, WriteWeaponItems(weapons)},
               {kEquipmentItemPath, WriteEquipmentItems(accessories)},
               {kKeyItemPath, WriteKeyItems(keys)}});
        // Load reads from the mounted archives, so it has to follow Mount.
        ItemDatabase::Instance().Load();
    }
};

}  // namespace

// Each table is written, measured and read again. The casts to the concrete classes also prove
// that the reader chose the type from the record's kind.
TEST(ItemTables, EveryTableReadsBackWhatItsWriterWrote) {
    const std::vector<uint8_t> use = WriteUseItems(MixedUseItems());
    // Three records of 248 bytes and the give record of 252 make 996.
    EXPECT_EQ(use.size(), 248u * 3 + 252u);
    std::vector<std::unique_ptr<ItemBase>> items;
    std::string error;
    ASSERT_TRUE(ReadUseItems(use.data(), use.size(), &items, &error)) << error;
    ASSERT_EQ(items.size(), 4u);
    const auto* give = dynamic_cast<const GiveItem*>(items[1].get());
    ASSERT_NE(give, nullptr);
    EXPECT_EQ(give->GetTurns(), 3);
    EXPECT_EQ(give->GetPrice(), 141);
    EXPECT_STREQ(give->GetDescriptionLine(2), "third line");
    // The record after the longer one is read from its own start.
    const auto* medical = dynamic_cast<const MedicalItem*>(items[2].get());
    ASSERT_NE(medical, nullptr);
    EXPECT_EQ(medical->GetId(), 1310);
    EXPECT_EQ(medical->GetUseScene(), 1);
    // The mask was built as 1u << status::POISON, so POISON is bit 0.
    EXPECT_EQ(medical->GetCureMask(), 1u);
    EXPECT_EQ(dynamic_cast<const ExtendItem*>(items[3].get())->GetLives(), 2);
    EXPECT_FLOAT_EQ(dynamic_cast<const RecoveryItem*>(items[0].get())->GetRate(), 0.3f);

    WeaponItem w;
    w.SetId(1000102);
    w.SetName("a name far longer than the thirty-one bytes of its field");
    w.SetWielder(1);
    w.SetAttackType(kMulti);
    w.SetAttacksPerTurn(3);
    // A negative card must come back negative, so the field is read as a signed number.
    w.SetSpellCard(-1);
    w.SetInt(4);
    w.SetStatusMask(0x80);
    w.SetStatusTurns(2);
    w.SetPrice(800);
    const std::vector<uint8_t> wep = WriteWeaponItems({w});
    EXPECT_EQ(wep.size(), kWeaponRecordSize);
    // Reads the price straight from byte 76. A writer and reader sharing the same wrong offset
    // would still agree with each other, so only a look at the raw bytes fixes the layout.
    EXPECT_EQ(platform::LoadS32(wep.data() + 76), 800);
    items.clear();
    // The error text is optional: readers here are called with null when nobody wants it, also in
    // failing shop reads.
    ASSERT_TRUE(ReadWeaponItems(wep.data(), wep.size(), &items, nullptr));
    const auto* back = dynamic_cast<const WeaponItem*>(items.at(0).get());
    ASSERT_NE(back, nullptr);
    // The long name is cut to fit and the record is still accepted.
    EXPECT_EQ(std::string(back->GetName()).size(), 31u);
    EXPECT_EQ(back->GetKind(), kItemWeapon);
    EXPECT_EQ(back->GetAttackType(), kMulti);
    EXPECT_EQ(back->GetSpellCard(), -1);
    EXPECT_EQ(back->GetInt(), 4);
    EXPECT_EQ(back->GetStatusMask(), 0x80u);

    EquipmentItem a;
    a.SetId(200150);
    a.SetGuardBits(0x40);
    a.SetBonusMask(0x6);
    a.SetBonusValue(0.25f);
    a.SetPrice(3000);
    const std::vector<uint8_t> eqp = WriteEquipmentItems({a});
    EXPECT_EQ(eqp.size(), kEquipmentRecordSize);
    // The same check of the raw layout, with the accessory's price at byte 68.
    EXPECT_EQ(platform::LoadS32(eqp.data() + 68), 3000);
    items.clear();
    ASSERT_TRUE(ReadEquipmentItems(eqp.data(), eqp.size(), &items, nullptr));
    const auto* acc = dynamic_cast<const EquipmentItem*>(items.at(0).get());
    ASSERT_NE(acc, nullptr);
    EXPECT_EQ(acc->GetGuardBits(), 0x40u);
    EXPECT_FLOAT_EQ(acc->GetBonusValue(), 0.25f);

    const std::vector<uint8_t> key = WriteKeyItems({ItemBase(910, kItemKey)});
    EXPECT_EQ(key.size(), kKeyRecordSize);
}

TEST(ItemTables, DamagedTablesStopAtTheDamage) {
    std::vector<uint8_t> use = WriteUseItems(MixedUseItems());
    std::vector<std::unique_ptr<ItemBase>> items;
    std::string error;
    // A truncated last record is not read.
    EXPECT_FALSE(ReadUseItems(use.data(), use.size() - 1, &items, &error));
    EXPECT_EQ(items.size(), 3u);
    EXPECT_NE(error.find("not a whole record"), std::string::npos);
    // An unknown use kind stops the read: the record's size is unknown.
    platform::StoreU32(use.data() + 248 + 36, 7);
    items.clear();
    EXPECT_FALSE(ReadUseItems(use.data(), use.size(), &items, &error));
    EXPECT_EQ(items.size(), 1u);
    EXPECT_NE(error.find("unknown use kind 7"), std::string::npos);

    const std::vector<uint8_t> wep = WriteWeaponItems(std::vector<WeaponItem>(2));
    items.clear();
    // Two weapon records with the last four bytes gone: the first is kept, the second dropped.
    EXPECT_FALSE(ReadWeaponItems(wep.data(), wep.size() - 4, &items, &error));
    EXPECT_EQ(items.size(), 1u);

    std::vector<int32_t> ids;
    const std::vector<uint8_t> shop = WriteShopList({1110, 1120, 200101});
    EXPECT_TRUE(ReadShopList(shop.data(), shop.size(), &ids, nullptr));
    EXPECT_EQ(ids, (std::vector<int32_t>{1110, 1120, 200101}));
    // Three ways to be too short: no count at all, three of the count's four bytes, and a last id
    // cut by one byte. Unlike the item tables, a damaged shop list yields no ids, not even the
    // whole ones.
    for (size_t size : {size_t{0}, size_t{3}, shop.size() - 1}) {
        ids.clear();
        EXPECT_FALSE(ReadShopList(shop.data(), size, &ids, nullptr)) << size;
        EXPECT_TRUE(ids.empty());
    }
    std::vector<uint8_t> negative = shop;
    // Overwrites the leading count with -1, which must be refused and not taken as a huge number
    // of ids.
    platform::StoreU32(negative.data(), 0xFFFFFFFF);
    EXPECT_FALSE(ReadShopList(negative.data(), negative.size(), &ids, nullptr));
}

// Two numbers are kept for an item: all copies owned, and the free ones left in the bag. Add takes
// both, and the cap of 99 applies to the owned count.
TEST_F(Items, AddAndRemoveKeepCountsWithinNinetyNine) {
    LoadTables();
    Inventory& inv = Inventory::Instance();
    ASSERT_TRUE(inv.Add(1110, 97, 97));
    EXPECT_TRUE(inv.Add(1110, 5, 0));  // 97 + 5: adds 2, bag and owned alike
    EXPECT_EQ(inv.GetCount(1110), 99);
    EXPECT_EQ(inv.GetFreeCount(1110), 99);
    // Already at 99, so nothing can be added and the call says so.
    EXPECT_FALSE(inv.Add(1110, 1, 1));
    EXPECT_EQ(inv.GetCount(1110), 99);

    EXPECT_TRUE(inv.Add(1210, 150, 7));  // a new id: owned capped, the bag count as given
    EXPECT_EQ(inv.GetCount(1210), 99);
    EXPECT_EQ(inv.GetFreeCount(1210), 7);

    EXPECT_FALSE(inv.Add(123456, 1, 1));  // in no table
    // 1310 is a known item, so these two are refused for their amounts of zero and below.
    EXPECT_FALSE(inv.Add(1310, 0, 0));
    EXPECT_FALSE(inv.Add(1310, -3, -3));
    EXPECT_EQ(inv.GetCount(1310), 0);
    // Only 1110 and 1210; the refused calls must not leave entries with a count of zero.
    EXPECT_EQ(inv.GetOwnedListSize(), 2);

    ASSERT_TRUE(inv.Add(1410, 2, 2));
    EXPECT_EQ(inv.Remove(1410, 1), 1);
    // One is left, so taking two gives 1 - 2 = -1 as the result while the stored count reads 0.
    // Callers can see from the sign that too many were asked for.
    EXPECT_EQ(inv.Remove(1410, 2), -1);  // past zero: delisted, the count below zero returned
    EXPECT_EQ(inv.GetCount(1410), 0);
    // An item that is no longer owned gives 0 and nothing goes below zero.
    EXPECT_EQ(inv.Remove(1410, 1), 0);
    for (int32_t i = 0; i < inv.GetOwnedListSize(); ++i) EXPECT_NE(inv.GetOwnedIdAt(i), 1410);
    // The battle list is separate from the owned list, so the delisted item must be gone from
    // both.
    for (int32_t i = 0; i < inv.GetUsableListSize(); ++i) {
        ItemBase* item = nullptr;
        inv.GetUsableAt(i, item);
        ASSERT_NE(item, nullptr);
        EXPECT_NE(item->GetId(), 1410);
    }

    // Equipping moves a copy out of the bag, 7 to 6, and returning it brings back 7.
    inv.TakeForEquip(1210);
    EXPECT_EQ(inv.GetFreeCount(1210), 6);
    inv.ReturnFromEquip(1210);
    inv.TakeForEquip(999);  // not owned: nothing
    EXPECT_EQ(inv.GetFreeCount(1210), 7);
}

TEST_F(Items, ListsFollowItemOrderAndTheBattleListSkipsMenuOnlyItems) {
    LoadTables();
    Inventory& inv = Inventory::Instance();
    // Added out of order, so the list order below comes from the inventory's sorting and not from
    // the order of the calls.
    for (int32_t id : {500, 1200, 150000, 1100 + 10, 1310}) ASSERT_TRUE(inv.Add(id, 1, 1)) << id;
    // The order is by ItemOrderKey and not by number: key item 500 has the smallest id and comes
    // last.
    const std::vector<int32_t> expected = {1110, 1200, 1310, 150000, 500};
    ASSERT_EQ(inv.GetOwnedListSize(), 5);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(inv.GetOwnedIdAt(i), expected[i]) << i;
    EXPECT_EQ(inv.GetOwnedIdAt(5), 0);
    EXPECT_EQ(ItemOrderKey(1100) < ItemOrderKey(1200), true);
    EXPECT_LT(ItemOrderKey(150000), ItemOrderKey(500));
    // Seven-digit ids sort before 150000, although they are larger.
    EXPECT_LT(ItemOrderKey(2000000), ItemOrderKey(150000));

    // 1310 is usable in the camp menu only: the battle list holds 1110 alone.
    ASSERT_EQ(inv.GetUsableListSize(), 1);
    ItemBase* item = nullptr;
    EXPECT_EQ(inv.GetUsableAt(0, item), 1);
    EXPECT_EQ(item->GetId(), 1110);
    // Set to a known item first, to show that a read past the end returns 0 and leaves the pointer
    // alone.
    ItemBase* untouched = item;
    EXPECT_EQ(inv.GetUsableAt(1, untouched), 0);
    EXPECT_EQ(untouched, item);
    inv.TakeForEquip(1200);
    // The only 1200 is now equipped. GetOwnedAt returns the free count, 0, while
    // GetOwnedAtWithCount returns the owned count, 1; both find the same entry.
    EXPECT_EQ(inv.GetOwnedAt(1, item), 0);
    EXPECT_EQ(inv.GetOwnedAtWithCount(1, item), 1);
    EXPECT_EQ(item->GetId(), 1200);
    EXPECT_EQ(inv.GetOwnedAt(-1, untouched), 0);
}

TEST_F(Items, UseItemsChangeTheRecordByTheirRules) {
    LoadTables();
    Inventory& inv = Inventory::Instance();
    struct Heal {
        int32_t hp;
        int32_t healed;
    };
    // The rate 0.3 of 100 maxHp is 30 points: 40 becomes 70, but 90 gains only 10 before reaching
    // the maximum. At 100 nothing is healed and the use still returns true.
    for (const Heal& h : {Heal{90, 10}, Heal{40, 30}, Heal{100, 0}}) {
        StatusRecord r;
        r.maxHp = 100;
        r.hp = h.hp;
        ASSERT_TRUE(inv.UseOnRecord(1110, r, kovolib::Vec3()));
        EXPECT_EQ(r.hp, h.hp + h.healed) << h.hp;
    }

    // Adding two lives to one would make 3; the maximum of 2 holds it.
    StatusRecord r;
    r.lives = 1;
    r.maxLives = 2;
    ASSERT_TRUE(inv.UseOnRecord(1210, r, kovolib::Vec3()));
    EXPECT_EQ(r.lives, 2);  // 2 lives, capped at the maximum

    r.status[status::POISON] = 3;
    ASSERT_TRUE(inv.UseOnRecord(1310, r, kovolib::Vec3()));
    EXPECT_EQ(r.status[status::POISON], 0);
    // -1 stands for a status without an end, so a cure must compare for it and not clear every
    // non-zero value.
    r.status[status::POISON] = -1;  // permanent statuses stay
    inv.UseOnRecord(1310, r, kovolib::Vec3());
    EXPECT_EQ(r.status[status::POISON], -1);

    // Give: lengthens, never shortens; guarded and permanent statuses untouched.
    StatusRecord g;
    // The item gives 3 turns and the longer time wins: 5 stays 5 and 1 becomes 3, not the sum 4.
    g.status[status::POWER_UP] = 5;
    g.status[status::MENTAL_UP] = 1;
    inv.UseOnRecord(1410, g, kovolib::Vec3());
    EXPECT_EQ(g.status[status::POWER_UP], 5);
    EXPECT_EQ(g.status[status::MENTAL_UP], 3);
    g.status[status::MENTAL_UP] = 0;
    // The guard bit blocks a status that is not yet set, so MENTAL_UP stays at 0 instead of
    // becoming 3.
    g.guardMask = 1u << status::MENTAL_UP;
    g.status[status::POWER_UP] = -1;
    inv.UseOnRecord(1410, g, kovolib::Vec3());
    EXPECT_EQ(g.status[status::MENTAL_UP], 0);
    EXPECT_EQ(g.status[status::POWER_UP], -1);

    // Items that are not use items, and unknown ids, are refused.
    StatusRecord same = g;
    // In turn a weapon, a key item and an id in no table: an item may exist and still not be
    // usable on a record.
    EXPECT_FALSE(inv.UseOnRecord(150000, g, kovolib::Vec3()));
    EXPECT_FALSE(inv.UseOnRecord(910, g, kovolib::Vec3()));
    EXPECT_FALSE(inv.UseOnRecord(4242, g, kovolib::Vec3()));
    // The item is turned down before a unit is needed, which is why null can be passed here.
    EXPECT_FALSE(inv.UseOnUnit(910, nullptr));
    // Comparing all bytes with the copy catches a change in any field, including ones not named
    // here.
    EXPECT_EQ(std::memcmp(&same, &g, sizeof g), 0);
}

TEST_F(Items, TheMenuDisplayShowsTheNumbersAboveThePoint) {
    LoadTables();
    struct Recorder : UseItemDisplay {
        void ShowMenuNumber(int32_t value, const kovolib::Vec3& position) override {
            values.push_back(value);
            where = position;
        }
        std::vector<int32_t> values;
        kovolib::Vec3 where;
    } recorder;
    // The display is kept as a pointer to this local object, so it must be set back to null before
    // the test ends or later item uses would call into a dead object.
    SetUseItemDisplay(&recorder);
    StatusRecord r;
    r.maxHp = 100;
    r.hp = 40;
    r.maxLives = 3;
    Inventory::Instance().UseOnRecord(1110, r, kovolib::Vec3(5, 6, 7));
    Inventory::Instance().UseOnRecord(1210, r, kovolib::Vec3(5, 6, 7));
    Inventory::Instance().UseOnRecord(1310, r, kovolib::Vec3(5, 6, 7));  // a cure shows no number
    SetUseItemDisplay(nullptr);
    // 30 is the healing of 0.3 times 100, and 2 the lives added; the maximum of 3 leaves room for
    // both.
    EXPECT_EQ(recorder.values, (std::vector<int32_t>{30, 2}));
    // The height is raised by 10, from 6 to 16, and the other two coordinates are passed on
    // unchanged. It is the place of the last number shown, the one for the lives.
    EXPECT_EQ(recorder.where, kovolib::Vec3(5, 16, 7));
}

TEST_F(Items, NewGameStartsTheBagAndReadsEachShopOnce) {
    // NewGame loads the item tables itself, so LoadTables is not called. The weapon and accessory
    // tables are left out on purpose: the new game must still start, and the log must tell of
    // them.
    Mount({{kUseItemPath, WriteUseItems(MixedUseItems())},
           {kKeyItemPath, WriteKeyItems({ItemBase(910, kItemKey)})},
           {kShopListPaths[0], WriteShopList({1110, 1310})},
           {kShopListPaths[1], WriteShopList({1410})},
           {kShopListPaths[2], std::vector<uint8_t>{9, 0, 0, 0, 1, 2}}});
    Inventory& inv = Inventory::Instance();
    // The second round must give the same counts, 5 and not 10, and the same shop lists, so
    // NewGame begins the bag again and appends nothing to the shops.
    for (int visit = 0; visit < 2; ++visit) {
        inv.NewGame();
        EXPECT_EQ(inv.GetCount(1110), 5);
        EXPECT_EQ(inv.GetCount(1310), 1);
        EXPECT_EQ(inv.GetCount(910), 1);
        EXPECT_EQ(inv.GetShopList(0), (std::vector<int32_t>{1110, 1310}));
        EXPECT_EQ(inv.GetShopList(1), (std::vector<int32_t>{1410}));
        EXPECT_TRUE(inv.GetShopList(2).empty());  // a count beyond the file: refused
    }
    EXPECT_TRUE(inv.GetShopList(3).empty());
    // The file is the one that loaded into shop 0, so the refusal comes from the index 3.
    EXPECT_FALSE(inv.LoadShopList(kShopListPaths[0], 3));
    // The third file claims nine ids but holds only two more bytes, and the logged text names both
    // the path and that count.
    EXPECT_NE(Log().find("Inventory::LoadShopList data/game/shop/ravell1.shp Error::a count of 9"), std::string::npos);
    EXPECT_NE(Log().find("weapon_item.wep: not in the archives"), std::string::npos);
}
