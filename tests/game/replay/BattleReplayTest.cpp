// Whole battles of the generated game from recorded input: each replay beside this file is played twice, each
// time on a freshly started game, from the field's side of the encounter to the change of scene; the two runs
// must agree frame by frame and reach the end state the recording reached.
//
// A new replay: write its header (see Replay.h), add its line to kReplays, and record it from its policy with
//   LUMIVANE_RECORD_REPLAYS=<name or all> build-test/tests/test_game --gtest_filter='Replays/BattleReplay.*'
// which writes the inputs and the end state into the file in the source tree. Record again whenever the battle's
// timing changes on purpose.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/scene/SceneManager.h"
#include "game/object/GameObjectKeys.h"
#include "platform/FileIO.h"
#include "tests/game/replay/BattleReplayer.h"
#include "tests/game/replay/ReplayGameTest.h"
#include "tests/support/TestSupport.h"

namespace replaytest {
namespace {

// What a replay must show besides its recorded end state.
struct ReplayCase {
    const char* name;      // <name>.replay beside this file
    int32_t scene;         // left for this scene
    bool rewarded;         // a victory that raised a level and brought a drop home
    int32_t dodges = 0;    // at least this many enemy cards dodged
    int32_t spells = 0;    // at least this many party cards cast (a member alone never fills the spell gauge in a
                           // turn: the party's cards need the party)
    int32_t items = 0;     // at least this many items used from the battle menu
    int32_t casters = 0;   // at least this many different members among the casters
    // What the later replays are kept for (each at least):
    int32_t attacksBetweenCards = 0;  // the enemy's ordinary attacks between its first card dodged and its last
    int32_t thirdSteps = 0;           // members' attacks that entered their third step
    int32_t lasers = 0;               // Briss's lasers fired
    int32_t tigers = 0;               // Pimba's tigers that caught an enemy
    int32_t bitBursts = 0;            // bursts of Skarvel's bits
    float stageFogFar = 0.0f;         // not 0: a stage stood under the battle and read an environment with this
                                      // fog's end; its background went fully dark behind a card, with its front
                                      // layer hidden then and shown otherwise
};

const ReplayCase kReplays[] = {
    {"orlen_fuzzball_victory", palvo::kSceneField, true},
    {"orlen_fuzzball_escape", palvo::kSceneField, false},
    {"orlen_crow_game_over", palvo::kSceneTitle, false},
    {"orlen_fairy_ambush", palvo::kSceneField, false},
    {"orlen_fairy_surprise", palvo::kSceneField, false},
    {"orlen_kelva", palvo::kSceneField, false},
    {"orlen_brolla", palvo::kSceneField, false, 2},
    {"orlen_ondra", palvo::kSceneField, false},
    {"orlen_lappi", palvo::kSceneField, false},
    {"orlen_tubba", palvo::kSceneField, false},
    {"orlen_vessa_briss", palvo::kSceneField, false},
    {"orlen_nocta", palvo::kSceneField, false},
    {"orlen_zira", palvo::kSceneField, false},
    {"orlen_harra", palvo::kSceneField, false},
    {"orlen_kalda", palvo::kSceneField, false, 2},
    {"orlen_drusa", palvo::kSceneField, false, 1},
    {"orlen_skarvel", palvo::kSceneField, false, 2},
    // Quilla's and Nivva's third weapons give three attacks a turn: each reaches the third step.
    {.name = "orlen_party_drusa", .scene = palvo::kSceneField, .rewarded = false, .dodges = 1, .spells = 2,
     .items = 1, .casters = 2, .thirdSteps = 1},
    {.name = "orlen_fenna_party_drusa", .scene = palvo::kSceneField, .rewarded = false, .dodges = 1, .spells = 2,
     .items = 1, .casters = 2, .thirdSteps = 1},
    {.name = "orlen_vessa_charge", .scene = palvo::kSceneField, .rewarded = false, .thirdSteps = 1},
    {.name = "orlen_pimba_kelva", .scene = palvo::kSceneField, .rewarded = false, .tigers = 1},
    {.name = "orlen_kalda_between_cards", .scene = palvo::kSceneField, .rewarded = false, .dodges = 2,
     .attacksBetweenCards = 1},
    {.name = "orlen_skarvel_bits", .scene = palvo::kSceneField, .rewarded = false, .dodges = 2,
     .attacksBetweenCards = 1, .bitBursts = 1},
    {.name = "orlen_vessa_briss_laser", .scene = palvo::kSceneField, .rewarded = false, .lasers = 1},
    {.name = "orlen_drusa_forest", .scene = palvo::kSceneField, .rewarded = false, .dodges = 1,
     .stageFogFar = 2600.0f},
    // The forest's boss fight dodged with a person's reactions: the heroine dodges both cards and the party wins.
    {.name = "late_party_brolla", .scene = palvo::kSceneField, .rewarded = false, .dodges = 2},
};

class BattleReplay : public ReplayGameTest, public ::testing::WithParamInterface<ReplayCase> {};
class BattleReplayDrawing : public ReplayGameTest {};

TEST_P(BattleReplay, PlaysTwiceAlikeToItsRecordedEnd) {
    const ReplayCase& c = GetParam();
    Replay replay;
    std::string error;
    ASSERT_TRUE(ParseReplay(testsupport::ReadText(ReplayPath(c.name)), &replay, &error)) << error;

    if (RecordingAsked(c.name)) {
        std::unique_ptr<ReplayPolicy> policy = MakePolicy(replay.policy);
        ASSERT_NE(policy, nullptr) << "no policy " << replay.policy;
        const ReplayRun recorded = Replayer().Record(replay, *policy);
        ASSERT_TRUE(recorded.left) << "the policy did not end the battle within " << replay.limit << " frames";
        replay.inputs = recorded.inputs;
        replay.end = recorded.end;
        std::ofstream(ReplayPath(c.name), std::ios::binary) << WriteReplay(replay);
        ASSERT_NO_FATAL_FAILURE(Restart());
    }
    ASSERT_FALSE(replay.end.empty()) << c.name << " has never been recorded";

    const ReplayRun first = Replayer().Play(replay);
    ASSERT_NO_FATAL_FAILURE(Restart());
    const ReplayRun second = Replayer().Play(replay);

    ASSERT_TRUE(first.left) << "the battle did not end within " << replay.limit << " frames";
    ASSERT_EQ(first.frameHashes.size(), second.frameHashes.size());
    for (size_t f = 0; f < first.frameHashes.size(); ++f)
        ASSERT_EQ(first.frameHashes[f], second.frameHashes[f]) << "the runs part at frame " << f;
    EXPECT_EQ(first.end, replay.end);
    EXPECT_EQ(second.end, replay.end);

    EXPECT_EQ(kovolib::SceneManager::Instance().GetCurrentScene(), c.scene);
    // A victory pays; an escape pays nothing (a defeat leaves for the title, which forgets the game). The
    // victories marked rewarded also raise a level and bring a drop home.
    if (c.scene == palvo::kSceneField && replay.policy != "escape") {
        EXPECT_GT(second.finish.money, second.start.money);
    } else if (c.scene == palvo::kSceneField) {
        EXPECT_EQ(second.finish.levels, second.start.levels);
        EXPECT_EQ(second.finish.money, second.start.money);
    }
    if (c.rewarded) {
        EXPECT_GT(second.finish.levels, second.start.levels);
        EXPECT_GT(second.finish.items, second.start.items);
    }
    EXPECT_GE(second.dodges, c.dodges);
    EXPECT_GE(second.spells, c.spells);
    EXPECT_GE(second.itemsUsed, c.items);
    EXPECT_GE(second.casters.size(), static_cast<size_t>(c.casters));
    EXPECT_GE(second.attacksBetweenCards, c.attacksBetweenCards);
    EXPECT_GE(second.thirdSteps, c.thirdSteps);
    EXPECT_GE(second.lasers, c.lasers);
    EXPECT_GE(second.tigerHolds, c.tigers);
    EXPECT_GE(second.bitBursts, c.bitBursts);
    if (c.stageFogFar > 0.0f) {
        EXPECT_TRUE(second.stage);
        EXPECT_FLOAT_EQ(second.stageFogFar, c.stageFogFar);
        EXPECT_GT(second.darkFrames, 0);
        EXPECT_GT(second.frontHiddenFrames, 0);
        EXPECT_GT(second.frontFrames, 0);
    }
    EXPECT_TRUE(errors_.reports().empty()) << errors_.reports().front().text;
}

// The frames a replay leaves undrawn still run the objects' draw code (which places hit centres, fades figures and
// moves trails) with the output discarded: the battle goes exactly as when every frame is drawn. Played from the
// start through Brolla's first spell card and the dodge of it into the next party turn.
TEST_F(BattleReplayDrawing, FramesLeftUndrawnTakeTheBattleTheWayDrawingEveryFrameDoes) {
    Replay replay = Load("orlen_brolla");
    ASSERT_EQ(replay.drawInterval, 10);
    constexpr int32_t kStretch = 2040;
    const ReplayRun sparse = Replayer().Play(replay, kStretch);
    ASSERT_NO_FATAL_FAILURE(Restart());
    replay.drawInterval = 1;
    const ReplayRun every = Replayer().Play(replay, kStretch);

    ASSERT_EQ(every.frameHashes.size(), static_cast<size_t>(kStretch));
    ASSERT_EQ(sparse.frameHashes.size(), every.frameHashes.size());
    for (size_t f = 0; f < every.frameHashes.size(); ++f)
        ASSERT_EQ(sparse.frameHashes[f], every.frameHashes[f]) << "the runs part at frame " << f;
    EXPECT_EQ(sparse.end, every.end);
    EXPECT_GE(sparse.dodges, 1);
    EXPECT_EQ(every.drawnFrames.size(), every.frameHashes.size());
    // Every tenth frame is drawn, and each frame that changed the battle's state besides.
    std::vector<int32_t> tenths, others;
    for (int32_t f : sparse.drawnFrames) (f % 10 == 0 ? tenths : others).push_back(f);
    EXPECT_EQ(tenths.size(), static_cast<size_t>((kStretch + 9) / 10));
    EXPECT_FALSE(others.empty());
    EXPECT_LT(sparse.drawnFrames.size(), every.drawnFrames.size() / 5);
    EXPECT_TRUE(errors_.reports().empty());
}

INSTANTIATE_TEST_SUITE_P(Replays, BattleReplay, ::testing::ValuesIn(kReplays),
                         [](const ::testing::TestParamInfo<ReplayCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace replaytest
