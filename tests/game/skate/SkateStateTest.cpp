// The mini-game's record: the rank against the two step limits, the clear masks, the course's stages.
#include <gtest/gtest.h>

#include "game/skate/SkateState.h"

namespace {

using palvo::skate::SkateState;

class SkateStateTest : public ::testing::Test {
protected:
    void SetUp() override { state.StartCourse(9, 0, 0); }
    void TearDown() override { state.StartCourse(0, 0, 0); }
    SkateState& state = SkateState::Instance();
};

TEST_F(SkateStateTest, RankIsZeroUpToLimitAOneUpToLimitBAndTwoBeyond) {
    state.rankALimit = 5;
    state.rankBLimit = 8;
    const struct {
        int32_t steps, rank;
    } table[] = {{1, 0}, {5, 0}, {6, 1}, {8, 1}, {9, 2}, {30, 2}};
    for (const auto& row : table) {
        state.steps = row.steps;
        EXPECT_EQ(state.Rank(), row.rank) << row.steps << " steps";
    }
}

TEST_F(SkateStateTest, ClearMarksSetTheStageBitAndTellWhetherItWasNew) {
    EXPECT_TRUE(state.MarkCleared(1, 3));   // rank 1: mask 1 only
    EXPECT_EQ(state.clearMasks[0], 0u);
    EXPECT_EQ(state.clearMasks[1], 0x8u);
    EXPECT_FALSE(state.MarkCleared(1, 3));  // not new
    EXPECT_TRUE(state.MarkCleared(0, 3));   // a better clear later sets the missing bit
    EXPECT_EQ(state.clearMasks[0], 0x8u);
    EXPECT_FALSE(state.MarkCleared(0, 3));
    EXPECT_TRUE(state.MarkCleared(0, 9));   // rank 0 on a fresh stage: both masks
    EXPECT_EQ(state.clearMasks[0], 0x208u);
    EXPECT_EQ(state.clearMasks[1], 0x208u);
    EXPECT_FALSE(state.MarkCleared(2, 4));  // rank 2 marks nothing
    EXPECT_EQ(state.clearMasks[1], 0x208u);
}

TEST_F(SkateStateTest, StartingACourseKeepsItsMasksAndZeroesTheRest) {
    state.stageIndex = 4;
    state.steps = 7;
    state.rankBLimit = 9;
    state.StartCourse(11, 0x5, 0x7);
    EXPECT_EQ(state.course, 11);
    EXPECT_EQ(state.stageIndex, 0);
    EXPECT_EQ(state.steps, 0);
    EXPECT_EQ(state.rankBLimit, 0);
    EXPECT_EQ(state.clearMasks[0], 0x5u);
    EXPECT_EQ(state.clearMasks[1], 0x7u);
    state.stageCount = 10;
    state.stageIndex = 8;
    EXPECT_TRUE(state.NextStage());
    EXPECT_FALSE(state.NextStage());  // past the tenth
}

}  // namespace
