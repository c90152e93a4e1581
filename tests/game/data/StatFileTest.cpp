// Stat files: where each header field and level row stands, what a level-1 load sets that later loads leave,
// and the refusals of damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/data/StatFile.h"
#include "platform/ByteIO.h"

using namespace palvo;

namespace {

// A level row whose every value tells its level.
PstRow Row(int32_t level) {
    // At level 3 the row is 3, 300, 1003, 5, 13, 23, 33, 43. The different bases keep neighbouring
    // fields apart, so a swapped or shifted column shows up as a wrong number.
    return PstRow{level, 100 * level, 1000 + level, 2 + level, 10 + level, 20 + level, 30 + level, 40 + level};
}

// Builds a party file's content with a chosen number of spell-card names, which moves everything
// behind them, and rows for levels 1 to rows without gaps.
PstContent Pst(int32_t spellNames, int32_t rows) {
    PstContent p;
    p.name = "hero";
    p.weapon = 1000101;
    p.accessories = {200101, -1, -1, 7};
    p.attacksPerTurn = 2;
    p.attackType = kShooter;
    for (int32_t k = 0; k < spellNames; ++k) p.spellCardNames.push_back("card" + std::to_string(k));
    p.guardMask = 1u << status::DRUNK | 1u << status::POISON;
    // One nonzero bonus at index 1 rather than 0, so that a check on it also proves the 4-byte
    // step between bonuses.
    p.bonuses[1] = 0.5f;
    for (int32_t level = 1; level <= rows; ++level) p.rows.push_back(Row(level));
    return p;
}

// The enemy counterpart of Pst, with its own name prefix and guard bit.
EstContent Est(int32_t spellNames, int32_t rows) {
    EstContent e;
    e.name = "foe";
    e.enemyWord = 1;
    for (int32_t k = 0; k < spellNames; ++k) e.spellCardNames.push_back("bar" + std::to_string(k));
    e.guardMask = 1u << status::BLESS;
    for (int32_t level = 1; level <= rows; ++level) {
        EstRow r{level, 100 * level, level % 3, 5 + level, 7 + level, 1, 9 * level, {}};
        // The words of level 2 run from 2000 to 2008: the thousands give the level, the last digit
        // the position in the row.
        for (int32_t k = 0; k < 9; ++k) r.words[k] = 1000 * level + k;
        e.rows.push_back(r);
    }
    return e;
}

}  // namespace

TEST(StatFiles, HeaderFieldsAndRowsStandAtTheirOffsets) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool party;
        int32_t level;
        // Expected byte offset of the row, written out as a literal so the check does not lean on
        // the reader's own arithmetic.
        size_t rowAt;
    };
    // A party row starts at 132 + 64 * n + 32 * (L - 1), so n = 2 and L = 3 give 132 + 128 + 64 =
    // 324. For an enemy, names start at 40, the 4-byte guard mask follows them and a row takes 64
    // bytes: 40 + 64 + 4 + 64 = 172.
    const Case cases[] = {
        {"pst n=0 L=1", WritePstFile(Pst(0, 3)), true, 1, 132},
        {"pst n=2 L=3", WritePstFile(Pst(2, 3)), true, 3, 324},
        {"est n=1 L=2", WriteEstFile(Est(1, 2)), false, 2, 172},
    };
    for (const Case& c : cases) {
        // Must stop the test on failure, because the next line reads four bytes at rowAt.
        ASSERT_GE(c.bytes.size(), c.rowAt + 4) << c.what;
        EXPECT_EQ(platform::LoadS32(c.bytes.data() + c.rowAt), c.level) << c.what;
        StatusRecord r;
        CharacterData d;
        std::string error;
        const bool ok = c.party ? ReadPstFile(c.bytes.data(), c.bytes.size(), c.level, &r, &d, "stat", &error)
                                : ReadEstFile(c.bytes.data(), c.bytes.size(), c.level, &r, &d, "stat", &error);
        ASSERT_TRUE(ok) << c.what << ": " << error;
        EXPECT_EQ(r.level, c.level) << c.what;
        EXPECT_EQ(r.maxHp, c.party ? 1000 + c.level : 100 * c.level) << c.what;
        // The row gives only the maximum; a load also fills the current value up to it.
        EXPECT_EQ(r.hp, r.maxHp) << c.what;
        EXPECT_EQ(r.lives, r.maxLives) << c.what;
    }
    // n = 0: the guard mask at 64, the bonuses at 68.
    const std::vector<uint8_t> pst = WritePstFile(Pst(0, 1));
    EXPECT_EQ(platform::LoadU32(pst.data() + 64), Pst(0, 1).guardMask);
    // Index 1 is one 4-byte float past the start of the bonuses, at byte 72.
    EXPECT_FLOAT_EQ(platform::LoadF32(pst.data() + 68 + 4), 0.5f);
}

TEST(StatFiles, OnlyALevelOneLoadSetsThePartyHeader) {
    const std::vector<uint8_t> bytes = WritePstFile(Pst(2, 5));
    StatusRecord r;
    CharacterData d;
    ASSERT_TRUE(ReadPstFile(bytes.data(), bytes.size(), 1, &r, &d, "stat", nullptr));
    EXPECT_STREQ(d.name, "hero");
    EXPECT_STREQ(d.spellCardNames[1], "card1");
    EXPECT_EQ(r.weapon, 1000101);
    EXPECT_EQ(r.accessories[3], 7);
    EXPECT_EQ(r.attacksPerTurn, 2);
    EXPECT_EQ(r.attackType, kShooter);
    EXPECT_EQ(d.baseGuardMask, r.guardMask);
    EXPECT_EQ(r.status[status::DRUNK], -1);  // guard bit 2 makes DRUNK permanent
    EXPECT_FLOAT_EQ(r.GetBonus(1), 0.5f);
    EXPECT_FLOAT_EQ(d.baseBonuses[1], 0.5f);
    EXPECT_EQ(r.experienceToNext, 100);
    EXPECT_EQ(r.intelligence, 31);
    EXPECT_EQ(r.power, 41);

    // What the game changed since stays through a later level's load; only the row's values move.
    r.weapon = 55;
    // Each value set here differs from the file's, so a second header read would overwrite it and
    // be noticed.
    r.guardMask = 0;
    r.SetBonus(1, 0.75f);
    r.experience = 12;
    r.attacksPerTurn = 3;
    ASSERT_TRUE(ReadPstFile(bytes.data(), bytes.size(), 5, &r, &d, "stat", nullptr));
    EXPECT_EQ(r.level, 5);
    EXPECT_EQ(r.defence, 15);
    EXPECT_EQ(r.weapon, 55);
    EXPECT_EQ(r.guardMask, 0u);
    EXPECT_FLOAT_EQ(r.GetBonus(1), 0.75f);
    EXPECT_EQ(r.experience, 12);
    EXPECT_EQ(r.attacksPerTurn, 3);
}

TEST(StatFiles, EnemyLoadsReadTheWholeHeaderEveryTime) {
    const std::vector<uint8_t> bytes = WriteEstFile(Est(2, 4));
    StatusRecord r;
    CharacterData d;
    // Neither level is 1, so the header cannot depend on a level-1 load as it does for the party.
    // Going down from 4 to 2 also shows that the later row replaces the earlier one.
    for (int32_t level : {4, 2}) {
        // Cleared before each load; otherwise the -1 left by the first pass would satisfy the
        // check in the second.
        r.status[status::BLESS] = 0;
        ASSERT_TRUE(ReadEstFile(bytes.data(), bytes.size(), level, &r, &d, "stat", nullptr));
        EXPECT_EQ(r.status[status::BLESS], -1) << level;  // guard bit 6 at every spawn
        EXPECT_EQ(r.GetEnemyWord(kEnemyWordGuardBreak), 1);
        EXPECT_EQ(r.attack, 7 + level);
        EXPECT_EQ(r.experience, 9 * level);
        EXPECT_EQ(r.GetEnemyWord(kEnemyWordMoney), 1000 * level);
        EXPECT_EQ(r.GetEnemyWord(kEnemyWordTreasure), 1000 * level + 1);
        // The last of the nine row words, words[8]: 4008 at level 4, 2008 at level 2.
        EXPECT_EQ(r.GetEnemyWord(38), 1000 * level + 8);
    }
    EXPECT_STREQ(d.spellCardNames[1], "bar1");
    EXPECT_EQ(r.experienceToNext, 0);
}

// Damages well-formed files one way at a time and checks both the reason given and that the
// caller's record and data keep their earlier values.
TEST(StatFiles, DamagedFilesAreRefusedAndTheRecordKept) {
    std::vector<uint8_t> nine = WritePstFile(Pst(0, 2));
    // Byte 60 holds the number of spell-card names, just before the guard mask of a file without
    // names.
    platform::StoreU32(nine.data() + 60, 9);
    std::vector<uint8_t> unterminated = WritePstFile(Pst(1, 2));
    // Fills all 32 bytes of the name, leaving no zero byte inside the field.
    std::memset(unterminated.data(), 'x', 32);
    std::vector<uint8_t> badSpell = WriteEstFile(Est(1, 2));
    // Overwrites the whole 64-byte slot of spell-card name 0, which starts at byte 40 in an enemy
    // file.
    std::memset(badSpell.data() + 40, 'y', 64);
    const std::vector<uint8_t> pst = WritePstFile(Pst(0, 3)), est = WriteEstFile(Est(0, 3));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool party;
        int32_t level;
        const char* reason;
    };
    // With three rows, level 4 would start at 132 + 3 * 32 = 228, exactly where the third row
    // ends, so this is the nearest level that must be refused.
    const Case cases[] = {
        {"n above 8", nine, true, 1, "9 spell-card names"},
        {"a row past the end", pst, true, 4, "the row of level 4 lies past the end"},
        {"level 0", est, false, 0, "level 0 has no row"},
        {"a negative level", pst, true, -2, "level -2 has no row"},
        {"an unterminated name", unterminated, true, 1, "the name is not terminated"},
        {"an unterminated spell-card name", badSpell, false, 1, "spell-card name 0 is not terminated"},
        {"a header cut short", std::vector<uint8_t>(pst.begin(), pst.begin() + 40), true, 1, "inside its header"},
    };
    for (const Case& c : cases) {
        StatusRecord r;
        // Marker values that no file here contains. A reader that stored header fields before
        // finishing its checks would replace them.
        r.hp = 77;
        r.weapon = 3;
        CharacterData d;
        std::strcpy(d.name, "before");
        std::string error;
        const bool ok = c.party ? ReadPstFile(c.bytes.data(), c.bytes.size(), c.level, &r, &d, "stat", &error)
                                : ReadEstFile(c.bytes.data(), c.bytes.size(), c.level, &r, &d, "stat", &error);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(r.hp, 77) << c.what;
        EXPECT_EQ(r.weapon, 3) << c.what;
        EXPECT_STREQ(d.name, "before") << c.what;
    }
    CharacterData d;
    const std::vector<uint8_t> nst = WriteNstFile("townsman");
    EXPECT_TRUE(ReadNstFile(nst.data(), nst.size(), &d, nullptr));
    EXPECT_STREQ(d.name, "townsman");
    // Ten bytes would have room for "townsman" and its terminator, yet the short length alone is
    // refused, here with a null error pointer.
    EXPECT_FALSE(ReadNstFile(nst.data(), 10, &d, nullptr));
}
