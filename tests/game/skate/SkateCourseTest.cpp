// The skating mini-game on the started game: a course from its title to the end of stage 10 with ranks and
// prizes, the replay after rank 2, cancel and escape, a stage that cannot be read, and the return from the
// mini-game to the title screen or to the game stored in save record 99.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/ArchiveManager.h"
#include "game/data/GameFlags.h"
#include "game/data/Inventory.h"
#include "game/data/PlayerState.h"
#include "game/data/SaveData.h"
#include "game/data/SkateRules.h"
#include "game/skate/SkateCamera.h"
#include "game/skate/SkateObject.h"
#include "game/skate/SkatePlayer.h"
#include "game/skate/SkateState.h"
#include "game/skate/SkateTitleObject.h"
#include "platform/Cp932.h"
#include "tests/game/SideModeTestSupport.h"
#include "tools/content/CharacterTable.h"
#include "tools/content/SkateSolver.h"
#include "tools/content/SkateStages.h"

namespace {

using namespace palvo;
using palvo::skate::SkateObject;
using palvo::skate::SkateState;
using palvo::skate::TitleObject;
namespace key = platform::key;

constexpr uint8_t kDirectionKeys[5] = {0, key::Up, key::Down, key::Right, key::Left};

class SkateCourse : public sidetest::SideModeTest {
protected:
    void SetUp() override {
        SideModeTest::SetUp();
        GameFlags::Instance().Reset();
        SkateState::Instance().StartCourse(9, 0, 0);
    }
    void TearDown() override {
        SkateState::Instance().StartCourse(0, 0, 0);
        GameFlags::Instance().Reset();
        SaveData::Instance().Reset();
        SideModeTest::TearDown();
        PlayerState::Instance().Reset();
    }

    SkateObject* Stage() { return scenes().GetCurrentScene() == kSceneSkate ? SceneRoot<SkateObject>() : nullptr; }
    TitleObject* Title() { return scenes().GetCurrentScene() == kSceneSkateTitle ? SceneRoot<TitleObject>() : nullptr; }

    // From the skating title's menu, start the course and wait for the first stage's play.
    void StartCourseFromTitle() {
        ASSERT_TRUE(RunUntil([&] { return Title() && Title()->InMenu(); }));
        Press(key::D);
        ASSERT_TRUE(RunUntil([&] { return Stage() && Stage()->IsPlaying(); }, 400));
    }

    // Plays the moves, each to its end.
    void Play(const std::vector<int32_t>& moves) {
        for (int32_t direction : moves) {
            Press(kDirectionKeys[direction]);
            ASSERT_TRUE(RunUntil([&] { return !Stage()->GetSkater()->IsMoving(); }, 400));
        }
    }
    // The fewest moves of the current stage, as the stage the data tool wrote.
    std::vector<int32_t> Solution() {
        const SkateState& state = SkateState::Instance();
        const int n = (state.course == 9 ? 0 : 10) + state.stageIndex;
        std::vector<int32_t> path;
        datatool::SolveSkateBoard(SkateBoard(datatool::SkateStages()[static_cast<size_t>(n)]), 64, 400000, &path);
        return path;
    }
    // The result shown: decide after the wait, then the fade until the next scene starts.
    void LeaveResult() {
        ASSERT_TRUE(RunUntil([&] { return Stage()->IsShowingResult(); }, 200));
        for (int i = 0; i < 16; ++i) Step();
        Press(key::D);
        SkateObject* stage = Stage();
        ASSERT_TRUE(RunUntil([&] { return Stage() != stage || !Stage() || Stage()->IsPlaying(); }, 400));
    }
};

TEST_F(SkateCourse, ACourseIsPlayedFromItsTitleToTheEndOfStageTenWithRanksAndPrizes) {
    const int32_t herbsBefore = Inventory::Instance().GetCount(1110);
    SwitchTo(kSceneSkateTitle);
    StartCourseFromTitle();
    ASSERT_EQ(SkateState::Instance().stageCount, 10);
    for (int32_t stage = 0; stage < 10; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage + 1));
        ASSERT_TRUE(RunUntil([&] { return Stage() && Stage()->IsPlaying(); }, 400));
        EXPECT_EQ(SkateState::Instance().stageIndex, stage);
        const std::vector<int32_t> moves = Solution();
        Play(moves);
        ASSERT_TRUE(RunUntil([&] { return Stage()->IsShowingResult(); }, 100));
        EXPECT_EQ(Stage()->GetRank(), 0);
        EXPECT_EQ(SkateState::Instance().steps, static_cast<int32_t>(moves.size()));
        if (stage == 0) {
            // Stage 1's prize, the herb, with its notice.
            EXPECT_EQ(Inventory::Instance().GetCount(1110), herbsBefore + 1);
            EXPECT_EQ(SystemHub::Instance().GetNoticeText(), platform::Cp932("薬草を入手"));
        }
        LeaveResult();
    }
    // After the tenth stage: the skating title, stage index 0, every stage cleared with rank 0.
    ASSERT_TRUE(RunUntil([&] { return Title() != nullptr; }, 200));
    EXPECT_EQ(SkateState::Instance().stageIndex, 0);
    EXPECT_EQ(SkateState::Instance().clearMasks[0], 0x3FFu);
    EXPECT_EQ(SkateState::Instance().clearMasks[1], 0x3FFu);
    // Back from a stage, the scene to return to is still the game's title screen.
    EXPECT_EQ(skate::SkateReturnScene(), kSceneTitle);
}

TEST_F(SkateCourse, ThePrizeComesOnlyWithANewRankZeroClearAndAFullBagLosesIt) {
    SwitchTo(kSceneSkateTitle);
    // Stage 1 already cleared with rank 0: no prize, no notice.
    SkateState::Instance().StartCourse(9, 0x1, 0x1);
    StartCourseFromTitle();
    const int32_t herbs = Inventory::Instance().GetCount(1110);
    Play(Solution());
    ASSERT_TRUE(RunUntil([&] { return Stage()->IsShowingResult(); }, 100));
    EXPECT_EQ(Inventory::Instance().GetCount(1110), herbs);
    EXPECT_EQ(Stage()->GetPrize(), 1110);
    EXPECT_EQ(SystemHub::Instance().GetNoticeText(), "");

    // A fresh clear with the bag full of herbs: the second notice, and the herbs stay at 99.
    Inventory::Instance().Add(1110, 99, 99);
    ASSERT_EQ(Inventory::Instance().GetCount(1110), 99);
    SkateState::Instance().clearMasks[0] = 0;
    SkateState::Instance().clearMasks[1] = 0;
    scenes().SetNextScene(kSceneSkate);
    ASSERT_TRUE(RunUntil([&] { return Stage() && Stage()->IsPlaying(); }, 400));
    Play(Solution());
    ASSERT_TRUE(RunUntil([&] { return Stage()->IsShowingResult(); }, 100));
    EXPECT_EQ(Inventory::Instance().GetCount(1110), 99);
    EXPECT_EQ(SystemHub::Instance().GetNoticeText(), platform::Cp932("薬草はこれ以上持ちきれない"));
}

TEST_F(SkateCourse, RankTwoReplaysTheStageAndRankOneMarksOnlyMaskOne) {
    SwitchTo(kSceneSkateTitle);
    StartCourseFromTitle();
    const std::vector<int32_t> moves = Solution();
    // One step over the rank-B limit.
    SkateState::Instance().rankALimit = 0;
    SkateState::Instance().rankBLimit = static_cast<int32_t>(moves.size()) - 1;
    Play(moves);
    ASSERT_TRUE(RunUntil([&] { return Stage()->IsShowingResult(); }, 100));
    EXPECT_EQ(Stage()->GetRank(), 2);
    EXPECT_EQ(Stage()->GetPrize(), 1110);  // nothing was due, nothing changed
    EXPECT_EQ(SkateState::Instance().clearMasks[1], 0u);
    LeaveResult();
    ASSERT_TRUE(RunUntil([&] { return Stage() && Stage()->IsPlaying(); }, 400));
    EXPECT_EQ(SkateState::Instance().stageIndex, 0);  // the same stage again
    EXPECT_EQ(SkateState::Instance().steps, 0);

    // Equal to the rank-B limit: rank 1, mask 1 only, no prize.
    SkateState::Instance().rankALimit = 0;
    SkateState::Instance().rankBLimit = static_cast<int32_t>(moves.size());
    const int32_t herbs = Inventory::Instance().GetCount(1110);
    Play(moves);
    ASSERT_TRUE(RunUntil([&] { return Stage()->IsShowingResult(); }, 100));
    EXPECT_EQ(Stage()->GetRank(), 1);
    EXPECT_EQ(Stage()->GetPrize(), -1);
    EXPECT_EQ(SkateState::Instance().clearMasks[0], 0u);
    EXPECT_EQ(SkateState::Instance().clearMasks[1], 1u);
    EXPECT_EQ(Inventory::Instance().GetCount(1110), herbs);
    LeaveResult();
    ASSERT_TRUE(RunUntil([&] { return Stage() && Stage()->IsPlaying(); }, 400));
    EXPECT_EQ(SkateState::Instance().stageIndex, 1);
}

TEST_F(SkateCourse, CancelRestartsTheStageAndEscapeGoesBackToTheTitle) {
    SwitchTo(kSceneSkateTitle);
    StartCourseFromTitle();
    const std::vector<int32_t> moves = Solution();
    Play({moves.front()});
    ASSERT_EQ(SkateState::Instance().steps, 1);
    Press(key::X);
    ASSERT_TRUE(RunUntil([&] { return Stage() && Stage()->IsPlaying(); }, 400));
    EXPECT_EQ(SkateState::Instance().steps, 0);
    EXPECT_EQ(SkateState::Instance().stageIndex, 0);
    Press(key::Escape);
    ASSERT_TRUE(RunUntil([&] { return Title() && Title()->InMenu(); }, 400));
}

TEST_F(SkateCourse, AStageThatCannotBeReadIsLoggedAndLeadsBackToTheSkatingTitle) {
    SwitchTo(kSceneSkateTitle);
    SkateState::Instance().stageIndex = 10;  // no such stage in the course
    SwitchTo(kSceneSkate);
    EXPECT_EQ(scenes().GetNextScene(), kSceneSkateTitle);
    ASSERT_TRUE(RunUntil([&] { return Title() != nullptr; }, 10));
    EXPECT_NE(kovolib::SystemLog::Instance().Text().find("SkateObject::Init"), std::string::npos);

    // A stage file that does not read builds nothing.
    SkateState::Instance().stageIndex = 0;
    SwitchTo(kSceneSkate);
    ASSERT_NE(Stage(), nullptr);
    const std::vector<uint8_t> bytes = WriteSkateStage(datatool::SkateStages()[0]);
    const size_t tiles = Stage()->GetTileCount();
    EXPECT_FALSE(Stage()->LoadStage(bytes.data(), bytes.size() - 4));
    EXPECT_EQ(Stage()->GetTileCount(), tiles);
}

TEST_F(SkateCourse, LeavingReturnsToTheTitleScreenOrRestoresRecord99AndWritesTheCourseFlags) {
    // Opened from the title screen: back there, no flags written.
    SwitchTo(kSceneSkateTitle);
    ASSERT_EQ(skate::SkateReturnScene(), kSceneTitle);
    SkateState::Instance().StartCourse(9, 0x3, 0x7);
    EXPECT_FALSE(skate::LeaveMiniGame(false));
    EXPECT_EQ(scenes().GetNextScene(), kSceneTitle);
    EXPECT_FALSE(kovolib::ArchiveManager::Instance().IsLoaded(12));
    uint32_t word = 1;
    ASSERT_TRUE(GameFlags::Instance().GetEventWord(9, &word));
    EXPECT_EQ(word, 0u);

    // Opened from the field: the game stored in record 99 comes back, then the clears land in words 11 and 12
    // for course 11.
    SwitchTo(kSceneField);
    PlayerState::Instance().SetMapNo(2);
    ASSERT_TRUE(SaveData::Instance().Snapshot(SaveData::kSkateSlot));
    PlayerState::Instance().SetMapNo(5);
    SwitchTo(kSceneSkateTitle);
    ASSERT_EQ(skate::SkateReturnScene(), kSceneField);
    SwitchTo(kSceneSkate);
    SwitchTo(kSceneSkateTitle);
    EXPECT_EQ(skate::SkateReturnScene(), kSceneField);  // kept while the stages were played
    SkateState::Instance().StartCourse(11, 0x5, 0xD);
    EXPECT_TRUE(skate::LeaveMiniGame(false));
    EXPECT_EQ(PlayerState::Instance().GetMapNo(), 2);
    // The field, or the world map for a record made where the field had no map yet.
    EXPECT_TRUE(scenes().GetNextScene() == kSceneField || scenes().GetNextScene() == kSceneMap);
    ASSERT_TRUE(GameFlags::Instance().GetEventWord(11, &word));
    EXPECT_EQ(word, 0x5u);
    ASSERT_TRUE(GameFlags::Instance().GetEventWord(12, &word));
    EXPECT_EQ(word, 0xDu);

    // Without a record to restore, the title screen, and no flags.
    SaveData::Instance().Reset();
    GameFlags::Instance().Reset();
    scenes().SetNextScene(0);
    SkateState::Instance().StartCourse(9, 0x1, 0x1);
    EXPECT_FALSE(skate::LeaveMiniGame(true));
    EXPECT_EQ(scenes().GetNextScene(), kSceneTitle);
    ASSERT_TRUE(GameFlags::Instance().GetEventWord(9, &word));
    EXPECT_EQ(word, 0u);
}

TEST_F(SkateCourse, CancelOnTheTitleMovesToRulesAndTheRulesToggleThroughFades) {
    SwitchTo(kSceneSkateTitle);
    ASSERT_TRUE(RunUntil([&] { return Title() && Title()->InMenu(); }));
    Press(key::X);
    EXPECT_EQ(Title()->GetSelection(), 1);
    EXPECT_TRUE(Title()->InMenu());  // cancel does not leave
    Press(key::D);
    ASSERT_TRUE(RunUntil([&] { return Title()->InRules(); }, 100));
    EXPECT_TRUE(Title()->RulesShown());
    Press(key::D);
    ASSERT_TRUE(RunUntil([&] { return Title()->InMenu(); }, 100));
    EXPECT_FALSE(Title()->RulesShown());
}

TEST_F(SkateCourse, APressIntoABlockCostsNothingAndSpritesTakeTurnsEvery50Updates) {
    SwitchTo(kSceneSkateTitle);
    StartCourseFromTitle();
    SkateObject* stage = Stage();
    skate::Player* skater = stage->GetSkater();
    // A direction whose neighbouring cell blocks, from the start of stage 1.
    int32_t blocked = 0;
    for (int32_t d = 1; d <= 4 && blocked == 0; ++d) {
        const skate::GridCell next{skater->GetCell().column + kSkateDirections[d].column,
                                   skater->GetCell().row + kSkateDirections[d].row};
        if (!SkateEnterable(stage->FindTile(next)->GetKind())) blocked = d;
    }
    ASSERT_NE(blocked, 0);
    Press(kDirectionKeys[blocked]);
    EXPECT_FALSE(skater->IsMoving());
    EXPECT_EQ(SkateState::Instance().steps, 0);

    // The corner wall's two sprites and the skater's two: each turns every 50 updates.
    const skate::TileBase* wall = stage->FindTile({0, 0});
    ASSERT_EQ(wall->GetSpriteCount(), 2);
    const int32_t first = wall->GetSpriteIndex();
    int updates = 0;
    while (wall->GetSpriteIndex() == first && updates < 60) {
        Step();
        ++updates;
    }
    ASSERT_LE(updates, 50);
    const int32_t skaterSprite = skater->GetSpriteIndex();
    for (int i = 0; i < 49; ++i) Step();
    EXPECT_NE(wall->GetSpriteIndex(), first);
    EXPECT_EQ(skater->GetSpriteIndex(), skaterSprite);
    Step();
    EXPECT_EQ(wall->GetSpriteIndex(), first);
    EXPECT_NE(skater->GetSpriteIndex(), skaterSprite);
}

// The stage drawn: the camera looks at the controller's point from 500 in front (stage 1 is 8 wide), so a
// point (x, y) of the grid shows at the screen centre plus (x, y) minus that point, times 300 / (500 tan 30).
TEST_F(SkateCourse, TheSkaterAndTheGoalAreDrawnOnTheirCells) {
    SwitchTo(kSceneSkateTitle);
    StartCourseFromTitle();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Frame());
    const std::vector<uint8_t> bmp = CaptureFrame();
    const kovolib::Vec3 focus = Stage()->GetPosition();
    ASSERT_FLOAT_EQ(focus.x, 8 * 32 + 60);
    const float scale = 300.0f / (500.0f * std::tan(0.5235988f));
    auto cell = [&](const skate::GridCell& c, float dx, float dy) {
        const float x = 64.0f * static_cast<float>(c.column) + dx, y = -64.0f * static_cast<float>(c.row) + dy;
        return Pixel(bmp, static_cast<int>(std::lround(400.0f + (x - focus.x) * scale)),
                     static_cast<int>(std::lround(300.0f - (y - focus.y) * scale)));
    };
    // The skater's coat, at the middle of its cell.
    EXPECT_EQ(cell(Stage()->GetSkater()->GetCell(), 0.0f, 0.0f), datatool::GetCharaPlan(chara::NIVVA).colour);
    // The goal's bright centre, beside its flagpole.
    const palvo::SkateStage& stage = datatool::SkateStages()[0];
    for (const palvo::SkateStageCell& record : stage.cells) {
        if (record.kind == skate_kind::kGoal) {
            EXPECT_EQ(cell({record.column, record.row}, 4.0f, -2.0f), 0xFFF4C0u);
        }
    }
}

TEST(SkateCamera, TheEyeStandsFurtherBackOnWiderStages) {
    const struct {
        int32_t width;
        float z;
    } table[] = {{7, -500}, {8, -500}, {9, -550}, {10, -550}, {11, -650}, {12, -700}, {20, -700}};
    for (const auto& row : table) EXPECT_EQ(skate::SkateCamera::EyeDepth(row.width), row.z) << row.width;
}

}  // namespace
