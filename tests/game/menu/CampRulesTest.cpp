// The camp screens' rules as data: the top menu's entries, the play time, the lives marks, the bonus lines, the
// formation's changes and cursor, and the equipment lists and change colours.
#include <gtest/gtest.h>

#include <cstring>

#include "game/menu/EquipmentRules.h"
#include "game/menu/FormationRules.h"
#include "game/menu/MenuTexts.h"
#include "platform/Cp932.h"

namespace palvo::menu {
namespace {

TEST(CampMenuRulesTest, TopEntryTable) {
    // entry, bag empty, save allowed -> action
    struct Row {
        int32_t entry;
        bool bagEmpty, saveAllowed;
        TopAction want;
    };
    const Row rows[] = {
        {0, true, true, TopAction::Buzzer},    {0, false, false, TopAction::Items},
        {1, true, false, TopAction::Equipment}, {2, true, false, TopAction::Status},
        {3, true, false, TopAction::Formation}, {4, false, false, TopAction::Buzzer},
        {4, false, true, TopAction::Save},      {5, false, false, TopAction::Load},
        {6, false, false, TopAction::Options},
    };
    for (const Row& r : rows)
        EXPECT_EQ(DecideTopEntry(r.entry, r.bagEmpty, r.saveAllowed), r.want) << "entry " << r.entry;
}

TEST(CampMenuRulesTest, PlayTimeWrapsHoursAtSixty) {
    EXPECT_EQ(FormatPlayTime(0.0), "00:00:00");
    EXPECT_EQ(FormatPlayTime(59.9), "00:00:59");
    EXPECT_EQ(FormatPlayTime(3661.0), "01:01:01");
    EXPECT_EQ(FormatPlayTime(59 * 3600.0 + 59 * 60 + 59), "59:59:59");
    EXPECT_EQ(FormatPlayTime(60 * 3600.0), "00:00:00");
    EXPECT_EQ(FormatPlayTime(61 * 3600.0 + 2), "01:00:02");
}

TEST(CampMenuRulesTest, LivesMarks) {
    const std::string full = platform::Cp932("★"), empty = platform::Cp932("☆");
    EXPECT_EQ(LivesText(2, 3), full + full + empty);
    EXPECT_EQ(LivesText(0, 3), empty + empty + empty);
    EXPECT_EQ(LivesText(0, 0), "");
    // 20 lives do not fit 31 bytes: 15 whole stars.
    EXPECT_EQ(LivesText(20, 20).size(), 30u);
}

TEST(CampMenuRulesTest, BonusLines) {
    StatusRecord record;
    EXPECT_TRUE(BuildBonusLines(record).empty());
    record.SetBonus(1, 0.25f);
    record.SetBonus(9, 1.0f);
    record.SetBonus(12, 0.5f);
    const std::vector<BonusLine> lines = BuildBonusLines(record);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, platform::Cp932("経験値25％ＵＰ"));
    EXPECT_FLOAT_EQ(lines[0].x, -20.0f);
    EXPECT_FLOAT_EQ(lines[0].y, 90.0f);
    EXPECT_EQ(lines[1].text, platform::Cp932("復活"));
    EXPECT_FLOAT_EQ(lines[1].y, 70.0f);
    // a slot without a text still takes its line
    EXPECT_EQ(lines[2].text, "");
    EXPECT_FLOAT_EQ(lines[2].y, 50.0f);
}

TEST(CampMenuRulesTest, FieldsAndSpellCards) {
    char field[4] = {'a', 'b', 'c', 'd'};  // no terminating zero
    EXPECT_EQ(FieldText(field, sizeof field), "abcd");
    CharacterData data;
    std::memcpy(data.spellCardNames[2], "Star", 5);
    EXPECT_EQ(SpellCardLine(data, 2), "Star");
    EXPECT_EQ(SpellCardLine(data, -1), platform::Cp932("なし"));
    EXPECT_EQ(SpellCardLine(data, 8), platform::Cp932("なし"));
}

TEST(FormationRulesTest, SwapReplaceAndRemoveKeepTheHeroine) {
    PartySlots slots = {2, 1, 0, 5};
    const std::vector<int32_t> members = {1, 2, 3, 5, 7};
    EXPECT_EQ(BuildReserve(members, slots), (std::vector<int32_t>{3, 7}));
    // the heroine moves with a swap, also into an empty slot
    SwapSlots(slots, 1, 2);
    EXPECT_EQ(slots, (PartySlots{2, 0, 1, 5}));
    // a reserve member fills the empty slot; the reserve shrinks by one
    EXPECT_TRUE(ReplaceFromReserve(slots, 1, 3));
    EXPECT_EQ(BuildReserve(members, slots), (std::vector<int32_t>{7}));
    // the heroine is neither replaced nor removed
    EXPECT_FALSE(ReplaceFromReserve(slots, 2, 7));
    EXPECT_FALSE(RemoveFromSlot(slots, 2));
    EXPECT_EQ(slots[2], 1);
    // remove everyone else: stepping then always lands on her slot
    EXPECT_TRUE(RemoveFromSlot(slots, 0));
    EXPECT_TRUE(RemoveFromSlot(slots, 1));
    EXPECT_TRUE(RemoveFromSlot(slots, 3));
    EXPECT_EQ(slots, (PartySlots{0, 0, 1, 0}));
    EXPECT_EQ(StepOccupiedSlot(slots, 2, 1), 2);
    EXPECT_EQ(StepOccupiedSlot(slots, 2, -1), 2);
    EXPECT_EQ(StepOccupiedSlot(slots, 0, 1), 2);
    EXPECT_EQ(StepOccupiedSlot(slots, 0, -1), 2);
}

TEST(FormationRulesTest, ReplacementCursorWrapsOrScrolls) {
    // 4 slots + 3 reserve: wraps
    ReplacePlace at = StepReplace({6, 0}, 1, 7, false);
    EXPECT_EQ(at.entry, 0);
    at = StepReplace({0, 0}, -1, 7, false);
    EXPECT_EQ(at.entry, 6);
    // 4 slots + 12 reserve (16 entries): the window scrolls, then stops at the end
    at = StepReplace({13, 0}, 1, 16, false);
    EXPECT_EQ(at.entry, 13);
    EXPECT_EQ(at.top, 1);
    at = StepReplace({13, 2}, 1, 16, false);
    EXPECT_FALSE(at.moved);
    EXPECT_EQ(at.top, 2);
    // up from the first entry while scrolled scrolls back; at the top it stops
    at = StepReplace({0, 1}, -1, 16, false);
    EXPECT_EQ(at.top, 0);
    at = StepReplace({0, 0}, -1, 16, false);
    EXPECT_FALSE(at.moved);
    // left from the first reserve row while scrolled: the reserve comes back by one instead of the slot
    at = StepReplace({4, 2}, -1, 16, true);
    EXPECT_EQ(at.entry, 4);
    EXPECT_EQ(at.top, 1);
    // up does the same move onto slot 3
    at = StepReplace({4, 2}, -1, 16, false);
    EXPECT_EQ(at.entry, 3);
    EXPECT_EQ(at.top, 2);
}

TEST(EquipmentRulesTest, CandidateLists) {
    const std::vector<OwnedPiece> owned = {
        {910, 1, 1, 1}, {911, 1, 2, 1},  // a weapon of another member
        {912, 1, 1, 0},                  // equipped, none in the bag
        {1310, 2, 0, 2}, {1311, 2, 0, 0}, {1110, 0, 0, 5},
    };
    EXPECT_EQ(BuildWeaponList(1, owned), (std::vector<int32_t>{910}));
    EXPECT_EQ(BuildWeaponList(3, owned), (std::vector<int32_t>{}));
    EXPECT_EQ(BuildAccessoryList(owned), (std::vector<int32_t>{1310, kRemoveEntry}));
    EXPECT_EQ(BuildAccessoryList({}), (std::vector<int32_t>{kRemoveEntry}));
}

TEST(EquipmentRulesTest, ChangeColours) {
    const ChangeLook up = LookOfChange(12);
    EXPECT_TRUE(up.shown);
    EXPECT_EQ(up.value, 12);
    EXPECT_EQ(up.colour, 6);
    EXPECT_TRUE(up.up);
    const ChangeLook down = LookOfChange(-7);
    EXPECT_EQ(down.value, 7);
    EXPECT_EQ(down.colour, 7);
    EXPECT_FALSE(down.up);
    EXPECT_FALSE(LookOfChange(0).shown);
}

}  // namespace
}  // namespace palvo::menu
