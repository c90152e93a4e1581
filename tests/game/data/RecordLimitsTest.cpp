// Numbers of the stat files, item tables and saves at the edges of what their fields hold: each is held to the
// game's range where it is read, with a log line naming the file and the field, and the game goes on with it
// (joining, levelling, equipment on and off, items used, a save loaded) without overflowing. Sums that a check
// could miss saturate.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "game/data/CfgFile.h"
#include "game/data/CharaDataParser.h"
#include "game/data/EquipmentItemFile.h"
#include "game/data/RecordLimits.h"
#include "game/data/Saturating.h"
#include "game/data/SaveData.h"
#include "game/data/StatFile.h"
#include "game/data/UseItemFile.h"
#include "game/data/WeaponItemFile.h"
#include "platform/FileIO.h"
#include "tests/game/data/DataTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace palvo;

namespace {

// The two limits stand for the worst a file can hold in a 32-bit field; one more step past either
// would overflow.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kSword = 1000101;  // attack + 5, defence + 1
constexpr int32_t kCharm = 200101;   // defence + 2
constexpr int32_t kHerb = 1110;      // heals 0.3 of MaxHP
constexpr int32_t kExtend = 1210;    // one life
// The cfg entry and the mounted file share this path, and the clamp's log lines begin with it.
constexpr const char* kStat = "data/character/orlen/orlen.pst";

// The files of a small game: the hero (MaxHP 100, 2 lives, defence 10, attack 20, int 30, power 40 at every
// level of three) starting with the sword and the charm, and two use items.
struct Game {
    // The parts stay editable objects until Start writes them out, so a test can spoil a single
    // field and leave the rest of the game in order.
    PstContent hero;
    WeaponItem sword;
    EquipmentItem charm;
    // Kept as plain numbers because the use items are built only when their file is written.
    float herbRate = 0.3f;
    int32_t extendLives = 1;

    Game() {
        hero.name = "hero";
        hero.weapon = kSword;
        hero.accessories = {kCharm, -1, -1, -1};
        // All three rows hold the same statistics, so after a level-up a changed sum comes from
        // the spoiled field or the equipment and not from growth.
        for (int32_t level = 1; level <= 3; ++level)
            hero.rows.push_back(PstRow{level, level < 3 ? 10 : 0, 100, 2, 10, 20, 30, 40});
        sword.SetId(kSword);
        sword.SetWielder(chara::ORLEN);
        sword.SetAttacksPerTurn(1);
        sword.SetAttack(5);
        sword.SetDefence(1);
        charm.SetId(kCharm);
        charm.SetDefenceBonus(2);
    }
    std::vector<uint8_t> UseItems() const {
        std::vector<std::unique_ptr<UseItemBase>> items;
        auto herb = std::make_unique<RecoveryItem>();
        herb->SetId(kHerb);
        herb->SetRate(herbRate);
        items.push_back(std::move(herb));
        auto extend = std::make_unique<ExtendItem>();
        extend->SetId(kExtend);
        extend->SetLives(extendLives);
        items.push_back(std::move(extend));
        return WriteUseItems(items);
    }
};

class RecordLimits : public datatest::RecordsTest {
protected:
    // SaveData is shared by the whole process, and one test here fills its slots, so they are
    // emptied before the next test.
    void TearDown() override {
        SaveData::Instance().Reset();
        RecordsTest::TearDown();
    }
    // Writes the game's files, mounts them and has the cfg parser and the item tables read them.
    // The changes to the game have to be made before this call, since the files are built from it
    // here.
    void Start(const Game& game) {
        CharaFileEntry cfg;
        cfg.scriptName = "hero";
        cfg.statFile = kStat;
        Mount({{GetCharaCfgPath(chara::ORLEN), datatest::ToBytes(WriteCfgText(cfg))},
               {kStat, WritePstFile(game.hero)},
               {kWeaponItemPath, WriteWeaponItems({game.sword})},
               {kEquipmentItemPath, WriteEquipmentItems({game.charm})},
               {kUseItemPath, game.UseItems()}});
        CharaDataParser parser;
        ASSERT_TRUE(parser.ParseCfg(GetCharaCfgPath(chara::ORLEN), chara::ORLEN));
        ItemDatabase::Instance().Load();
    }

public:  // for the plays of the shape table
    // A reference into the party's own record: what a test assigns through it is what the next
    // equip, level-up or item works on.
    StatusRecord& Hero() { return party.GetStatusRecord(chara::ORLEN); }
    // The stat file is read before the join, and a failed read stops the join from being tried.
    bool Join() { return party.LoadStatFile(chara::ORLEN, 1) && party.JoinParty(chara::ORLEN, 1); }

    PartyData& party = PartyData::Instance();
    Inventory& inventory = Inventory::Instance();
};

// One case per shape: the change to the small game, what the game does next (returning the number looked at),
// that number, and the log line of the clamp.
struct Shape {
    const char* what;
    // Runs on the plain game before its files are written.
    std::function<void(Game&)> change;
    // Runs on the loaded fixture, and gives -1 when a step it depends on fails. No case expects
    // -1, so such a failure cannot pass as a result.
    std::function<int64_t(RecordLimits&)> play;
    int64_t expected;
    const char* logged;
};

}  // namespace

// Each case pushes one field past its range and checks both the number the game ends up with and
// the log line. The line is needed because a right number alone would not show that the value was
// cut where the file is read.
TEST_F(RecordLimits, EveryShapeIsClampedWithALogLineAndPlaysOnWithoutOverflow) {
    auto joined = [](RecordLimits& t) { return t.Join(); };
    // The item used on the joined hero with the field at a value; the field afterwards.
    auto use = [&](int32_t item, int32_t StatusRecord::*field, int32_t value) {
        // The inner lambda copies the item, the field and the value, because it runs long after
        // the call that took them has returned. A capture by reference would point at dead
        // parameters.
        return [=](RecordLimits& t) {
            // The int64_t is spelt out because the return type is deduced, and all returns of one
            // lambda must agree.
            if (!joined(t)) return int64_t{-1};
            t.Hero().*field = value;
            t.inventory.UseOnRecord(item, t.Hero(), kovolib::Vec3());
            return int64_t{t.Hero().*field};
        };
    };
    // With 1 HP of 100, a rate cut to 100 would heal 10000 and the result stops at MaxHP 100; a
    // rate read as 0 leaves the 1 HP.
    const auto herbOnOneHp = use(kHerb, &StatusRecord::hp, 1);
    // In the first case 2147483646 plus the sword's 5 would pass the 32-bit limit, while the
    // clamped 9999999 gives 10000004. In the last, the item's 99 lives stop at 2, the number in
    // the hero's rows.
    const Shape shapes[] = {
        {"a stat row's attack near the limit, then joining adds the sword",
         [](Game& g) { g.hero.rows[0].attack = kMax - 1; },
         [&](RecordLimits& t) { return joined(t) ? t.Hero().attack : -1; }, 9999999 + 5,
         "data/character/orlen/orlen.pst Warning::attack 2147483646 is outside -9999999..9999999; 9999999 is used"},
        {"a stat row's defence at the negative limit, then a level-up adds the equipment",
         [](Game& g) { g.hero.rows[1].defence = kMin; },
         [&](RecordLimits& t) {
             if (!joined(t)) return int64_t{-1};
             // The spoiled row is the second, so joining at level 1 does not touch it. The
             // level-up brings it in and adds the sword's 1 and the charm's 2, which gives
             // -9999996.
             return int64_t{t.party.RefreshLevel(chara::ORLEN, t.Hero()).defence};
         },
         -9999999 + 1 + 2,
         "data/character/orlen/orlen.pst Warning::defence -2147483648 is outside -9999999..9999999; -9999999 is used"},
        {"a stat row's level at the limit, then the next level-up asks for level + 1",
         [](Game& g) { g.hero.rows[1].level = kMax; },
         [&](RecordLimits& t) {
             if (!joined(t)) return int64_t{-1};
             t.party.RefreshLevel(chara::ORLEN, t.Hero());
             return int64_t{t.party.RefreshLevel(chara::ORLEN, t.Hero()).level};  // no row for 10000: kept
         },
         9999, "data/character/orlen/orlen.pst Warning::level 2147483647 is outside 1..9999; 9999 is used"},
        {"a stat file's bonus that is not a number",
         [](Game& g) { g.hero.bonuses[kBonusMoney] = std::numeric_limits<float>::quiet_NaN(); },
         [&](RecordLimits& t) { return joined(t) ? static_cast<int64_t>(t.Hero().GetBonus(kBonusMoney)) : -1; }, 0,
         "data/character/orlen/orlen.pst Warning::bonus 2 nan is outside -100..100; 0 is used"},
        {"a weapon's attack bonus at the limit, put on",
         [](Game& g) { g.sword.SetAttack(kMax); },
         [&](RecordLimits& t) { return joined(t) ? t.Hero().attack : -1; }, 20 + 9999999,
         "data/game/item/weapon_item.wep Warning::item 1000101 attack bonus 2147483647 is outside "
         "-9999999..9999999; 9999999 is used"},
        {"a weapon's defence bonus at the negative limit, taken off",
         [](Game& g) { g.sword.SetDefence(kMin); },
         [&](RecordLimits& t) {
             // Joining adds the clamped -9999999 and taking the sword off subtracts the same
             // number, so the two cancel and 10 + 2 is left. The raw minimum could not even be
             // negated in 32 bits.
             return joined(t) && t.party.UnequipWeapon(chara::ORLEN) ? t.Hero().defence : -1;
         },
         10 + 2,
         "data/game/item/weapon_item.wep Warning::item 1000101 defence bonus -2147483648 is outside "
         "-9999999..9999999; -9999999 is used"},
        {"an accessory's power bonus at the limit, worn in all four slots",
         [](Game& g) { g.charm.SetPowerBonus(kMax); },
         [&](RecordLimits& t) {
             // Joining fills slot 0, and the loop fills the other three with one new copy each,
             // since a worn copy is not free for a second slot. 40 + 4 * 9999999 = 40000036 still
             // fits in 32 bits.
             if (!joined(t)) return int64_t{-1};
             for (int32_t slot = 1; slot < 4; ++slot) {
                 t.inventory.Add(kCharm, 1, 1);
                 t.party.Equip(chara::ORLEN, kCharm, slot);
             }
             return int64_t{t.Hero().power};
         },
         40 + 4 * 9999999,
         "data/game/item/equipment_item.eqp Warning::item 200101 power bonus 2147483647 is outside "
         "-9999999..9999999; 9999999 is used"},
        {"an accessory's defence bonus at the negative limit, taken off",
         [](Game& g) { g.charm.SetDefenceBonus(kMin); },
         [&](RecordLimits& t) { return joined(t) && t.party.Unequip(chara::ORLEN, 0) ? t.Hero().defence : -1; },
         10 + 1,
         "data/game/item/equipment_item.eqp Warning::item 200101 defence bonus -2147483648 is outside "
         "-9999999..9999999; -9999999 is used"},
        {"an accessory's bonus value that is infinite",
         [](Game& g) {
             // Without its bit in the mask the value would belong to no bonus, and GetBonus could
             // not show the clamp.
             g.charm.SetBonusMask(1u << kBonusScore);
             g.charm.SetBonusValue(std::numeric_limits<float>::infinity());
         },
         [&](RecordLimits& t) { return joined(t) ? static_cast<int64_t>(t.Hero().GetBonus(kBonusScore)) : -1; },
         100,
         "data/game/item/equipment_item.eqp Warning::item 200101 bonus value inf is outside -100..100; 100 is used"},
        {"a recovery rate far too large, used on 1 HP of 100",
         [](Game& g) { g.herbRate = 1e30f; },
         herbOnOneHp,
         100, "data/game/item/use_item.use Warning::item 1110 rate 1e+30 is outside 0..100; 100 is used"},
        {"a recovery rate that is not a number heals nothing",
         [](Game& g) { g.herbRate = std::numeric_limits<float>::quiet_NaN(); },
         herbOnOneHp,
         1, "data/game/item/use_item.use Warning::item 1110 rate nan is outside 0..100; 0 is used"},
        {"an extend item's lives at the limit, used with no life left",
         [](Game& g) { g.extendLives = kMax; },
         use(kExtend, &StatusRecord::lives, 0),
         2, "data/game/item/use_item.use Warning::item 1210 lives 2147483647 is outside 0..99; 99 is used"},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        // The state and the log are emptied before the files are read, so that the line found
        // below comes from this case and not from one before it.
        Clean();
        kovolib::SystemLog::Release();
        Game game;
        shape.change(game);
        Start(game);
        EXPECT_EQ(shape.play(*this), shape.expected);
        EXPECT_NE(Log().find(shape.logged), std::string::npos) << Log();
    }
}

TEST_F(RecordLimits, ASavesNumbersAreClampedWhereTheSaveIsRead) {
    testsupport::TempDir dir;
    // Declared after the folder, so that it is undone first and the process has left the folder by
    // the time it is removed.
    testsupport::ScopedChdir cd(dir.path());
    Start(Game());
    ASSERT_TRUE(Join());
    SaveData& saves = SaveData::Instance();
    // The mini-game slot needs no file. It serves here to get a complete, valid record of the
    // running game, which is then spoiled field by field.
    ASSERT_TRUE(saves.Snapshot(SaveData::kSkateSlot));
    SaveRecord record = saves.GetWorkingRecord();
    // Only the bag count is changed; the number owned stays 1.
    for (SavedItem& item : record.items)
        if (item.id == kSword) item.bag = kMax;
    record.statuses[chara::ORLEN].attack = kMax;
    record.statuses[chara::ORLEN].level = kMax;
    record.statuses[chara::ORLEN].powerGauge = std::numeric_limits<float>::quiet_NaN();
    record.money = kMin;
    ASSERT_TRUE(platform::CreateFolder("savedata"));
    // The file is written directly, because WriteSlot would capture the running game instead of
    // the spoiled record.
    ASSERT_TRUE(platform::WriteFileAtomic("savedata/save000.dat", WriteSaveFile(record)));

    saves.ScanFiles();
    ASSERT_TRUE(saves.GetRecord(0).valid) << "clamped, not refused";
    ASSERT_TRUE(saves.LoadSlot(0));
    // A save's attack may reach 99999999, ten times what a file's row may hold, since it is a sum:
    // a row, a weapon and four accessories at 9999999 each make 59999994.
    for (const char* line :
         {"savedata/save000.dat Warning::item 1000101 bag count 2147483647 is outside 0..9999; 9999 is used",
          "savedata/save000.dat Warning::record 1 attack 2147483647 is outside -99999999..99999999; 99999999 is used",
          "savedata/save000.dat Warning::record 1 level 2147483647 is outside 0..9999; 9999 is used",
          "savedata/save000.dat Warning::record 1 POWER nan is outside 0..5; 0 is used",
          "savedata/save000.dat Warning::money -2147483648 is outside 0..999999999; 0 is used"})
        EXPECT_NE(Log().find(line), std::string::npos) << line;

    // Taking the sword off returns it to the bag; a level-up asks for the level after 9999 and finds no row.
    ASSERT_TRUE(party.UnequipWeapon(chara::ORLEN));
    // The range 0..9999 is held when the save is read and not during play, so the returned sword
    // makes 9999 + 1.
    EXPECT_EQ(inventory.GetFreeCount(kSword), 10000);
    EXPECT_EQ(Hero().attack, 99999999 - 5);
    EXPECT_EQ(party.RefreshLevel(chara::ORLEN, Hero()).level, 9999);
    EXPECT_EQ(PlayerState::Instance().GetMoney(), 0);
}

TEST_F(RecordLimits, SumsAFileCouldPushPastTheLimitsSaturate) {
    // Where a check is missed, the sums still stop at the limits.
    EXPECT_EQ(SaturatingAdd(kMax, 1), kMax);
    EXPECT_EQ(SaturatingAdd(kMin, -1), kMin);
    // The second argument is 64 bits wide for this: minus the smallest 32-bit number is
    // 2147483648, which 32 bits cannot hold.
    EXPECT_EQ(SaturatingAdd(5, -int64_t{kMin}), kMax);
    EXPECT_EQ(SaturatingAdd(-5, 3), -2);
    // Converting a double outside the target's range, or NaN, is undefined in C++, so these cases
    // need an answer of their own. The fraction is cut towards zero, which makes -2.9 into -2 and
    // not -3.
    EXPECT_EQ(TruncToInt(1e30), kMax);
    EXPECT_EQ(TruncToInt(-1e30), kMin);
    EXPECT_EQ(TruncToInt(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(TruncToInt(-2.9), -2);

    PlayerState& player = PlayerState::Instance();
    player.SetMoney(kMax - 10);
    player.AddMoney(100);
    EXPECT_EQ(player.GetMoney(), kMax);
    // What was cut off at the limit is not remembered: 40 comes off the limit itself, not off the
    // true sum.
    player.AddMoney(-40);
    EXPECT_EQ(player.GetMoney(), kMax - 40);
    player.SetPoints(kMin + 1);
    player.AddPoints(-2);
    EXPECT_EQ(player.GetPoints(), kMin);
    player.SetCoinJar(kMax);
    player.AddCoinJar(1);
    EXPECT_EQ(player.GetCoinJar(), kMax);

    Start(Game());
    ASSERT_TRUE(Join());
    Hero().defence = kMin + 1;  // as if a record had come in unchecked
    ASSERT_TRUE(party.UnequipWeapon(chara::ORLEN));
    EXPECT_EQ(Hero().defence, kMin);
    // The sword came off just above, so it can be put on again; its 5 would carry the attack 3
    // past the limit.
    Hero().attack = kMax - 2;
    ASSERT_TRUE(party.EquipWeapon(chara::ORLEN, kSword));
    EXPECT_EQ(Hero().attack, kMax);
    // One herb is owned, but the free count is already at the limit, so one more coming back must
    // leave it there.
    ASSERT_TRUE(inventory.Add(kHerb, 1, kMax));
    inventory.ReturnFromEquip(kHerb);
    EXPECT_EQ(inventory.GetFreeCount(kHerb), kMax);
    // 0.3 of this MaxHP on top of full HP would be about 2.79 billion, more than 32 bits hold.
    Hero().hp = kMax;
    Hero().maxHp = kMax;
    inventory.UseOnRecord(kHerb, Hero(), kovolib::Vec3());
    EXPECT_EQ(Hero().hp, kMax);
}
