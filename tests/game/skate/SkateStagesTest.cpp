// The twenty stages the data tool writes: each reads back as a valid stage, and each can be cleared within its
// rank-A limit (so both ranks can be reached), the fewest moves being the rank-A limit itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/SkateRules.h"
#include "game/data/SkateStageFile.h"
#include "tools/content/SkateSolver.h"
#include "tools/content/SkateStages.h"

namespace {

TEST(SkateStages, EveryStageReadsBackAndIsClearedWithinItsLimits) {
    const auto& stages = datatool::SkateStages();
    ASSERT_EQ(stages.size(), 20u);
    for (size_t i = 0; i < stages.size(); ++i) {
        SCOPED_TRACE("stage " + std::to_string(i + 1));
        const std::vector<uint8_t> bytes = palvo::WriteSkateStage(stages[i]);
        palvo::SkateStage stage;
        std::string error;
        ASSERT_TRUE(palvo::ReadSkateStage(bytes.data(), bytes.size(), &stage, &error)) << error;
        std::vector<int32_t> path;
        const int32_t fewest = datatool::SolveSkateBoard(palvo::SkateBoard(stage), 64, 400000, &path);
        ASSERT_GT(fewest, 0);
        EXPECT_EQ(fewest, stage.rankALimit);
        EXPECT_GT(stage.rankBLimit, stage.rankALimit);
        // Every stage takes some thought.
        EXPECT_GE(fewest, 3);
        // The way found, played move by move, ends on the goal within the rank-B limit.
        palvo::SkateBoard board(stage);
        for (int32_t direction : path) ASSERT_TRUE(board.Move(direction));
        EXPECT_TRUE(board.AtGoal());
        EXPECT_LE(static_cast<int32_t>(path.size()), stage.rankBLimit);
    }
}

}  // namespace
