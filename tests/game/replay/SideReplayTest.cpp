// Whole-game replays of the side of the game around the story, each from a save of its own (laid out from plain
// state and kept in the chain folder) and played twice on a freshly started game; the runs must agree frame by
// frame, reach the end state the recording reached, and show in the game's records what the replay is about.
//
// The replays are recorded from their scripted players (SideReplays.h) with
//   LUMIVANE_RECORD_REPLAYS=<name or all> build-test/tests/test_game --gtest_filter='Sides/SideReplay.*'
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/SystemHub.h"
#include "game/action/PlayerUnit.h"
#include "game/data/GameFlags.h"
#include "game/data/Inventory.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/data/SaveData.h"
#include "game/object/GameObjectKeys.h"
#include "tests/game/replay/GameReplayer.h"
#include "tests/game/replay/ReplayGameTest.h"
#include "tests/game/replay/SideReplays.h"

namespace replaytest {
namespace {

using palvo::kSceneBattle;
using palvo::kSceneField;
using palvo::kSceneSkate;
using palvo::kSceneSkateTitle;
using palvo::kSceneTitle;
namespace chara = palvo::chara;

const palvo::action::PlayerUnit* Heroine() {
    return dynamic_cast<palvo::action::PlayerUnit*>(
        kovolib::ObjectManager::Instance().FindByKind(palvo::kKindPlayerUnit));
}

// Saved beside the save point (the forest's save point stands at -500), quit to the title, continued: the game
// is the one in the slot, and the slot holds what the game had when it was saved.
void CheckSaveAndLoad() {
    const palvo::SaveRecord& saved = palvo::SaveData::Instance().GetRecord(0);
    ASSERT_TRUE(saved.valid);
    EXPECT_LT(saved.position.x, -400.0f);            // saved beside the save point, not where the kept save stood
    EXPECT_GT(saved.playTime, 3723.0 + 2.0);          // after some play
    EXPECT_EQ(saved.mapNo, 3);
    EXPECT_EQ(saved.area, 1);
    EXPECT_EQ(saved.money, 1234);
    const palvo::PlayerState& player = palvo::PlayerState::Instance();
    EXPECT_EQ(player.GetMapNo(), saved.mapNo);
    EXPECT_EQ(player.GetArea(), saved.area);
    EXPECT_EQ(player.GetMoney(), saved.money);
    ASSERT_NE(Heroine(), nullptr);
    EXPECT_NEAR(Heroine()->GetPosition().x, saved.position.x, 1.0f);
    EXPECT_NEAR(Heroine()->GetPosition().y, saved.position.y, 1.0f);
    palvo::PartyData& party = palvo::PartyData::Instance();
    for (int32_t slot = 0; slot < palvo::kPartySlotCount; ++slot) {
        EXPECT_EQ(party.GetPartySlot(slot), saved.partySlots[slot]) << "slot " << slot;
        const palvo::CHARA_ID id = party.GetPartySlot(slot);
        if (id == chara::SYSTEM) continue;
        const palvo::StatusRecord& r = party.GetStatusRecord(id);
        EXPECT_EQ(r.level, saved.statuses[id].level);
        EXPECT_EQ(r.hp, saved.statuses[id].hp);
        EXPECT_EQ(r.experience, saved.statuses[id].experience);
    }
    EXPECT_EQ(party.GetStatusRecord(chara::VESSA).level, 6);
    const palvo::GameFlags::Record& flags = palvo::GameFlags::Instance().record();
    EXPECT_TRUE(std::equal(std::begin(flags.eventWords), std::end(flags.eventWords), std::begin(saved.eventWords)));
    const palvo::Inventory& items = palvo::Inventory::Instance();
    ASSERT_EQ(static_cast<size_t>(items.GetOwnedListSize()), saved.items.size());
    for (const palvo::SavedItem& item : saved.items) EXPECT_EQ(items.GetCount(item.id), item.owned) << item.id;
    // The play time went on from the save's: the 4 seconds and more played between the save and the quit are
    // not in it, only the second or so since the load.
    const double now = palvo::SystemHub::Instance().GetPlayTime();
    EXPECT_GT(now, saved.playTime);
    EXPECT_LT(now, saved.playTime + 3.0);
}

// Ostwen's shop: the accessory bought for 300, one use item sold back for 15 (half of 30); the use item used on
// the hurt heroine; the first two slots exchanged; the accessory worn by the member now in the first slot.
void CheckShopAndCampMenu() {
    EXPECT_EQ(palvo::PlayerState::Instance().GetMoney(), 2000 - 300 + 15);
    const palvo::Inventory& items = palvo::Inventory::Instance();
    EXPECT_EQ(items.GetCount(1110), 3);  // 5, one sold, one used
    EXPECT_EQ(items.GetCount(200110), 1);
    EXPECT_EQ(items.GetFreeCount(200110), 0);  // worn
    palvo::PartyData& party = palvo::PartyData::Instance();
    EXPECT_EQ(party.GetPartySlot(0), chara::VESSA);
    EXPECT_EQ(party.GetPartySlot(1), chara::ORLEN);
    EXPECT_EQ(party.GetStatusRecord(chara::VESSA).accessories[0], 200110);
    EXPECT_GT(party.GetStatusRecord(chara::ORLEN).hp, 20);
}

// The battle lost: the title's new-game state, the money gone, the party whole again at the first level, no
// encounter pending, the flags of the save forgotten.
void CheckGameOver() {
    EXPECT_EQ(palvo::PlayerState::Instance().GetMoney(), 0);
    EXPECT_EQ(palvo::PlayerState::Instance().GetEncounterType(), 0);
    const palvo::StatusRecord& heroine = palvo::PartyData::Instance().GetStatusRecord(chara::ORLEN);
    EXPECT_EQ(heroine.hp, heroine.maxHp);
    EXPECT_EQ(heroine.level, 1);
    EXPECT_EQ(palvo::GameFlags::Instance().TestEventFlags(4, 0x1), 0u);
}

// Every stage of the beginners' course cleared with the first rank: both clear masks of the course in event
// words 9 and 10; the lake's skating flag set; back on the lake's second area.
void CheckSkating() {
    const palvo::GameFlags::Record& flags = palvo::GameFlags::Instance().record();
    EXPECT_EQ(flags.eventWords[9], 0x3FFu);
    EXPECT_EQ(flags.eventWords[10], 0x3FFu);
    EXPECT_NE(flags.eventWords[4] & 0x10u, 0u);
    EXPECT_EQ(palvo::PlayerState::Instance().GetMapNo(), 4);
    EXPECT_EQ(palvo::PlayerState::Instance().GetArea(), 2);
}

struct SideCase {
    const char* name;             // <name>.replay beside this file
    std::vector<int32_t> scenes;  // the scenes the replay passes through, in order
    void (*check)();
};
void PrintTo(const SideCase& c, std::ostream* out) { *out << c.name; }

const SideCase kSides[] = {
    {"side_save_load", {kSceneTitle, kSceneField, kSceneTitle, kSceneField}, CheckSaveAndLoad},
    {"side_shop_menu", {kSceneTitle, kSceneField}, CheckShopAndCampMenu},
    {"side_game_over", {kSceneTitle, kSceneField, kSceneBattle, kSceneTitle}, CheckGameOver},
    {"side_skating", {kSceneTitle, kSceneField, kSceneSkateTitle, kSceneSkate, kSceneSkateTitle, kSceneField},
     CheckSkating},
};

class SideReplay : public ReplayGameTest, public ::testing::WithParamInterface<SideCase> {
protected:
    GameReplayer Replayer() { return GameReplayer(*game_, input_, clock_); }
};

TEST_P(SideReplay, PlaysTwiceAlikeToItsEnd) {
    const SideCase& c = GetParam();
    Replay replay;
    std::string error;
    ASSERT_TRUE(ParseReplay(testsupport::ReadText(ReplayPath(c.name)), &replay, &error)) << error;
    ASSERT_EQ(replay.start, Replay::Start::kSave);
    const SideScript script = MakeSideScript(c.name);
    ASSERT_NE(script.player, nullptr);
    // The save it starts from, laid out on the title.
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(WriteSideSave(replay.startSave, script.save));
    ASSERT_NO_FATAL_FAILURE(Restart());

    if (RecordingAsked(c.name)) {
        const GameRun recorded = Replayer().Record(replay, *script.player);
        ASSERT_TRUE(recorded.done) << c.name << ": the player did not finish within " << replay.limit
                                   << " frames: " << recorded.fault;
        replay.inputs = recorded.inputs;
        replay.end = recorded.end;
        replay.length = recorded.frames;
        std::ofstream(ReplayPath(c.name), std::ios::binary) << WriteReplay(replay);
        ASSERT_NO_FATAL_FAILURE(Restart());
    }
    ASSERT_GT(replay.length, 0) << c.name << " has never been recorded";

    const GameRun first = Replayer().Play(replay);
    ASSERT_TRUE(first.done) << first.fault;
    ASSERT_NO_FATAL_FAILURE(Restart());
    const GameRun second = Replayer().Play(replay);
    ASSERT_TRUE(second.done) << second.fault;
    ASSERT_EQ(first.frameHashes.size(), second.frameHashes.size());
    for (size_t f = 0; f < first.frameHashes.size(); ++f)
        ASSERT_EQ(first.frameHashes[f], second.frameHashes[f]) << "the runs part at frame " << f;
    EXPECT_EQ(first.end, replay.end);
    EXPECT_EQ(second.end, replay.end);
    EXPECT_EQ(second.scenes, c.scenes);
    // Drawn at every scene change and every tenth frame, not every frame.
    EXPECT_LT(second.drawnFrames.size(), second.frameHashes.size() / 5 + second.scenes.size() * 2);
    c.check();
    EXPECT_TRUE(errors_.reports().empty());
}

INSTANTIATE_TEST_SUITE_P(Sides, SideReplay, ::testing::ValuesIn(kSides),
                         [](const ::testing::TestParamInfo<SideCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace replaytest
