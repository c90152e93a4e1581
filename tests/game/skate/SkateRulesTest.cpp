// The ice grid's rules on plain cells: what stops a slide, what a move costs, and how cracking tiles and snow
// walls change as the skater enters and bumps them.
#include <gtest/gtest.h>

#include "game/data/SkateRules.h"
#include "tests/game/skate/SkateTestSupport.h"

namespace {

using palvo::SkateBoard;
namespace kind = palvo::skate_kind;
constexpr int32_t kUp = 1, kDown = 2, kRight = 3, kLeft = 4;

SkateBoard Board(const std::vector<std::string>& rows) { return SkateBoard(skatetest::StageFromArt(rows)); }

TEST(SkateRules, ASlideStopsOnLandOrBeforeABlockAndNeverOnIceStartOrGoalItPasses) {
    // Land stops the slide in the middle of the row.
    SkateBoard land = Board({"#######", "#S.L..#", "#######"});
    ASSERT_TRUE(land.Move(kRight));
    EXPECT_EQ(land.column(), 3);
    // The goal passed over does not end the slide; the wall does, one cell short of it.
    SkateBoard goal = Board({"#######", "#SG...#", "#######"});
    ASSERT_TRUE(goal.Move(kRight));
    EXPECT_EQ(goal.column(), 5);
    EXPECT_FALSE(goal.AtGoal());
    // Back left, it slides over the goal again and comes to rest on the start, whose cell is ice.
    ASSERT_TRUE(goal.Move(kLeft));
    EXPECT_EQ(goal.column(), 1);
    // Resting on the goal counts.
    SkateBoard rest = Board({"####", "#SG#", "####"});
    ASSERT_TRUE(rest.Move(kRight));
    EXPECT_TRUE(rest.AtGoal());
}

TEST(SkateRules, AMoveIntoAnAdjacentWallOrSnowWallIsRefusedAndChangesNothing) {
    SkateBoard board = Board({"#####", "#3S.#", "##..#", "#####"});
    const auto before = board.cells();
    EXPECT_FALSE(board.Move(kLeft));   // the snow wall
    EXPECT_FALSE(board.Move(kUp));     // the wall
    EXPECT_EQ(board.cells(), before);  // nothing bumped
    EXPECT_EQ(board.column(), 2);
    EXPECT_TRUE(board.Move(kDown));
}

TEST(SkateRules, ASnowWallOfThreeNeedsThreeSlidesAndTheThirdStillStopsInFrontOfIt) {
    SkateBoard board = Board({"########", "#S...3.#", "########"});
    for (int bump = 1; bump <= 3; ++bump) {
        SCOPED_TRACE(bump);
        board.PlaceSkater(1, 1);
        ASSERT_TRUE(board.Move(kRight));
        EXPECT_EQ(board.column(), 4);  // in front of the snow wall
        EXPECT_EQ(board.At(5, 1)->durability, 3 - bump);
    }
    EXPECT_EQ(board.At(5, 1)->kind, kind::kIce);
    board.PlaceSkater(1, 1);
    ASSERT_TRUE(board.Move(kRight));
    EXPECT_EQ(board.column(), 6);  // melted: the slide goes through
}

TEST(SkateRules, ACrackingTileOfTwoTurnsIntoAWallOnTheSecondEntryAndThenBlocks) {
    SkateBoard board = Board({"#######", "#S.c..#", "#######"});
    ASSERT_TRUE(board.Move(kRight));  // over it once
    EXPECT_EQ(board.column(), 5);
    EXPECT_EQ(board.At(3, 1)->durability, 1);
    ASSERT_TRUE(board.Move(kLeft));   // the second entry breaks it while the skater is on it; the slide goes on
    EXPECT_EQ(board.column(), 1);
    EXPECT_EQ(board.At(3, 1)->kind, kind::kWall);
    ASSERT_TRUE(board.Move(kRight));  // now it blocks
    EXPECT_EQ(board.column(), 2);
}

TEST(SkateRules, ACellOutsideTheGridBlocksLikeAWall) {
    // A melted border snow wall leaves the edge open: the slide stops on the last cell.
    SkateBoard board = Board({"####", "#S.1", "####"});
    ASSERT_TRUE(board.Move(kRight));
    EXPECT_EQ(board.column(), 2);
    ASSERT_TRUE(board.Move(kRight));
    EXPECT_EQ(board.column(), 3);
    EXPECT_FALSE(board.Move(kRight));
}

}  // namespace
