#pragma once
// The camp menu's item list: the owned items in two columns of ten rows, with each item's owned count and the
// three description lines of the item under the cursor; items that cannot be used from the menu are grey. The
// camp menu polls GetResult every frame (-1 choosing, -2 back, else the chosen item's id) and kills the list
// once it has one.
//
// The cell under the cursor and the page top are kept by the class between openings (a list opened again after
// an item was used shows the same place); the camp menu sets the cell back to 0 (SetCursor) when it opens the
// list from its top. A kept place is brought inside the list when a list opens, so a list that shrank never
// hands out a cell beyond its end. Decide and cancel are ignored on the list's first update.
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"
#include "game/widget/ItemCursor.h"

namespace palvo {
class CursorParts;
}

namespace palvo::menu {

class ItemList final : public kovolib::Object {
public:
    static constexpr int32_t kDescriptionLines = 3;
    enum Result : int32_t { kChoosing = -1, kBack = -2 };

    ItemList() : Object(kKindWidget, kUpdateKeyWidget, kDrawKeyWidget) {}

    // 43 texts, the frame and dimming pictures, the cursor's resources.
    static void LoadResources();
    static void ReleaseResources();

    void Init() override;
    void OnRemove() override;
    void Update() override;
    // The screen dimmed, a hold line's layer kept with the menu under it.
    void DrawUnder() override;
    void Draw() override;

    int32_t GetResult() const { return result_; }
    // The class's cell index (0 puts the cursor on the first cell of the page kept).
    static void SetCursor(int32_t cell);
    static ItemCursorPosition GetPlace();
    // Cell and page top back to 0 (tests).
    static void resetPlaceForTest();

private:
    void FillCells(int32_t n);

    CursorParts* cursor_ = nullptr;  // owned
    kovolib::Vec2 cells_[kItemCells];
    int32_t frameCounter_ = 0;
    int32_t result_ = kChoosing;
};

}  // namespace palvo::menu
