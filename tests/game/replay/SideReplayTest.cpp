// Whole-game replays of the side of the game around the story, each played twice on a freshly started game: the
// first run by its scripted player, the second from what the first held; the two runs must agree frame by frame,
// and the end state must be the one the replay is about.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/scene/SceneManager.h"
#include "game/SystemHub.h"
#include "engine/scene/ObjectManager.h"
#include "game/action/PlayerUnit.h"
#include "game/data/GameFlags.h"
#include "game/data/Inventory.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/skate/SkateState.h"
#include "game/data/SaveData.h"
#include "game/object/GameObjectKeys.h"
#include "platform/FileIO.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/replay/BattleReplayer.h"
#include "tests/game/replay/SideReplays.h"

namespace replaytest {
namespace {

class SideReplay : public gametest::StartedGameTest {
protected:
    void SetUp() override {
        palvo::SettingsOptions options;
        options.lowSpec = 1;
        int32_t codes[palvo::kAssignableKeys];
        for (int i = 0; i < palvo::kAssignableKeys; ++i) codes[i] = palvo::SystemConfig::kDefaultPadTable[i].code;
        ASSERT_TRUE(platform::WriteFileAtomic(palvo::kSettingsFileName, palvo::WriteSettingsFile(codes, options)));
        StartedGameTest::SetUp();
    }
    void Restart() {
        game_->Finalize();
        delete game_;
        palvo::SystemHub::Instance().Reset();
        palvo::SystemConfig::Instance().Reset();
        game_ = new palvo::PalvoGame();
        ASSERT_TRUE(game_->Initialize()) << kovolib::SystemLog::Instance().Text();
    }
    SideReplayer Replayer() { return SideReplayer(*game_, input_, clock_); }

    // The script by its player, then again from what it held on a fresh game (its save files gone); the two
    // runs' frames agree. The second run's end state is returned.
    SideRun PlayTwice(const SideScript& script, SideRun* recorded) {
        SideRun first = Replayer().Record(script);
        EXPECT_TRUE(first.failure.empty()) << script.name << ": the player did not manage to " << first.failure
                                           << "\n" << kovolib::SystemLog::Instance().Text();
        EXPECT_TRUE(first.finished);
        std::printf("[ %s ] %zu frames\n", script.name.c_str(), first.frameHashes.size());
        *recorded = first;
        for (const std::string& t : script.player->Trace()) std::printf("    %s\n", t.c_str());
        if (script.notes)
            for (const std::string& t : *script.notes) std::printf("    note %s\n", t.c_str());
        Restart();
        std::filesystem::remove_all("savedata");
        SideRun second = Replayer().Play(script, first.inputs, static_cast<int32_t>(first.frameHashes.size()));
        EXPECT_EQ(first.frameHashes.size(), second.frameHashes.size());
        for (size_t f = 0; f < std::min(first.frameHashes.size(), second.frameHashes.size()); ++f)
            if (first.frameHashes[f] != second.frameHashes[f]) {
                ADD_FAILURE() << script.name << ": the runs part at frame " << f;
                break;
            }
        EXPECT_EQ(first.end, second.end);
        return second;
    }
};

// Saved beside the save point from the camp menu, quit to the title from the exit menu, continued from the slot:
// the party, the bag, the flags, the place, the area, the heroine's position and the play time are the save's.
TEST_F(SideReplay, SavedInTheFieldQuitToTheTitleAndContinuedTheGameIsTheOneSaved) {
    SideScript script = SaveAndLoadScript();
    SideRun first;
    const SideRun run = PlayTwice(script, &first);
    ASSERT_FALSE(HasFailure());
    const SavedState& saved = *script.saved;
    EXPECT_EQ(first.scenes, (std::vector<int32_t>{palvo::kSceneTitle, palvo::kSceneField, palvo::kSceneTitle,
                                                  palvo::kSceneField}));
    EXPECT_EQ(kovolib::SceneManager::Instance().GetCurrentScene(), palvo::kSceneField);
    // The save held what the game had: the forest's first area, the two members joined at level 6 among them.
    EXPECT_EQ(saved.map, 3);
    EXPECT_EQ(saved.area, 1);
    ASSERT_GE(saved.records.size(), 5u);
    EXPECT_EQ(saved.records[2].rfind("member VESSA level 6", 0), 0u) << saved.records[2];
    EXPECT_EQ(saved.records[4], "money 1234 jar 0 points 0");
    // The game continued is the one saved.
    const std::vector<std::string> records(run.end.begin(), run.end.begin() + saved.records.size());
    EXPECT_EQ(records, saved.records);
    EXPECT_EQ(run.end[saved.records.size()], "place 3 area 1");
    const palvo::action::PlayerUnit* heroine = dynamic_cast<palvo::action::PlayerUnit*>(
        kovolib::ObjectManager::Instance().FindByKind(palvo::kKindPlayerUnit));
    ASSERT_NE(heroine, nullptr);
    EXPECT_NEAR(heroine->GetPosition().x, saved.x, 1.0f);
    EXPECT_NEAR(heroine->GetPosition().y, saved.y, 1.0f);
    EXPECT_LT(saved.x, -400.0f);  // beside the save point, well left of where she quit
    // The play time restarts from the save's: an hour, two minutes and some seconds; the load came after more
    // than five seconds of play past the save, and the last 10 frames' 0.2 seconds of it were played since.
    ASSERT_EQ(script.notes->size(), 2u);
    double quit = 0.0, loaded = 0.0;
    ASSERT_EQ(std::sscanf((*script.notes)[0].c_str(), "quit %lf", &quit), 1);
    ASSERT_EQ(std::sscanf((*script.notes)[1].c_str(), "loaded %lf", &loaded), 1);
    EXPECT_GE(saved.playTime, 3723.0);
    EXPECT_GT(quit, saved.playTime + 2.0);
    EXPECT_GE(loaded, saved.playTime);
    EXPECT_LT(loaded, saved.playTime + 0.1);
    EXPECT_TRUE(errors_.reports().empty());
}

// The shop of Ostwen: an accessory bought (300), one use item sold back (half of 30); that use item used on the
// hurt heroine from the camp menu; the first two party slots exchanged; the bought accessory worn by the member
// now in the first slot.
TEST_F(SideReplay, AShopVisitAnItemUsedAFormationAndAnEquipmentChangeShowInTheRecords) {
    SideScript script = ShopAndCampMenuScript();
    SideRun first;
    PlayTwice(script, &first);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(script.notes->size(), 1u);
    EXPECT_EQ((*script.notes)[0], "after the shop money 1715");
    palvo::PartyData& party = palvo::PartyData::Instance();
    EXPECT_EQ(palvo::PlayerState::Instance().GetMoney(), 1715);
    palvo::Inventory& items = palvo::Inventory::Instance();
    EXPECT_EQ(items.GetCount(1110), 3);  // 5, one sold, one used
    EXPECT_EQ(items.GetCount(200110), 1);
    EXPECT_EQ(items.GetFreeCount(200110), 0);  // worn
    EXPECT_EQ(party.GetPartySlot(0), palvo::chara::VESSA);
    EXPECT_EQ(party.GetPartySlot(1), palvo::chara::ORLEN);
    EXPECT_EQ(party.GetStatusRecord(palvo::chara::VESSA).accessories[0], 200110);
    EXPECT_GT(party.GetStatusRecord(palvo::chara::ORLEN).hp, 20);
    EXPECT_EQ(kovolib::SceneManager::Instance().GetCurrentScene(), palvo::kSceneField);
    EXPECT_TRUE(errors_.reports().empty());
}

// The heroine alone, at the first level with 1 HP, runs into a field enemy: the battle is lost and the game goes
// back to the title, which starts the new game's state afresh.
TEST_F(SideReplay, AFieldBattleLostEndsTheGameAtTheTitle) {
    SideScript script = FieldGameOverScript();
    SideRun first;
    const SideRun run = PlayTwice(script, &first);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(first.scenes, (std::vector<int32_t>{palvo::kSceneTitle, palvo::kSceneField, palvo::kSceneBattle,
                                                  palvo::kSceneTitle}));
    EXPECT_EQ(kovolib::SceneManager::Instance().GetCurrentScene(), palvo::kSceneTitle);
    // The title's new-game state: the money gone, the party whole again at the first level, no encounter pending.
    EXPECT_EQ(palvo::PlayerState::Instance().GetMoney(), 0);
    EXPECT_EQ(palvo::PlayerState::Instance().GetEncounterType(), 0);
    const palvo::StatusRecord& heroine = palvo::PartyData::Instance().GetStatusRecord(palvo::chara::ORLEN);
    EXPECT_EQ(heroine.hp, heroine.maxHp);
    EXPECT_EQ(heroine.level, 1);
    EXPECT_EQ(palvo::GameFlags::Instance().TestEventFlags(3, 0x1), 0u);
    EXPECT_TRUE(errors_.reports().empty());
}

// The beginners' course from the skating title through its ten stages, each in the fewest moves: every stage
// cleared with the first rank, then back to the skating title and out to the game's title.
TEST_F(SideReplay, TheSkatingCourseIsClearedStageByStageFromItsTitle) {
    SideScript script = SkatingCourseScript();
    SideRun first;
    PlayTwice(script, &first);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(script.notes->size(), 10u);
    for (const std::string& note : *script.notes) std::printf("    %s\n", note.c_str());
    const palvo::skate::SkateState& skate = palvo::skate::SkateState::Instance();
    EXPECT_EQ(skate.clearMasks[0], 0x3FFu);
    EXPECT_EQ(skate.clearMasks[1], 0x3FFu);
    EXPECT_EQ(skate.stageIndex, 0);
    EXPECT_EQ(kovolib::SceneManager::Instance().GetCurrentScene(), palvo::kSceneTitle);
    // Ten stage scenes between the skating title's two visits.
    int32_t stages = 0;
    for (int32_t scene : first.scenes) stages += scene == palvo::kSceneSkate;
    EXPECT_EQ(stages, 1);  // one stretch of stage scenes: each stage reloads the same scene
    EXPECT_TRUE(errors_.reports().empty());
}

}  // namespace
}  // namespace replaytest
