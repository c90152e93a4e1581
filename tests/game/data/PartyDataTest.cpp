// PartyData: members and slots, equipment with its guard bits and permanent statuses, joining, level-ups and
// the field graphics, on small data files written by the formats' writers.
#include <gtest/gtest.h>

#include <string>

#include "game/data/CfgFile.h"
#include "game/data/CharaDataParser.h"
#include "game/data/EquipmentItemFile.h"
#include "game/data/MotionFile.h"
#include "game/data/StatFile.h"
#include "game/data/WeaponItemFile.h"
#include "tests/game/data/DataTestSupport.h"

using namespace palvo;

namespace {

namespace st = status;
// The tests pass this id to Equip too, where it has to be refused because a weapon is no
// accessory.
constexpr int32_t kWeapon = 1000101;
constexpr int32_t kCharm = 200101;     // defence + 2
constexpr int32_t kDrunkA = 200140;    // guard bit 2 (DRUNK permanent)
constexpr int32_t kDrunkB = 200141;    // guard bit 2 as well, attack + 1
constexpr int32_t kBless = 200150;     // guard bit 6 (BLESS permanent), bonus slot 1 + 0.5
constexpr int32_t kPoisonWard = 200110;  // guard bit 0

// Each value differs from what the wearer has without a weapon, so a missing or doubled bonus
// shows in the sums after joining. The three attacks per turn and kShooter replace the bare 0 and
// kAttacker seen once the weapon is off.
std::vector<uint8_t> Weapons() {
    WeaponItem w;
    w.SetId(kWeapon);
    w.SetWielder(chara::ORLEN);
    w.SetAttackType(kShooter);
    w.SetAttacksPerTurn(3);
    w.SetAttack(3);
    w.SetInt(2);
    w.SetPower(1);
    w.SetDefence(1);
    return WriteWeaponItems({w});
}

// Two of the five items carry the same DRUNK bit, which the guard bit cases need to take one off
// while the other stays on.
std::vector<uint8_t> Accessories() {
    std::vector<EquipmentItem> items(5);
    items[0].SetId(kCharm);
    items[0].SetDefenceBonus(2);
    items[1].SetId(kDrunkA);
    items[1].SetGuardBits(1u << st::DRUNK);
    items[2].SetId(kDrunkB);
    items[2].SetGuardBits(1u << st::DRUNK);
    items[2].SetAttackBonus(1);
    items[3].SetId(kBless);
    items[3].SetGuardBits(1u << st::BLESS);
    // The mask picks the bonus that the single value belongs to, so the 0.5 below is read back
    // through GetBonus(kBonusExperience).
    items[3].SetBonusMask(1u << kBonusExperience);
    items[3].SetBonusValue(0.5f);
    items[4].SetId(kPoisonWard);
    items[4].SetGuardBits(1u << st::POISON);
    return WriteEquipmentItems(items);
}

// Five levels; the fifth is the last (no threshold).
std::vector<uint8_t> HeroStats(int32_t weapon) {
    // The row values grow with the level, so an expected number tells which row was read. Level 1
    // gives MaxHP 110, defence 6, attack 11, int 21 and power 31; level 3 gives 130, 8, 13, 23 and
    // 33.
    PstContent p;
    p.name = "hero";
    p.weapon = weapon;
    // The charm starts in slot 0, and -1 marks a slot with nothing in it.
    p.accessories = {kCharm, -1, -1, -1};
    p.attacksPerTurn = 1;
    p.spellCardNames = {"card"};
    p.guardMask = 1u << st::POISON;
    p.bonuses[kBonusExperience] = 0.1f;
    for (int32_t level = 1; level <= 5; ++level)
        p.rows.push_back(PstRow{level, level < 5 ? 10 * level : 0, 100 + 10 * level, 2, 5 + level, 10 + level,
                                20 + level, 30 + level});
    return WritePstFile(p);
}

std::string Cfg(const std::string& stat, const std::string& field) {
    CharaFileEntry e;
    e.scriptName = "x";
    e.statFile = stat;
    e.fieldMotionFile = field;
    return WriteCfgText(e);
}

// Mounts a small set of files for two characters. ORLEN starts with the weapon, VESSA has the same
// rows but weapon -1, so that one can join and the other is refused.
class Party : public datatest::RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        MotionSection idle;
        idle.label = "[IDLE]";
        idle.width = idle.height = 10;
        idle.frames.resize(2);
        // No picture is mounted under this path, so the graphics test looks only at motion records
        // and frames, not at pixels.
        idle.frames[0].image = idle.frames[1].image = "data/character/orlen/none.bmp";
        // Both sections have two frames, so with [IDLE] at frames 0 and 1 the frames of [SP_15]
        // begin at 2.
        MotionSection sp15 = idle;
        sp15.label = "[SP_15]";
        const std::string motions = WriteMotionText({idle, sp15});
        Mount({{kWeaponItemPath, Weapons()},
               {kEquipmentItemPath, Accessories()},
               {GetCharaCfgPath(chara::ORLEN), datatest::ToBytes(Cfg("data/character/orlen/orlen.pst",
                                                                     "data/character/orlen/orlen.pdat"))},
               {"data/character/orlen/orlen.pst", HeroStats(kWeapon)},
               {"data/character/orlen/orlen.pdat", datatest::ToBytes(motions)},
               {GetCharaCfgPath(chara::VESSA), datatest::ToBytes(Cfg("data/character/vessa/vessa.pst",
                                                                     "data/character/vessa/vessa.bdat"))},
               {"data/character/vessa/vessa.pst", HeroStats(-1)},
               {"data/character/vessa/vessa.bdat", datatest::ToBytes(motions)}});
        // The files have to be mounted by now, because the parser and the item tables read them by
        // these paths.
        for (CHARA_ID id : {chara::ORLEN, chara::VESSA}) {
            CharaDataParser parser;
            ASSERT_TRUE(parser.ParseCfg(GetCharaCfgPath(id), id));
        }
        ItemDatabase::Instance().Load();
    }
    void TearDown() override {
        kovolib::RenderManager::Instance().ReleaseModels();
        RecordsTest::TearDown();
    }
    PartyData& party = PartyData::Instance();
    Inventory& inventory = Inventory::Instance();
};

}  // namespace

// Members form a ring in ascending order of id, whatever the order of joining. Duplicates and ids
// that belong to no character leave the list as it is.
TEST_F(Party, MembersStaySortedAndNavigationWraps) {
    EXPECT_EQ(party.NextMember(0), 0);  // an empty list
    EXPECT_EQ(party.PrevMember(0), 0);
    for (CHARA_ID id : {5, 1, 2, 2, 41, -1}) party.AddMember(id);
    EXPECT_EQ(party.MemberIds(), (std::vector<CHARA_ID>{1, 2, 5}));
    struct Step {
        bool next;
        CHARA_ID from;
        CHARA_ID to;
    };
    // An id that is not in the list, such as 0 or 3 here, has no neighbours: PrevMember then gives
    // the last member, 5, and NextMember the first, 1. From a real member the ends wrap, so the
    // one before 1 is 5 and the one after 5 is 1.
    for (const Step& s : {Step{false, 0, 5}, Step{false, 1, 5}, Step{false, 5, 2}, Step{false, 3, 5},
                          Step{true, 5, 1}, Step{true, 0, 1}, Step{true, 1, 2}, Step{true, 3, 1}})
        EXPECT_EQ(s.next ? party.NextMember(s.from) : party.PrevMember(s.from), s.to)
            << (s.next ? "next " : "prev ") << s.from;
    party.AddMember(3);
    EXPECT_EQ(party.MemberIds(), (std::vector<CHARA_ID>{1, 2, 3, 5}));
    EXPECT_TRUE(party.IsMember(3));
    EXPECT_FALSE(party.IsMember(4));

    // The slots become 1, 2, 5, 0. FindPartySlot treats 0 like any other value and finds it in
    // slot 3, until that slot is given to character 3 and the search returns -1.
    for (int32_t slot = 0; slot < 4; ++slot) party.SetPartySlot(slot, (std::array<CHARA_ID, 4>{1, 2, 5, 0})[slot]);
    EXPECT_EQ(party.FindPartySlot(0), 3);
    EXPECT_EQ(party.FindPartySlot(5), 2);
    party.SetPartySlot(3, 3);
    EXPECT_EQ(party.FindPartySlot(0), -1);
    // The addresses are compared, not the contents: the slot leads to the party's own record, so a
    // change made through one is seen through the other.
    EXPECT_EQ(&party.GetSlotStatus(3), &party.GetStatusRecord(3));
}

// Each case puts accessories on one after the other, takes one off and checks the guard mask, the
// status counters, the bonuses and the bag. A counter of -1 is a permanent status and 0 is none.
TEST_F(Party, GuardBitsAndPermanentStatusesFollowTheAccessories) {
    struct Case {
        const char* what;
        uint32_t base;
        std::vector<int32_t> worn;  // slots 0, 1, ...
        int32_t unequip;            // slot
        uint32_t guardAfter;
        int32_t drunk, bless;       // counters after
    };
    const uint32_t drunk = 1u << st::DRUNK, bless = 1u << st::BLESS, poison = 1u << st::POISON;
    // In the first case the mask holds the DRUNK bit while both are worn and drops to 0 when slot
    // 0 is emptied, although kDrunkB is still on. In the fourth, BLESS comes from the base mask
    // and the poison bit from the ward in slot 1, so both remain after slot 0 is emptied.
    const Case cases[] = {
        // Kept on purpose: taking off one of two accessories that grant bit 2 clears it.
        {"two grant DRUNK, one comes off", 0, {kDrunkA, kDrunkB}, 0, 0, 0, 0},
        {"the base mask keeps DRUNK", drunk, {kDrunkA, kDrunkB}, 1, drunk, -1, 0},
        {"BLESS ends with its accessory", poison, {kBless}, 0, poison, 0, 0},
        {"a base BLESS outlasts the accessory", bless, {kBless, kPoisonWard}, 0, bless | poison, 0, -1},
        {"another bit leaves DRUNK alone", 0, {kDrunkA, kPoisonWard}, 1, drunk, -1, 0},
    };
    for (const Case& c : cases) {
        StatusRecord r;
        r.charaId = chara::ORLEN;
        r.guardMask = c.base;
        // The mask is filled in first, so that the statuses of the base bits are already permanent
        // in the record before anything is worn.
        r.ApplyPermanentStatuses();
        std::fill(std::begin(r.accessories), std::end(r.accessories), -1);
        party.SetStatusRecord(chara::ORLEN, r);
        // The base mask is stored apart from the record's own mask, and both have to be set. While
        // the items are worn the first two cases have the same guardMask, so only this value can
        // tell Unequip whether DRUNK stays.
        party.GetCharacterData(chara::ORLEN).baseGuardMask = c.base;
        inventory.ClearOwned();
        for (size_t slot = 0; slot < c.worn.size(); ++slot) {
            // One copy is owned and one is free, so Equip has exactly one to take and the free
            // count falls to 0.
            ASSERT_TRUE(inventory.Add(c.worn[slot], 1, 1));
            ASSERT_TRUE(party.Equip(chara::ORLEN, c.worn[slot], static_cast<int32_t>(slot))) << c.what;
            EXPECT_EQ(inventory.GetFreeCount(c.worn[slot]), 0) << c.what;
        }
        const StatusRecord& worn = party.GetStatusRecord(chara::ORLEN);
        for (int32_t a : c.worn) {
            if (a == kDrunkA || a == kDrunkB) {
                EXPECT_EQ(worn.status[st::DRUNK], -1) << c.what;
            }
            if (a == kBless) {
                EXPECT_FLOAT_EQ(worn.GetBonus(kBonusExperience), 0.5f) << c.what;
            }
        }
        // The id is taken from the case, since the slot itself reads -1 once the accessory is off.
        const int32_t off = c.worn[c.unequip];
        ASSERT_TRUE(party.Unequip(chara::ORLEN, c.unequip)) << c.what;
        const StatusRecord& after = party.GetStatusRecord(chara::ORLEN);
        EXPECT_EQ(after.guardMask, c.guardAfter) << c.what;
        EXPECT_EQ(after.status[st::DRUNK], c.drunk) << c.what;
        EXPECT_EQ(after.status[st::BLESS], c.bless) << c.what;
        EXPECT_EQ(after.accessories[c.unequip], -1) << c.what;
        EXPECT_EQ(inventory.GetFreeCount(off), 1) << c.what;
        if (off == kBless) {
            EXPECT_FLOAT_EQ(after.GetBonus(kBonusExperience), 0.0f) << c.what;
        }
        // The record started with attack 0, so the item's 1 was added and has to be taken away
        // again.
        if (off == kDrunkB) {
            EXPECT_EQ(after.attack, 0) << c.what;
        }
    }
    // Nothing happens for an empty slot or -1; anything else that is not an accessory is refused.
    EXPECT_TRUE(party.Unequip(chara::ORLEN, 2));
    EXPECT_TRUE(party.Equip(chara::ORLEN, -1, 0));
    // Each refusal breaks one condition: the item is a weapon, slot 4 lies past the last slot 3,
    // and 41 is no character.
    EXPECT_FALSE(party.Equip(chara::ORLEN, kWeapon, 0));
    EXPECT_FALSE(party.Equip(chara::ORLEN, kCharm, 4));
    EXPECT_FALSE(party.Equip(41, kCharm, 0));
}

// Joining reads the row of the level, then puts on the starting equipment and adds its bonuses.
// Levelling takes a new row but keeps what the player has used up or earned.
TEST_F(Party, JoiningEquipsTheStartingItemsAndLevelUpsKeepHpAndBonuses) {
    ASSERT_TRUE(party.JoinParty(chara::ORLEN, 1));
    EXPECT_TRUE(party.IsMember(chara::ORLEN));
    const StatusRecord& r = party.GetStatusRecord(chara::ORLEN);
    EXPECT_EQ(r.level, 1);
    EXPECT_EQ(r.hp, 110);
    EXPECT_EQ(r.experience, 0);
    EXPECT_EQ(r.weapon, kWeapon);
    EXPECT_EQ(r.attacksPerTurn, 3);
    EXPECT_EQ(r.attackType, kShooter);
    // Row 1 plus the equipment: attack 11 + 3 = 14, and defence 6 + 1 from the weapon + 2 from the
    // charm = 9.
    EXPECT_EQ(r.attack, 11 + 3);
    EXPECT_EQ(r.intelligence, 21 + 2);
    EXPECT_EQ(r.power, 31 + 1);
    EXPECT_EQ(r.defence, 6 + 1 + 2);
    EXPECT_EQ(inventory.GetCount(kWeapon), 1);
    // The weapon is owned but not free, because joining adds it to the inventory and wears it at
    // once.
    EXPECT_EQ(inventory.GetFreeCount(kWeapon), 0);
    EXPECT_EQ(inventory.GetFreeCount(kCharm), 0);
    EXPECT_FALSE(party.JoinParty(chara::ORLEN, 1));  // a member already: nothing added twice
    EXPECT_EQ(inventory.GetCount(kWeapon), 1);

    // The battle result hands each returned record into the next call.
    StatusRecord current = r;
    // These values differ from what a fresh row would give (110 HP, no experience, 2 lives), so
    // each shows whether it was carried over.
    current.hp = 40;
    current.experience = 7;
    current.lives = 1;
    current.powerGauge = 2.5f;
    current = party.RefreshLevel(chara::ORLEN, current);
    current = party.RefreshLevel(chara::ORLEN, current);
    EXPECT_EQ(current.level, 3);
    EXPECT_EQ(current.maxHp, 130);
    EXPECT_EQ(current.hp, 40);  // no healing by levelling
    EXPECT_EQ(current.lives, 1);
    EXPECT_EQ(current.experience, 7);
    EXPECT_FLOAT_EQ(current.powerGauge, 2.5f);
    EXPECT_EQ(current.experienceToNext, 30);
    // The bonus is added to the new row's 13, not to the old sum. Adding it once more per call
    // would give more than 16 here.
    EXPECT_EQ(current.attack, 13 + 3);
    EXPECT_EQ(current.defence, 8 + 1 + 2);
    EXPECT_FLOAT_EQ(current.GetBonus(kBonusExperience), 0.1f);
    EXPECT_EQ(current.weapon, kWeapon);

    // Past the last level: no row, nothing added again.
    party.LoadStatFile(chara::ORLEN, 5);
    // LoadStatFile builds the party's record anew from the file: the charm is in its slot and HP
    // is the row's 100 + 50, whatever the copy above held.
    EXPECT_EQ(party.GetStatusRecord(chara::ORLEN).accessories[0], kCharm);
    EXPECT_EQ(party.GetStatusRecord(chara::ORLEN).hp, 150);
    const StatusRecord last = party.RefreshLevel(chara::ORLEN, party.GetStatusRecord(chara::ORLEN));
    EXPECT_EQ(last.level, 5);
    // The row's plain 10 + 5, without the weapon's 3: the equipment was not applied by the load,
    // and a level-up with no row behind it adds nothing.
    EXPECT_EQ(last.attack, 15);
    EXPECT_NE(Log().find("PartyData::LoadPstFile Error::CHARA_ID 1 level 6"), std::string::npos);
}

TEST_F(Party, JoiningWithoutAWeaponAndUnequippingNothingAreRefused) {
    EXPECT_FALSE(party.JoinParty(chara::VESSA, 1));
    EXPECT_FALSE(party.IsMember(chara::VESSA));
    // A refused join leaves no trace: VESSA's charm is not in the inventory either, although her
    // stat file lists it.
    EXPECT_EQ(inventory.GetOwnedListSize(), 0);
    EXPECT_NE(Log().find("PartyData::JoinParty Error::CHARA_ID 2: no weapon of id -1"), std::string::npos);
    EXPECT_FALSE(party.UnequipWeapon(chara::VESSA));
    EXPECT_FALSE(party.EquipWeapon(chara::VESSA, -1));
    EXPECT_FALSE(party.JoinParty(chara::ORLEN, 9));  // no such level
    EXPECT_FALSE(party.JoinParty(41, 1));

    // The refused join at level 9 must not have made ORLEN a member, or this one would fail.
    ASSERT_TRUE(party.JoinParty(chara::ORLEN, 1));
    ASSERT_TRUE(party.UnequipWeapon(chara::ORLEN));
    const StatusRecord& r = party.GetStatusRecord(chara::ORLEN);
    EXPECT_EQ(r.weapon, -1);
    // Without a weapon there are no attacks, not the 1 that the stat file names, and attack falls
    // back to the row's 11.
    EXPECT_EQ(r.attacksPerTurn, 0);
    EXPECT_EQ(r.attackType, kAttacker);
    EXPECT_EQ(r.attack, 11);
    EXPECT_EQ(inventory.GetFreeCount(kWeapon), 1);
}

TEST_F(Party, FieldGraphicsLoadOnceAndAMissIsReported) {
    // The pointers start at an address that is not null and is never read through, so the two
    // checks below show that a miss sets both to null.
    MotionRecord* motions = reinterpret_cast<MotionRecord*>(this);
    MotionFrame* frames = reinterpret_cast<MotionFrame*>(this);
    EXPECT_FALSE(party.FindUnitGraphics(chara::ORLEN, motions, frames));
    EXPECT_EQ(motions, nullptr);
    EXPECT_EQ(frames, nullptr);
    EXPECT_TRUE(errors_.Contains("Error::Not Found UnitGraphics"));

    // AddMember is used rather than JoinParty, because VESSA has no weapon and would be refused.
    party.AddMember(chara::ORLEN);
    party.AddMember(chara::VESSA);
    party.LoadMemberGraphics();
    ASSERT_TRUE(party.FindUnitGraphics(chara::ORLEN, motions, frames));
    EXPECT_EQ(motions[0].frameCount, 2);
    EXPECT_EQ(motions[26].firstFrame, 2);  // [SP_15] of the field set
    EXPECT_EQ(motions[26].frameCount, 2);
    // The address is kept because a second load that built the set again would be likely to move
    // the frames.
    MotionFrame* const first = frames;
    party.LoadFieldGraphics(chara::ORLEN);  // an entry stays as it is
    ASSERT_TRUE(party.FindUnitGraphics(chara::ORLEN, motions, frames));
    EXPECT_EQ(frames, first);
    // A battle file named as a field file fills the 27 records it has room for.
    ASSERT_TRUE(party.FindUnitGraphics(chara::VESSA, motions, frames));
    EXPECT_EQ(motions[0].frameCount, 2);
    party.ReleaseFieldGraphics();
    EXPECT_FALSE(party.HasFieldGraphics(chara::ORLEN));
}
