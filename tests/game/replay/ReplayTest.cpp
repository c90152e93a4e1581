/*
 * Checks the replay text format without starting a game: text is parsed into a Replay, its fields
 * are compared, and where a round trip is tested, writing the Replay must give the same text
 * again. Refused text must leave an error that begins with the number of its line. Some tests
 * parse several texts into one Replay, so they also need ParseReplay to clear what an earlier text
 * set.
 */
#include "tests/game/replay/Replay.h"

#include <gtest/gtest.h>

#include "game/data/StatusRecord.h"

namespace replaytest {
namespace {

TEST(ReplayFile, MemberSettingsFollowTheNumbersAndRoundTrip) {
    // The three party lines differ in what they leave out: VESSA gives every number and both
    // settings, QUILLA goes straight from the first number to a setting, ORLEN has numbers but no
    // settings.
    const std::string text =
        "party VESSA 20 5 0 weapon 2 type attacker\n"
        "party QUILLA 18 weapon 3\n"
        "party ORLEN 12 5 300\n"
        "enemy DRUSA 15\n"
        "at 4 10\n"
        "end scene 4\n";
    Replay r;
    std::string error;
    ASSERT_TRUE(ParseReplay(text, &r, &error)) << error;
    ASSERT_EQ(r.party.size(), 3u);
    EXPECT_EQ(r.party[0].attackType, palvo::kAttacker);
    EXPECT_EQ(r.party[0].weaponGrade, 2);
    EXPECT_EQ(r.party[0].power, 5.0f);
    EXPECT_EQ(r.party[1].weaponGrade, 3);
    EXPECT_EQ(r.party[1].power, 0.0f);
    EXPECT_EQ(r.party[1].attackType, ReplayFighter::kOwnAttackType);
    EXPECT_EQ(r.party[2].experience, 300);
    EXPECT_EQ(r.party[2].weaponGrade, ReplayFighter::kStatFileWeapon);
    // VESSA's experience of 0 must be written, since it follows a power of 5, while QUILLA's zeros
    // stay out.
    EXPECT_EQ(WriteReplay(r), text);
}

TEST(ReplayFile, RefusesBadMemberSettings) {
    const char* const bad[] = {
        "party VESSA 20 5 0 weapon 4",      // no fourth grade
        "party VESSA 20 5 0 weapon",        // no grade
        "party VESSA 20 5 0 type flying",   // no such attack type
        "party VESSA 20 5 0 colour blue",   // no such setting
        "enemy DRUSA 15 weapon 2",          // enemies have no settings
    };
    for (const char* line : bad) {
        Replay r;
        std::string error;
        EXPECT_FALSE(ParseReplay(line, &r, &error)) << line;
        // Searching backwards from position 0 can match only at the start, so this tests a prefix.
        EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << line << ": " << error;
    }
}

TEST(ReplayFile, DrawsEveryTenthFrameUnlessTheReplaySaysOtherwise) {
    Replay r;
    std::string error;
    ASSERT_TRUE(ParseReplay("party ORLEN 12\n", &r, &error)) << error;
    EXPECT_EQ(r.drawInterval, 10);
    ASSERT_TRUE(ParseReplay("party ORLEN 12\ndraw 1\n", &r, &error)) << error;
    EXPECT_EQ(r.drawInterval, 1);
    // One party line, not two: the party of the parse before must be gone.
    EXPECT_EQ(WriteReplay(r), "party ORLEN 12\ndraw 1\n");
    for (const char* line : {"draw 0", "draw -3", "draw", "draw often"}) {
        EXPECT_FALSE(ParseReplay(line, &r, &error)) << line;
        EXPECT_EQ(error.rfind("line 1: draw", 0), 0u) << line << ": " << error;
    }
}

TEST(ReplayFile, GameReplaysStartAtTheTitleOrFromAKeptSaveAndRoundTrip) {
    const std::string text =
        "# a link of the story\n"
        "start save story_2\n"
        "route 4 9\n"
        "keep story_3\n"
        "at 3 10\n"
        "length 4210\n"
        "end scene 3\n";
    Replay r;
    std::string error;
    ASSERT_TRUE(ParseReplay(text, &r, &error)) << error;
    EXPECT_EQ(r.start, Replay::Start::kSave);
    EXPECT_EQ(r.startSave, "story_2");
    EXPECT_EQ(r.keep, "story_3");
    EXPECT_EQ(r.routeFirst, 4);
    EXPECT_EQ(r.routeLast, 9);
    EXPECT_EQ(r.length, 4210);
    // The # line must survive the round trip too.
    EXPECT_EQ(WriteReplay(r), text);
    ASSERT_TRUE(ParseReplay("start title\n", &r, &error)) << error;
    EXPECT_EQ(r.start, Replay::Start::kTitle);
    // 0 stands for no length given, so the 4210 parsed before must not linger; a written "length
    // 0" is refused below.
    EXPECT_EQ(r.length, 0);
    // A battle replay says nothing of its start, and its text stays as it was.
    ASSERT_TRUE(ParseReplay("party ORLEN 12\n", &r, &error)) << error;
    EXPECT_EQ(r.start, Replay::Start::kBattle);
    EXPECT_EQ(WriteReplay(r), "party ORLEN 12\n");
    // "route 5 4" is refused because its last number lies below its first.
    for (const char* line : {"start", "start save", "start somewhere", "route 5 4", "route -1 3", "keep", "length 0"}) {
        EXPECT_FALSE(ParseReplay(line, &r, &error)) << line;
        EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << line << ": " << error;
    }
}

}  // namespace
}  // namespace replaytest
