/*
 * Works out where a two-column, scrolling list cursor goes, without keeping any state: a position
 * comes in by value and a new one is returned. The item under the cursor is top + cell.
 * MoveItemCursor expects a position that fits the list, which ClampItemCursor provides after the
 * list has changed.
 */
#include "game/widget/ItemCursor.h"

namespace palvo::menu {
namespace {

// The page that ends on the last item, with the cursor on it.
ItemCursorPosition LastPage(int32_t n) {
    // With 25 items this gives cell 18 and top 6, item 24; with 26 it gives cell 19 and top 6,
    // item 25.
    return {kItemCells - 1 - n % 2, n + n % 2 - kItemCells};
}

}  // namespace

ItemCursorPosition MoveItemCursor(ItemKey key, int32_t n, ItemCursorPosition at) {
    if (n <= 0) return {};
    int32_t c = at.cell, t = at.top;
    switch (key) {
        case ItemKey::Down:
            c += 2;
            if (c > kItemCells - 1) {
                t += 2;
                c -= 2;
            }
            // n + n % 2 counts the cells of all rows, including an empty last one. With 5 items,
            // down from item 3 reaches cell 5 and steps back to 4; down from 4 reaches 6 and wraps
            // to the first row.
            if (c + t >= n + n % 2) {
                t = 0;
                c %= 2;
            } else if (c + t == n) {
                c -= 1;  // the empty right cell of an odd last row: its left cell instead
            }
            break;
        case ItemKey::Up:
            c -= 2;
            if (c < 0 && t > 0) {
                t -= 2;
                c += 2;
            }
            if (c == -2) {
                if (n > kItemCells) return LastPage(n);
                c = n % 2 == 0 ? n - 2 : n - 1;
            } else if (c == -1) {
                // Up from the right cell of the first row goes to the first item instead of
                // wrapping.
                c = 0;
            }
            break;
        case ItemKey::Right:
            c += 1;
            if (c > kItemCells - 1) {
                t += 2;
                // The left cell of the row scrolled in: from cell 19 at top 0 to cell 18 at top 2,
                // item 20.
                c = kItemCells - 2;
            }
            if (c + t >= n) {
                t = 0;
                c = 0;
            }
            break;
        case ItemKey::Left:
            c -= 1;
            if (c < 0 && t > 0) {
                t -= 2;
                c = 1;
            }
            if (c < 0) {
                if (n > kItemCells) return LastPage(n);
                c = n - 1;
            }
            break;
    }
    return {c, t};
}

ItemCursorPosition ClampItemCursor(int32_t n, ItemCursorPosition at) {
    if (n <= 0) return {};
    int32_t c = at.cell, t = at.top;
    if (c < 0 || c > kItemCells - 1) c = 0;
    if (t < 0 || t % 2 != 0) t = 0;
    const int32_t lastTop = n > kItemCells ? n + n % 2 - kItemCells : 0;
    if (t > lastTop) t = lastTop;
    // Must follow the page clamp. Cell 19 at top 10 in a list now 25 long becomes top 6, then cell
    // 18.
    if (c + t > n - 1) c = n - 1 - t;
    return {c, t};
}

}  // namespace palvo::menu
