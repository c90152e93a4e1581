// The whole story of the generated game from recorded input, as a chain of replays: the first starts a new game
// at the title, each after it continues from the save the one before it made through the world map's camp menu
// (kept in the chain folder, GameReplayer::ChainFolder), and the last plays the final battle and the ending
// back to the title. Each replay is played twice on a freshly started game; the runs must agree frame by frame
// and reach the end state the recording reached.
//
// The replays are recorded from the route-following pilot (StoryPilot.h) with
//   LUMIVANE_RECORD_REPLAYS=<name or all> build-test/tests/test_game --gtest_filter='Story/StoryReplay.*'
// in the chain's order (each recording starts from the save the one before kept; LUMIVANE_REPLAY_CHAIN names the
// chain folder outside ctest). LUMIVANE_PILOT_TRACE=<frames> prints where the pilot is every that many frames;
// LUMIVANE_REPLAY_DUMP=<frame> prints what the hash of that frame covers, to find where two runs part.
#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/base/SystemLog.h"
#include "engine/scene/SceneManager.h"
#include "game/SystemHub.h"
#include "game/data/GameFlags.h"
#include "game/object/GameObjectKeys.h"
#include "tests/game/replay/GameReplayer.h"
#include "tests/game/replay/ReplayGameTest.h"
#include "tests/game/replay/StoryPilot.h"

namespace replaytest {
namespace {

// Script functions the story calls from its shared helpers: picking a text, opening a place, and coming back
// from a scripted battle (won: its bit moved on, the boss's bit set).
const char* const kHelperBindings[] = {"SetEventText", "SetMapReleaseFlag", "CheckBattleStatus",
                                       "ResetEventClearFlag", "SetBossClearFlag"};
constexpr uint32_t kPicksAndOpens = 0x3, kWinsABattle = 0xF, kWinsABoss = 0x1F;

struct StoryLink {
    const char* name;  // <name>.replay beside this file
    int32_t scene;     // where the replay ends
    int32_t place;     // the place whose story the link finishes (its event word's bits set), -1 for none
    uint32_t bits;
    int32_t next;      // the place the world map opens next, -1 for none
    uint32_t reached;  // bit i: the replay calls kHelperBindings[i]
};

// From now on every call of those functions is noted in the script state; the calls go on as before.
void NoteHelperCalls() {
    lua_State* L = palvo::SystemHub::Instance().GetLuaState();
    ASSERT_NE(L, nullptr);
    std::string names;
    for (const char* name : kHelperBindings) names += std::string("\"") + name + "\", ";
    const std::string chunk = "ReplayNoted = {} for _, name in ipairs({" + names +
                              "}) do local bound = _G[name] "
                              "_G[name] = function(...) ReplayNoted[name] = true return bound(...) end end";
    ASSERT_EQ(luaL_dostring(L, chunk.c_str()), 0) << lua_tostring(L, -1);
}

// The bits of kHelperBindings called since NoteHelperCalls.
uint32_t NotedHelperCalls() {
    lua_State* L = palvo::SystemHub::Instance().GetLuaState();
    uint32_t noted = 0;
    for (size_t i = 0; i < std::size(kHelperBindings); ++i) {
        const std::string chunk = std::string("return ReplayNoted[\"") + kHelperBindings[i] + "\"] == true";
        if (luaL_dostring(L, chunk.c_str()) == 0 && lua_toboolean(L, -1)) noted |= 1u << i;
        lua_settop(L, 0);
    }
    return noted;
}

// The link by its name in test listings (ctest's test names hold it, and the chain's order is set by them).
void PrintTo(const StoryLink& link, std::ostream* out) { *out << link.name; }

const StoryLink kLinks[] = {
    // Nivva's errand (bit 1) opens Tesmar; Quilla's the forest; each boss won (bit 3) the place after; the farmer's
    // trade (bit 1) the castle.
    // The four bosses' places reach every helper; the castle's last battle sets no boss bit.
    {"story_1_village", palvo::kSceneMap, 1, 0x2, 2, kPicksAndOpens},
    {"story_2_tesmar", palvo::kSceneMap, 2, 0x2, 3, kPicksAndOpens},
    {"story_3_forest", palvo::kSceneMap, 3, 0x8, 4, kWinsABoss},
    {"story_4_mistlake", palvo::kSceneMap, 4, 0x8, 5, kWinsABoss},
    {"story_5_bamboo", palvo::kSceneMap, 5, 0x8, 6, kWinsABoss},
    {"story_6_dravel", palvo::kSceneMap, 6, 0x8, 7, kWinsABoss},
    {"story_7_sunfarm", palvo::kSceneMap, 7, 0x2, 8, kPicksAndOpens},
    {"story_8_quendal", palvo::kSceneTitle, -1, 0, -1, kWinsABattle},
};

class StoryReplay : public ReplayGameTest, public ::testing::WithParamInterface<StoryLink> {
protected:
    GameReplayer Replayer() { return GameReplayer(*game_, input_, clock_); }
};

TEST_P(StoryReplay, PlaysTwiceAlikeToItsRecordedEnd) {
    const StoryLink& link = GetParam();
    Replay replay;
    std::string error;
    ASSERT_TRUE(ParseReplay(testsupport::ReadText(ReplayPath(link.name)), &replay, &error)) << error;
    ASSERT_NE(replay.start, Replay::Start::kBattle) << link.name << " is not a replay of the game";
    // A save kept by an earlier run must not stand in for one this run fails to make.
    if (!replay.keep.empty()) std::filesystem::remove(std::filesystem::path(GameReplayer::ChainFolder()) / replay.keep);

    if (RecordingAsked(link.name)) {
        StoryPilot pilot(ReadRoute(testsupport::ReadText(gametest::DataTreeFolder() + "/story_route.txt")),
                         replay.routeFirst, replay.routeLast, replay.start == Replay::Start::kSave,
                         !replay.keep.empty());
        const GameRun recorded = Replayer().Record(replay, pilot);
        ASSERT_TRUE(recorded.done) << "the pilot did not finish within " << replay.limit
                                   << " frames: " << recorded.fault << "; " << pilot.Where();
        replay.inputs = recorded.inputs;
        replay.end = recorded.end;
        replay.length = recorded.frames;
        std::ofstream(ReplayPath(link.name), std::ios::binary) << WriteReplay(replay);
        ASSERT_NO_FATAL_FAILURE(Restart());
    }
    ASSERT_GT(replay.length, 0) << link.name << " has never been recorded";

    const GameRun first = Replayer().Play(replay);
    ASSERT_TRUE(first.done) << first.fault << " after " << first.frames << " of " << replay.length << " frames" << (first.running ? "" : ", the game ended");
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(NoteHelperCalls());
    const GameRun second = Replayer().Play(replay);
    for (size_t f = 0; f < std::min(first.frameHashes.size(), second.frameHashes.size()); ++f)
        ASSERT_EQ(first.frameHashes[f], second.frameHashes[f]) << "the runs part at frame " << f;
    ASSERT_TRUE(second.done) << second.fault << " after " << second.frames << " of " << replay.length << " frames"
                             << (second.running ? "" : ", the game ended");
    EXPECT_EQ(first.end, replay.end);
    EXPECT_EQ(second.end, replay.end);
    EXPECT_EQ(kovolib::SceneManager::Instance().GetCurrentScene(), link.scene);
    EXPECT_EQ(NotedHelperCalls(), link.reached);
    // Drawn at every scene change and every tenth frame, not every frame.
    EXPECT_LT(second.drawnFrames.size(), second.frameHashes.size() / 5 + second.scenes.size() * 2);
    if (link.place >= 0) {
        EXPECT_EQ(palvo::GameFlags::Instance().TestEventFlags(link.place, link.bits), link.bits);
        EXPECT_TRUE(palvo::GameFlags::Instance().IsMapReleased(link.next));
    }
    if (!replay.keep.empty()) {
        ASSERT_TRUE(GameReplayer::KeepSave(replay.keep)) << "no save was made";
    }
    if (link.scene == palvo::kSceneTitle) {
        // The ending ran, after the last battle was won: the four bosses' bits (Vess and Mir 1, Kalda 2, Drusa 8,
        // Brolla 128) and every place open.
        const auto ending = std::find(second.scenes.begin(), second.scenes.end(), palvo::kSceneEnding);
        ASSERT_NE(ending, second.scenes.end());
        const std::vector<std::string>& state = second.sceneStates[static_cast<size_t>(ending - second.scenes.begin())];
        const auto flags = std::find_if(state.begin(), state.end(),
                                        [](const std::string& line) { return line.rfind("flags ", 0) == 0; });
        ASSERT_NE(flags, state.end());
        EXPECT_EQ(flags->rfind("flags 8b 1ff ", 0), 0u) << *flags;
    }
    EXPECT_TRUE(errors_.reports().empty());
    // Every FADE of the story's events is drawn: none is skipped for want of room among the scene's fades (the
    // boss scenes start on arriving in an area, while the arrival's fade still runs).
    EXPECT_EQ(kovolib::SystemLog::Instance().Text().find("no fade object"), std::string::npos);
}

// The links together are the whole route, in order, each from the save the one before it keeps: the first from
// the title, the last to the ending with nothing kept; and ctest runs them in that order.
TEST(StoryChain, TheLinksCoverTheRouteFromTheTitleToTheEndingInOrder) {
    const std::vector<RouteStep> route =
        ReadRoute(testsupport::ReadText(gametest::DataTreeFolder() + "/story_route.txt"));
    ASSERT_FALSE(route.empty());
    const std::string order = testsupport::ReadText(testsupport::SourceDir() + "/tests/game/replay/StoryChain.cmake");
    int32_t next = 0;
    std::string kept;
    size_t listed = 0;
    for (const StoryLink& link : kLinks) {
        Replay replay;
        std::string error;
        ASSERT_TRUE(ParseReplay(testsupport::ReadText(ReplayPath(link.name)), &replay, &error)) << error;
        EXPECT_EQ(replay.start, kept.empty() ? Replay::Start::kTitle : Replay::Start::kSave) << link.name;
        EXPECT_EQ(replay.startSave, kept) << link.name;
        EXPECT_EQ(replay.routeFirst, next) << link.name;
        EXPECT_EQ(replay.keep.empty(), link.scene == palvo::kSceneTitle) << link.name;
        next = replay.routeLast + 1;
        kept = replay.keep;
        const size_t at = order.find(link.name, listed);
        EXPECT_NE(at, std::string::npos) << link.name << " is not in the chain's order after the link before it";
        listed = at == std::string::npos ? listed : at;
    }
    EXPECT_EQ(next, static_cast<int32_t>(route.size()));
    EXPECT_EQ(kLinks[std::size(kLinks) - 1].scene, palvo::kSceneTitle);
}

INSTANTIATE_TEST_SUITE_P(Story, StoryReplay, ::testing::ValuesIn(kLinks),
                         [](const ::testing::TestParamInfo<StoryLink>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace replaytest
