// The cursor's animation and its moving operations under scripted buttons: wrapping and clamped lists, the
// paged window with its arrows, key repeat, the cursor sound, and lists without items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/widget/CursorParts.h"
#include "tests/game/widget/WidgetTestSupport.h"

using palvo::CursorParts;

namespace {

using palvo::kButtonDown;
using palvo::kButtonLeft;
using palvo::kButtonRight;
using palvo::kButtonUp;

TEST(CursorParts, ShowsFramesZeroToThreeForTwelveNineTwelveAndNineUpdates) {
    CursorParts cursor;
    EXPECT_FALSE(cursor.IsActive()) << "drawn still and grey until its first update";
    std::vector<int> runs;
    int shown = cursor.GetAnimationFrame(), run = 1;
    for (int update = 1; update <= 42; ++update) {
        cursor.Update();
        if (cursor.GetAnimationFrame() == shown) {
            ++run;
        } else {
            runs.push_back(run);
            shown = cursor.GetAnimationFrame();
            run = 1;
        }
    }
    EXPECT_EQ(runs, (std::vector<int>{12, 9, 12, 9}));
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(cursor.IsActive());
    cursor.SetInactive();
    EXPECT_FALSE(cursor.IsActive());
    cursor.Update();
    EXPECT_TRUE(cursor.IsActive());
}

class CursorMoves : public ::testing::Test {
protected:
    widgettest::ScriptedInput input;
    widgettest::SoundProbe sound{palvo::kSeCursor};
    CursorParts cursor;
    const kovolib::Vec2 rows[8] = {};

    void SetUp() override { cursor.SetPositions(rows, 0, kovolib::Vec2()); }
};

// One press of a button (or none) against a paged list of 8 items with a window of 5 rows.
struct PagedCase {
    int row, top;
    int button;  // 0: none
    int wantRow, wantTop;
    bool handled, sound;
    int up, down;  // arrow counters afterwards (both start at 0)
};

std::string Describe(const char* form, const PagedCase& c) {
    return std::string(form) + " from row " + std::to_string(c.row) + " top " + std::to_string(c.top) + " button " +
           std::to_string(c.button);
}

TEST_F(CursorMoves, MoveVerticalPagedScrollsWrapsAndPulsesTheArrows) {
    const PagedCase cases[] = {
        {4, 3, kButtonDown, 0, 0, true, true, 0, 5},  // wraps to the top, items below
        {0, 0, kButtonUp, 4, 3, true, true, 5, 0},    // wraps to the end, items above
        {4, 0, kButtonDown, 4, 1, true, true, 0, 5},  // scrolls, items still below
        {4, 2, kButtonDown, 4, 3, true, true, 0, 0},  // scrolls onto the last item
        {0, 1, kButtonUp, 0, 0, true, true, 0, 0},    // scrolls back to the top
        {0, 2, kButtonUp, 0, 1, true, true, 5, 0},
        {2, 0, kButtonDown, 3, 0, true, true, 0, 0},  // inside the window: the arrows are left alone
        {0, 3, 0, 0, 3, false, false, 1, 0},          // no button: the arrows show what lies beyond
        {0, 1, 0, 0, 1, false, false, 1, 1},
    };
    for (const PagedCase& c : cases) {
        CursorParts paged;
        int row = c.row, top = c.top;
        input.Frame();
        if (c.button) input.Frame({c.button});
        sound.Played();
        EXPECT_EQ(paged.MoveVerticalPaged(5, 8, &row, &top), c.handled) << Describe("vertical", c);
        EXPECT_EQ(row, c.wantRow) << Describe("vertical", c);
        EXPECT_EQ(top, c.wantTop) << Describe("vertical", c);
        EXPECT_EQ(sound.Played(), c.sound) << Describe("vertical", c);
        EXPECT_EQ(paged.GetUpArrow(), c.up) << Describe("vertical", c);
        EXPECT_EQ(paged.GetDownArrow(), c.down) << Describe("vertical", c);
        if (c.handled) {
            EXPECT_EQ(paged.GetIndex(), c.wantRow) << "the cursor points at the new row";
        }
    }
}

TEST_F(CursorMoves, TheClampedPagedFormsStopAtTheEndsAndAreHeardAsTheTableSays) {
    const PagedCase vertical[] = {
        {4, 3, kButtonDown, 4, 3, true, false, 5, 0},  // stopped at the end
        {4, 0, kButtonDown, 4, 1, true, true, 5, 5},   // scrolled
        {2, 0, kButtonDown, 3, 0, true, false, 0, 0},  // moving down inside the window is silent
        {2, 0, kButtonUp, 1, 0, true, true, 0, 0},     // moving up inside it is heard
        {0, 0, kButtonUp, 0, 0, true, false, 0, 0},    // stopped at the top
        {0, 2, kButtonUp, 0, 1, true, true, 5, 0},
    };
    for (const PagedCase& c : vertical) {
        CursorParts paged;
        int row = c.row, top = c.top;
        input.Frame();
        input.Frame({c.button});
        sound.Played();
        EXPECT_EQ(paged.MoveVerticalPagedClamped(5, 8, &row, &top), c.handled) << Describe("clamped", c);
        EXPECT_EQ(row, c.wantRow) << Describe("clamped", c);
        EXPECT_EQ(top, c.wantTop) << Describe("clamped", c);
        EXPECT_EQ(sound.Played(), c.sound) << Describe("clamped", c);
        EXPECT_EQ(paged.GetUpArrow(), c.up) << Describe("clamped", c);
        EXPECT_EQ(paged.GetDownArrow(), c.down) << Describe("clamped", c);
    }
    const PagedCase horizontal[] = {
        {1, 0, kButtonRight, 2, 0, true, false, 0, 0},  // right inside the window: silent
        {2, 0, kButtonLeft, 1, 0, true, true, 0, 0},    // left inside it: heard
        {4, 0, kButtonRight, 4, 1, true, true, 0, 0},   // right with a scroll: heard
        {4, 3, kButtonRight, 4, 3, true, false, 0, 0},
        {0, 0, kButtonLeft, 0, 0, true, false, 0, 0},
    };
    for (const PagedCase& c : horizontal) {
        int row = c.row, top = c.top;
        input.Frame();
        input.Frame({c.button});
        sound.Played();
        EXPECT_EQ(cursor.MoveHorizontalPaged(5, 8, &row, &top), c.handled) << Describe("horizontal", c);
        EXPECT_EQ(row, c.wantRow) << Describe("horizontal", c);
        EXPECT_EQ(top, c.wantTop) << Describe("horizontal", c);
        EXPECT_EQ(sound.Played(), c.sound) << Describe("horizontal", c);
    }
}

TEST_F(CursorMoves, UnpagedFormsWrapOrClampAndOnlyTheVerticalOnesRepeat) {
    int index = 2;
    input.Frame({kButtonRight});
    EXPECT_TRUE(cursor.MoveHorizontal(3, &index));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(sound.Played());
    input.Frame({kButtonLeft});
    EXPECT_TRUE(cursor.MoveHorizontal(3, &index));
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(sound.Played());

    input.Frame();
    input.Frame({kButtonRight});
    EXPECT_TRUE(cursor.MoveHorizontalClamped(3, &index)) << "a press at the end is handled";
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(sound.Played()) << "but not heard";
    input.Frame({kButtonUp});
    EXPECT_TRUE(cursor.MoveVerticalClamped(3, &index));
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(sound.Played());

    // Held for 60 frames: the vertical move repeats, the horizontal one moves once.
    int vertical = 0, horizontal = 0, down = 0, right = 0;
    input.Frame();
    for (int frame = 0; frame < 60; ++frame) {
        input.Frame({kButtonDown, kButtonRight});
        vertical += cursor.MoveVertical(100, &down) ? 1 : 0;
        horizontal += cursor.MoveHorizontal(100, &right) ? 1 : 0;
    }
    EXPECT_EQ(horizontal, 1);
    EXPECT_GT(vertical, 2);
    EXPECT_EQ(down, vertical);

    // Fewer items than rows: the unpaged form over the items.
    int row = 2, top = 0;
    input.Frame();
    input.Frame({kButtonDown});
    EXPECT_TRUE(cursor.MoveVerticalPaged(5, 3, &row, &top));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(top, 0);
}

TEST_F(CursorMoves, AListWithoutItemsIsNeverMoved) {
    input.Frame({kButtonDown, kButtonRight});
    int index = 0, top = 0;
    EXPECT_FALSE(cursor.MoveVertical(0, &index));
    EXPECT_FALSE(cursor.MoveHorizontal(-1, &index));
    EXPECT_FALSE(cursor.MoveVerticalClamped(0, &index));
    EXPECT_FALSE(cursor.MoveHorizontalClamped(0, &index));
    EXPECT_FALSE(cursor.MoveVerticalPaged(5, 0, &index, &top));
    EXPECT_FALSE(cursor.MoveHorizontalPaged(5, 0, &index, &top));
    EXPECT_FALSE(cursor.MoveVerticalPagedClamped(0, 4, &index, &top));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(top, 0);
    EXPECT_FALSE(sound.Played());
    CursorParts unplaced;
    unplaced.Draw();  // no positions: nothing to point at
    EXPECT_EQ(unplaced.GetPointerPosition(), kovolib::Vec2());
}

}  // namespace
