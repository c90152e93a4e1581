// PlayerState, GameFlags and the StatusRecord's word layout.
#include <gtest/gtest.h>

#include "game/data/GameFlags.h"
#include "game/data/PlayerState.h"
#include "game/data/StatusRecord.h"
#include "tests/game/data/DataTestSupport.h"

using namespace palvo;

using GameState = datatest::RecordsTest;

// Checks the game's flag words, the player's state and the word view of a StatusRecord. The first
// three tests change singletons shared by the whole program, so they run on RecordsTest, which
// resets them before and after; refusals are read back from its log. The last test works on a
// local record and needs no fixture. Flag numbers wrap by their low five bits, so 33 and 1 are the
// same map, while event word numbers are checked against the table's bounds.
TEST_F(GameState, FlagBitsWrapAtThirtyTwoAndEventWordsSetTestAndClear) {
    GameFlags& flags = GameFlags::Instance();
    flags.SetMapReleased(33, true);
    EXPECT_EQ(flags.record().mapRelease, 0x2u);
    EXPECT_TRUE(flags.IsMapReleased(1));
    flags.SetMapReleased(1, false);
    EXPECT_EQ(flags.record().mapRelease, 0u);
    flags.SetMapReleased(-1, true);  // bit 31, as a shift by the low five bits gives
    EXPECT_EQ(flags.record().mapRelease, 0x80000000u);

    flags.SetEventFlags(4, 0x2);
    // The result is the stored word masked, not a yes or no: 0x2 under mask 0x6 gives 2.
    EXPECT_EQ(flags.TestEventFlags(4, 0x6), 2u);
    flags.ClearEventFlags(4, 0x2);
    EXPECT_EQ(flags.TestEventFlags(4, 0x6), 0u);

    flags.SetBossFlags(0x5);
    EXPECT_EQ(flags.TestBossFlags(0x4), 0x4u);
    EXPECT_EQ(flags.TestBossFlags(0x2), 0u);

    uint32_t words[GameFlags::kEventWordCount] = {};
    // Word 12 is the last of the table, so its return shows that the whole array was copied both
    // ways; 7 and 9 differ so that swapped boss and map words would show.
    words[12] = 0xABCD;
    flags.WriteRecord(7, words, 9);
    uint32_t boss = 0, map = 0, back[GameFlags::kEventWordCount] = {};
    flags.ReadRecord(boss, back, map);
    EXPECT_EQ(boss, 7u);
    EXPECT_EQ(map, 9u);
    EXPECT_EQ(back[12], 0xABCDu);
}

TEST_F(GameState, EventWordsOutsideTheTableAreRefusedNotWritten) {
    GameFlags& flags = GameFlags::Instance();
    // A copy, not a reference; a reference would compare the record with itself at the end.
    const GameFlags::Record before = flags.record();
    for (int word : {-1, 13, 1000}) {
        flags.SetEventFlags(word, 0xFFFFFFFF);
        flags.SetEventWord(0xFFFFFFFF, word);
        EXPECT_EQ(flags.TestEventFlags(word, 0xFFFFFFFF), 0u);
        // The 7 must survive, since a refused read leaves the caller's variable as it was.
        uint32_t out = 7;
        EXPECT_FALSE(flags.GetEventWord(word, &out));
        EXPECT_EQ(out, 7u);
    }
    // A write just outside the event words could land in a neighbouring field, so the boss and map
    // words are compared as well.
    EXPECT_EQ(flags.record().bossClear, before.bossClear);
    EXPECT_EQ(flags.record().mapRelease, before.mapRelease);
    EXPECT_NE(Log().find("GameFlags::SetEventFlags Error::event word 13"), std::string::npos);
}

TEST_F(GameState, PlayerResetKeepsThePendingEntryAndEnemySlotsAreBounded) {
    PlayerState& player = PlayerState::Instance();
    player.SetEntryPosition(3);
    player.SetEnemy(20, 5, 1);
    player.AddMoney(-40);
    player.SetPosition(kovolib::Vec3(1, 2, 3));
    EXPECT_EQ(player.GetEnemyId(1), 20);
    EXPECT_EQ(player.GetEnemyLevel(1), 5);
    EXPECT_EQ(player.GetEnemyId(0), -1);  // other slots untouched
    EXPECT_EQ(player.GetMoney(), -40);     // nothing clamps

    // Slots 4 and -1 lie just outside the valid range. Reading such a slot gives the same answers
    // as an empty one: id -1, level 0.
    player.SetEnemy(21, 9, 4);
    player.SetEnemy(21, 9, -1);
    EXPECT_EQ(player.GetEnemyId(4), -1);
    EXPECT_EQ(player.GetEnemyLevel(-1), 0);
    EXPECT_NE(Log().find("PlayerState::SetEnemy Error::enemy slot 4"), std::string::npos);

    // Reset clears the enemies, money and position but not the entry position. The fixture cleans
    // up through the same Reset, so the 3 set here outlives this test.
    player.Reset();
    EXPECT_EQ(player.GetEntryPosition(), 3);
    EXPECT_EQ(player.GetEnemyId(1), -1);
    EXPECT_EQ(player.GetEnemyLevel(1), 0);
    EXPECT_EQ(player.GetMoney(), 0);
    EXPECT_EQ(player.GetPosition(), kovolib::Vec3());
}

// The indices fix where the arrays start: status[17] at word 28 puts status[0] at 11, and
// accessories[3] at word 53 puts the first at 50, right after the weapon at 49.
TEST(StatusRecordWords, FieldsSitAtTheirWordsAndBonusWordsReadBothWays) {
    StatusRecord r;
    r.charaId = 3;
    r.guardMask = 0x40;
    r.status[17] = -1;
    r.SetBonus(1, 0.25f);
    // The treasure id sits at word 31, right behind bonus 1 at word 30. One is stored as an
    // integer and the other as a float, so the accessor decides how a word is understood.
    r.SetEnemyWord(kEnemyWordTreasure, 1110);
    r.weapon = 1000301;
    r.accessories[3] = 200101;
    r.powerGauge = 2.5f;
    EXPECT_EQ(r.GetWord(0), 3u);
    EXPECT_EQ(r.GetWord(10), 0x40u);
    EXPECT_EQ(r.GetWord(28), 0xFFFFFFFFu);
    // Floats appear as their bit pattern, not converted to an integer.
    EXPECT_EQ(r.GetWord(30), 0x3E800000u);  // 0.25f
    EXPECT_EQ(r.GetWord(31), 1110u);
    EXPECT_EQ(r.GetWord(49), 1000301u);
    EXPECT_EQ(r.GetWord(53), 200101u);
    EXPECT_EQ(r.GetWord(56), 0x40200000u);  // 2.5f
    EXPECT_EQ(r.GetWord(57), 0u);

    uint8_t bytes[kStatusRecordSize];
    WriteStatusRecord(r, bytes);
    // 1110 is 0x0456, so the low byte 0x56 comes first and 0x04 second: the stored record is
    // little-endian.
    EXPECT_EQ(bytes[4 * 31], 1110 & 0xFF);
    EXPECT_EQ(bytes[4 * 31 + 1], 1110 >> 8);
    const StatusRecord back = ReadStatusRecord(bytes);
    for (int w = 0; w < kStatusRecordWords; ++w) EXPECT_EQ(back.GetWord(w), r.GetWord(w)) << "word " << w;
    EXPECT_FLOAT_EQ(back.GetBonus(1), 0.25f);

    r.ApplyPermanentStatuses();
    // -1 marks a permanent status; REGENE at 0 shows that not every status is made permanent.
    EXPECT_EQ(r.status[status::BLESS], -1);
    EXPECT_EQ(r.status[status::REGENE], 0);
}
