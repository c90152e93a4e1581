// The camp menu's item cursor over lists of 1, 2, 19, 20, 21, 22 and 41 items: every key from the cells at the
// edges of the page, and the clamp of a position kept from a longer list.
#include <gtest/gtest.h>

#include "game/widget/ItemCursor.h"

namespace palvo::menu {
namespace {

struct Case {
    int32_t n;
    ItemKey key;
    int32_t cell, top;          // before
    int32_t wantCell, wantTop;  // after
};

TEST(ItemCursorTest, MovesFromTheEdgeCells) {
    using K = ItemKey;
    const Case cases[] = {
        // one item: every key stays on it
        {1, K::Down, 0, 0, 0, 0}, {1, K::Up, 0, 0, 0, 0}, {1, K::Right, 0, 0, 0, 0}, {1, K::Left, 0, 0, 0, 0},
        // two items: one row
        {2, K::Down, 1, 0, 1, 0}, {2, K::Up, 0, 0, 0, 0}, {2, K::Up, 1, 0, 0, 0},
        {2, K::Right, 1, 0, 0, 0}, {2, K::Left, 0, 0, 1, 0},
        // 19: the last row holds only its left cell
        {19, K::Down, 16, 0, 18, 0}, {19, K::Down, 17, 0, 18, 0}, {19, K::Down, 18, 0, 0, 0},
        {19, K::Up, 0, 0, 18, 0}, {19, K::Up, 1, 0, 0, 0}, {19, K::Left, 0, 0, 18, 0}, {19, K::Right, 18, 0, 0, 0},
        // 20: a full page
        {20, K::Down, 18, 0, 0, 0}, {20, K::Down, 19, 0, 1, 0}, {20, K::Up, 0, 0, 18, 0},
        {20, K::Left, 0, 0, 19, 0}, {20, K::Right, 19, 0, 0, 0},
        // 21: up and left from the first cell jump to the last item, on the last page
        {21, K::Up, 0, 0, 18, 2}, {21, K::Left, 0, 0, 18, 2}, {21, K::Down, 18, 0, 18, 2},
        {21, K::Down, 19, 0, 18, 2}, {21, K::Down, 18, 2, 0, 0}, {21, K::Right, 19, 0, 18, 2},
        {21, K::Right, 18, 2, 0, 0}, {21, K::Up, 0, 2, 0, 0}, {21, K::Up, 1, 2, 1, 0}, {21, K::Left, 0, 2, 1, 0},
        // 22
        {22, K::Up, 0, 0, 19, 2}, {22, K::Left, 0, 0, 19, 2}, {22, K::Down, 19, 2, 1, 0},
        {22, K::Right, 19, 2, 0, 0}, {22, K::Down, 18, 0, 18, 2},
        // 41: scrolling down a row at a time, the last page ends on the last item
        {41, K::Up, 0, 0, 18, 22}, {41, K::Up, 1, 0, 0, 0}, {41, K::Left, 0, 0, 18, 22},
        {41, K::Down, 19, 10, 19, 12}, {41, K::Down, 18, 22, 0, 0}, {41, K::Right, 19, 10, 18, 12},
        {41, K::Right, 18, 22, 0, 0}, {41, K::Up, 0, 10, 0, 8}, {41, K::Left, 0, 10, 1, 8},
    };
    for (const Case& c : cases) {
        const ItemCursorPosition after = MoveItemCursor(c.key, c.n, {c.cell, c.top});
        EXPECT_EQ(after.cell, c.wantCell) << "n " << c.n << " key " << static_cast<int>(c.key) << " from " << c.cell
                                          << "/" << c.top;
        EXPECT_EQ(after.top, c.wantTop) << "n " << c.n << " key " << static_cast<int>(c.key) << " from " << c.cell
                                        << "/" << c.top;
    }
}

TEST(ItemCursorTest, ArrowsFollowThePage) {
    EXPECT_FALSE(ItemUpArrow({0, 0}));
    EXPECT_TRUE(ItemUpArrow({0, 2}));
    EXPECT_TRUE(ItemDownArrow(21, {0, 0}));
    EXPECT_FALSE(ItemDownArrow(21, {0, 2}));
    EXPECT_FALSE(ItemDownArrow(20, {0, 0}));
}

TEST(ItemCursorTest, StalePositionIsClampedIntoTheList) {
    // A page top left at 22 by a list of 41 that now holds 5: the cursor comes back to the last item.
    ItemCursorPosition at = ClampItemCursor(5, {19, 22});
    EXPECT_EQ(at.top, 0);
    EXPECT_EQ(at.cell, 4);
    // Still inside: kept.
    at = ClampItemCursor(41, {7, 10});
    EXPECT_EQ(at.cell, 7);
    EXPECT_EQ(at.top, 10);
    // 23 items with a page top of 22 left from 41: the last page (top 4), its last item.
    at = ClampItemCursor(23, {19, 22});
    EXPECT_EQ(at.top, 4);
    EXPECT_EQ(at.cell, 18);
    // No items: the first cell.
    at = ClampItemCursor(0, {3, 4});
    EXPECT_EQ(at.cell, 0);
    EXPECT_EQ(at.top, 0);
}

}  // namespace
}  // namespace palvo::menu
