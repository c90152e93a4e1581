#pragma once
// The camp menu's item list cursor as plain arithmetic: a page of 20 cells (two per row, ten rows) over a list
// of n items, the cell c under the cursor (0..19) and the page top t (the index of the first item shown, always
// even). No input, sound or drawing here; ItemList reads the keys and calls these.
#include <cstdint>

namespace palvo::menu {

constexpr int32_t kItemCells = 20;  // cells of one page

enum class ItemKey { Down, Up, Right, Left };

struct ItemCursorPosition {
    int32_t cell = 0;  // 0..19
    int32_t top = 0;   // even
};

// One move by the key over n items. Down and up step a row, right and left a cell; stepping past the page
// scrolls it by a row; stepping past the list's end goes back to the first row, stepping before its start goes
// to the last item (or the last row's left cell). With n = 0 the position is left at the first cell.
ItemCursorPosition MoveItemCursor(ItemKey key, int32_t n, ItemCursorPosition at);

// The position kept from an earlier opening, brought inside a list of n items: a page top past the list goes
// back to the last page that holds items, and a cell past the last item goes to the last item. A list that
// shrank while the menu was open (items used up) would otherwise hand out a cell beyond its end.
ItemCursorPosition ClampItemCursor(int32_t n, ItemCursorPosition at);

// The scroll arrows: up while the page does not start at the top, down while items lie below the page.
inline bool ItemUpArrow(ItemCursorPosition at) { return at.top > 0; }
inline bool ItemDownArrow(int32_t n, ItemCursorPosition at) { return at.top + kItemCells < n; }

}  // namespace palvo::menu
