// The skating mini-game on the started game: a course from its title to the end of stage 10 with ranks and
// prizes, the replay after rank 2, cancel and escape, a stage that cannot be read, and the return from the
// mini-game to the title screen or to the game stored in save record 99.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "game/data/GameFlags.h"
#include "game/data/Inventory.h"
#include "game/data/PlayerState.h"
#include "game/data/SaveData.h"
#include "game/data/SkateRules.h"
#include "game/data/SkateStageFile.h"
#include "game/SceneSteps.h"
#include "game/skate/SkateCamera.h"
#include "game/skate/SkateObject.h"
#include "game/skate/SkatePlayer.h"
#include "game/skate/SkateState.h"
#include "game/skate/SkateTitleObject.h"
#include "platform/Cp932.h"
#include "tests/game/SideModeTestSupport.h"
#include "tests/game/skate/SkateTestSupport.h"
#include "tests/support/GeneratedTree.h"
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

    SkateObject* Stage() { return SceneRoot<SkateObject>(kSceneSkate); }
    TitleObject* Title() { return SceneRoot<TitleObject>(kSceneSkateTitle); }
    // Waits on the stage or on the title: a wait whose scene has been left fails at once.
    bool RunUntilStage(const std::function<bool(SkateObject&)>& condition, int limit) {
        return RunUntilOn<SkateObject>(kSceneSkate, condition, limit);
    }
    bool RunUntilTitle(const std::function<bool(TitleObject&)>& condition, int limit) {
        return RunUntilOn<TitleObject>(kSceneSkateTitle, condition, limit);
    }
    static bool ShowingResult(SkateObject& stage) { return stage.IsShowingResult(); }
    static bool SkaterResting(SkateObject& stage) {
        const skate::Player* skater = stage.GetSkater();
        return skater && !skater->IsMoving();
    }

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
            ASSERT_TRUE(RunUntilStage(SkaterResting, 400));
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
        ASSERT_TRUE(RunUntilStage(ShowingResult, 200));
        for (int i = 0; i < 16; ++i) Step();
        Press(key::D);
        SkateObject* stage = Stage();
        ASSERT_TRUE(RunUntil([&] { return Stage() != stage || !Stage() || Stage()->IsPlaying(); }, 400));
    }
    // The stage drawn, played in the stage scene: the skating archive, which the skating title has loaded, is
    // loaded again with that stage in place of the course's first; the stage scene then starts on it.
    void PlayDrawnStage(const std::vector<std::string>& rows) {
        SwitchTo(kSceneSkateTitle);
        const std::vector<uint8_t> original = testsupport::GeneratedTree().archives().at("data/skate.dat").Build();
        std::vector<kovolib::ArchiveRecord> records;
        std::string why;
        ASSERT_TRUE(kovolib::ParseArchive(original.data(), original.size(), &records, &why)) << why;
        kovolib::ArchiveWriter writer;
        for (const kovolib::ArchiveRecord& r : records) {
            if (r.name == "skate/stage/stage01.stg") {
                writer.Add(r.name, WriteSkateStage(skatetest::StageFromArt(rows)));
            } else {
                writer.Add(r.name, std::vector<uint8_t>(original.begin() + r.offset,
                                                        original.begin() + r.offset + r.size));
            }
        }
        ASSERT_TRUE(writer.Has("skate/stage/stage01.stg"));
        const std::vector<uint8_t> archive = writer.Build();
        kovolib::ArchiveManager& archives = kovolib::ArchiveManager::Instance();
        archives.Unload(kSkateArchiveSlot);
        ASSERT_TRUE(archives.LoadFromMemory("data/skate.dat", kSkateArchiveSlot, archive.data(), archive.size()));
        SkateState::Instance().stageIndex = 0;
        SwitchTo(kSceneSkate);
        ASSERT_TRUE(RunUntil([&] { return Stage() && Stage()->IsPlaying(); }, 400));
        ASSERT_EQ(Stage()->GetTileCount(), rows.size() * rows.front().size());
    }
};

// A stage of 8 x 6 cells: a cracking tile of durability 2 at (4, 1), land at (5, 1), a snow wall of durability 1
// at (3, 3) and the goal at (6, 3).
const std::vector<std::string> kDrawnStage = {
    "########",
    "#S..cL.#",
    "#.####.#",
    "#..1..G#",
    "######.#",
    "########",
};
constexpr int32_t kUp = 1, kDown = 2, kRight = 3, kLeft = 4;

TEST_F(SkateCourse, ACourseIsPlayedFromItsTitleToTheEndOfStageTenWithRanksAndPrizes) {
    const int32_t herbsBefore = Inventory::Instance().GetCount(1110);
    SwitchTo(kSceneSkateTitle);
    ASSERT_NO_FATAL_FAILURE(StartCourseFromTitle());
    ASSERT_EQ(SkateState::Instance().stageCount, 10);
    for (int32_t stage = 0; stage < 10; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage + 1));
        ASSERT_TRUE(RunUntil([&] { return Stage() && Stage()->IsPlaying(); }, 400));
        EXPECT_EQ(SkateState::Instance().stageIndex, stage);
        const std::vector<int32_t> moves = Solution();
        ASSERT_NO_FATAL_FAILURE(Play(moves));
        ASSERT_TRUE(RunUntilStage(ShowingResult, 100));
        EXPECT_EQ(Stage()->GetRank(), 0);
        EXPECT_EQ(SkateState::Instance().steps, static_cast<int32_t>(moves.size()));
        if (stage == 0) {
            // Stage 1's prize, the herb, with its notice.
            EXPECT_EQ(Inventory::Instance().GetCount(1110), herbsBefore + 1);
            EXPECT_EQ(SystemHub::Instance().GetNoticeText(), platform::Cp932("薬草を入手"));
        }
        ASSERT_NO_FATAL_FAILURE(LeaveResult());
    }
    // After the tenth stage: the skating title, stage index 0, every stage cleared with rank 0.
    ASSERT_TRUE(RunUntil([&] { return Title() != nullptr; }, 200));
    EXPECT_EQ(SkateState::Instance().stageIndex, 0);
    EXPECT_EQ(SkateState::Instance().clearMasks[0], 0x3FFu);
    EXPECT_EQ(SkateState::Instance().clearMasks[1], 0x3FFu);
    // Back from a stage, the scene to return to is still the game's title screen.
    EXPECT_EQ(skate::SkateReturnScene(), kSceneTitle);
}

// The drawn stage with moves written out here and the cell the skater rests on after each.
TEST_F(SkateCourse, AStageDrawnHereIsPlayedMoveByMoveToItsGoal) {
    ASSERT_NO_FATAL_FAILURE(PlayDrawnStage(kDrawnStage));
    const struct {
        const char* what;
        int32_t direction;
        int32_t column, row;
        int32_t steps;
    } moves[] = {
        {"over the cracking tile, stopped by the land", kRight, 5, 1, 1},
        {"one cell, in front of the wall", kRight, 6, 1, 2},
        {"over the goal without stopping on it", kDown, 6, 4, 3},
        {"back over the goal", kUp, 6, 1, 4},
        {"onto the land next to it", kLeft, 5, 1, 5},
        {"the cracking tile breaks under the skater, the slide goes on", kLeft, 1, 1, 6},
        {"into the wall above: refused, no step", kUp, 1, 1, 6},
        {"the broken tile blocks", kRight, 3, 1, 7},
        {"back to the start", kLeft, 1, 1, 8},
        {"down the left column", kDown, 1, 3, 9},
        {"stopped by the snow wall, which melts", kRight, 2, 3, 10},
        {"through the melted snow wall onto the goal", kRight, 6, 3, 11},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.what);
        ASSERT_NO_FATAL_FAILURE(Play({m.direction}));
        const skate::GridCell cell = Stage()->GetSkater()->GetCell();
        EXPECT_EQ(cell.column, m.column);
        EXPECT_EQ(cell.row, m.row);
        EXPECT_EQ(SkateState::Instance().steps, m.steps);
        if (m.steps < 11) {
            EXPECT_FALSE(Stage()->GetSkater()->IsFinished());
        }
    }
    EXPECT_EQ(Stage()->FindTile({4, 1})->GetKind(), skate_kind::kWall);
    EXPECT_EQ(Stage()->FindTile({3, 3})->GetKind(), skate_kind::kIce);
    ASSERT_TRUE(RunUntilStage(ShowingResult, 100));
    EXPECT_TRUE(Stage()->GetSkater()->IsFinished());
    EXPECT_EQ(Stage()->GetRank(), 2);  // 11 steps, over the drawn stage's rank-B limit of 5
}

// A slide covers 8 units an update; the update after the skater has reached a cell's position it arrives there
// (the cell changes) and either stops or turns to the next cell without moving.
TEST_F(SkateCourse, TheSkaterSlidesEightUnitsAnUpdateAndArrivesOnTheUpdateAfterReachingACell) {
    ASSERT_NO_FATAL_FAILURE(PlayDrawnStage(kDrawnStage));
    ASSERT_NO_FATAL_FAILURE(Play({kRight, kRight}));
    skate::Player* skater = Stage()->GetSkater();
    ASSERT_EQ(skater->GetCell().column, 6);
    ASSERT_EQ(skater->GetCell().row, 1);
    const struct {
        const char* what;
        int32_t direction;
        int32_t cells;
    } slides[] = {{"one cell, onto the land", kLeft, 1}, {"back", kRight, 1}, {"three cells, down", kDown, 3}};
    for (const auto& slide : slides) {
        SCOPED_TRACE(slide.what);
        const skate::GridCell from = skater->GetCell();
        const kovolib::Vec3 start = skater->GetPosition();
        const float dx = 64.0f * static_cast<float>(kSkateDirections[slide.direction].column);
        const float dy = -64.0f * static_cast<float>(kSkateDirections[slide.direction].row);
        Step({kDirectionKeys[slide.direction]});  // the move starts; the skater has not moved yet
        ASSERT_TRUE(skater->IsMoving());
        EXPECT_EQ(skater->GetPosition(), start);
        int updates = 0;
        for (int32_t cell = 1; cell <= slide.cells; ++cell) {
            for (int i = 1; i <= 8; ++i) {
                Step();
                ++updates;
                const float part = static_cast<float>(cell - 1) + static_cast<float>(i) / 8.0f;
                EXPECT_FLOAT_EQ(skater->GetPosition().x, start.x + dx * part) << "update " << updates;
                EXPECT_FLOAT_EQ(skater->GetPosition().y, start.y + dy * part) << "update " << updates;
                EXPECT_EQ(skater->GetCell().column, from.column + kSkateDirections[slide.direction].column * (cell - 1));
                EXPECT_EQ(skater->GetCell().row, from.row + kSkateDirections[slide.direction].row * (cell - 1));
                ASSERT_TRUE(skater->IsMoving()) << "update " << updates;
            }
            Step();  // arrival
            ++updates;
            EXPECT_FLOAT_EQ(skater->GetPosition().x, start.x + dx * static_cast<float>(cell));
            EXPECT_FLOAT_EQ(skater->GetPosition().y, start.y + dy * static_cast<float>(cell));
            EXPECT_EQ(skater->GetCell().column, from.column + kSkateDirections[slide.direction].column * cell);
            EXPECT_EQ(skater->GetCell().row, from.row + kSkateDirections[slide.direction].row * cell);
            EXPECT_EQ(skater->IsMoving(), cell < slide.cells) << "update " << updates;
        }
        EXPECT_EQ(updates, 9 * slide.cells);
    }
}

TEST_F(SkateCourse, ThePrizeComesOnlyWithANewRankZeroClearAndAFullBagLosesIt) {
    SwitchTo(kSceneSkateTitle);
    // Stage 1 already cleared with rank 0: no prize, no notice.
    SkateState::Instance().StartCourse(9, 0x1, 0x1);
    ASSERT_NO_FATAL_FAILURE(StartCourseFromTitle());
    const int32_t herbs = Inventory::Instance().GetCount(1110);
    ASSERT_NO_FATAL_FAILURE(Play(Solution()));
    ASSERT_TRUE(RunUntilStage(ShowingResult, 100));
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
    ASSERT_NO_FATAL_FAILURE(Play(Solution()));
    ASSERT_TRUE(RunUntilStage(ShowingResult, 100));
    EXPECT_EQ(Inventory::Instance().GetCount(1110), 99);
    EXPECT_EQ(SystemHub::Instance().GetNoticeText(), platform::Cp932("薬草はこれ以上持ちきれない"));
}

TEST_F(SkateCourse, RankTwoReplaysTheStageAndRankOneMarksOnlyMaskOne) {
    SwitchTo(kSceneSkateTitle);
    ASSERT_NO_FATAL_FAILURE(StartCourseFromTitle());
    const std::vector<int32_t> moves = Solution();
    // One step over the rank-B limit.
    SkateState::Instance().rankALimit = 0;
    SkateState::Instance().rankBLimit = static_cast<int32_t>(moves.size()) - 1;
    ASSERT_NO_FATAL_FAILURE(Play(moves));
    ASSERT_TRUE(RunUntilStage(ShowingResult, 100));
    EXPECT_EQ(Stage()->GetRank(), 2);
    EXPECT_EQ(Stage()->GetPrize(), 1110);  // nothing was due, nothing changed
    EXPECT_EQ(SkateState::Instance().clearMasks[1], 0u);
    ASSERT_NO_FATAL_FAILURE(LeaveResult());
    ASSERT_TRUE(RunUntil([&] { return Stage() && Stage()->IsPlaying(); }, 400));
    EXPECT_EQ(SkateState::Instance().stageIndex, 0);  // the same stage again
    EXPECT_EQ(SkateState::Instance().steps, 0);

    // Equal to the rank-B limit: rank 1, mask 1 only, no prize.
    SkateState::Instance().rankALimit = 0;
    SkateState::Instance().rankBLimit = static_cast<int32_t>(moves.size());
    const int32_t herbs = Inventory::Instance().GetCount(1110);
    ASSERT_NO_FATAL_FAILURE(Play(moves));
    ASSERT_TRUE(RunUntilStage(ShowingResult, 100));
    EXPECT_EQ(Stage()->GetRank(), 1);
    EXPECT_EQ(Stage()->GetPrize(), -1);
    EXPECT_EQ(SkateState::Instance().clearMasks[0], 0u);
    EXPECT_EQ(SkateState::Instance().clearMasks[1], 1u);
    EXPECT_EQ(Inventory::Instance().GetCount(1110), herbs);
    ASSERT_NO_FATAL_FAILURE(LeaveResult());
    ASSERT_TRUE(RunUntil([&] { return Stage() && Stage()->IsPlaying(); }, 400));
    EXPECT_EQ(SkateState::Instance().stageIndex, 1);
}

TEST_F(SkateCourse, CancelRestartsTheStageAndEscapeGoesBackToTheTitle) {
    SwitchTo(kSceneSkateTitle);
    ASSERT_NO_FATAL_FAILURE(StartCourseFromTitle());
    const std::vector<int32_t> moves = Solution();
    ASSERT_NO_FATAL_FAILURE(Play({moves.front()}));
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
    ASSERT_NE(Title(), nullptr);
    EXPECT_EQ(Title()->GetSelection(), 1);
    EXPECT_TRUE(Title()->InMenu());  // cancel does not leave
    Press(key::D);
    ASSERT_TRUE(RunUntilTitle([](TitleObject& title) { return title.InRules(); }, 100));
    EXPECT_TRUE(Title()->RulesShown());
    Press(key::D);
    ASSERT_TRUE(RunUntilTitle([](TitleObject& title) { return title.InMenu(); }, 100));
    EXPECT_FALSE(Title()->RulesShown());
}

TEST_F(SkateCourse, APressIntoABlockCostsNothingAndSpritesTakeTurnsEvery50Updates) {
    SwitchTo(kSceneSkateTitle);
    ASSERT_NO_FATAL_FAILURE(StartCourseFromTitle());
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
    ASSERT_NO_FATAL_FAILURE(StartCourseFromTitle());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Frame());
    ASSERT_NE(Stage(), nullptr);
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
