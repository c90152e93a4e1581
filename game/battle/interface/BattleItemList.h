#pragma once
// The battle menu's list of the items usable in battle: two columns of ten rows per page, paged by rows, with
// each item's count and the description of the one under the cursor. The menu creates it, polls GetResult and
// kills it once it has one. The cursor and the page stay for the whole run (a list opened again shows the page
// shown last). Decisions and cancel are ignored on the list's first update, so the key that opened it does not
// act on it. Drawn in the post pass.
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace palvo {
class CursorParts;
}
namespace palvo::menu {
enum class ItemKey;
}

namespace palvo::battle {

class BattleItemList final : public kovolib::Object {
public:
    static constexpr int32_t kRows = 20;        // items per page, two per row
    static constexpr int32_t kDescriptionLines = 3;
    enum Result : int32_t { kChoosing = -1, kBack = -2 };  // else the chosen item's id

    BattleItemList() : Object(kKindWidget, kUpdateKeyWidget, kDrawKeyItemList) {}

    // The 43 texts (black, no shadow), the panel and dimming pictures and quads, the cursor's resources.
    static void LoadResources();
    static void ReleaseResources();

    // Result choosing; the rows laid out and the list moved to where its panel is drawn; the cursor on the
    // class's index with its scroll arrows; counter 0; post-pass flag.
    void Init() override;
    // Deletes the cursor.
    void OnRemove() override;
    // One of: down, up, right or left (each with repeat) moving the cursor and paging; else a decision taking
    // the item under the cursor (refused with sound 3 on a row without one). Then the arrows, the texts and,
    // unless cancelled (result back), the counter and the cursor's animation.
    void Update() override;
    // The dimmed screen, the panel, the rows, the cursor and the description.
    void Draw() override;

    // The class's cursor := index (0 puts it on the first row of the page shown last).
    static void SetCursor(int32_t index);
    // -1 while choosing, -2 back, else the chosen item's id.
    int32_t GetResult() const { return result_; }

    // The class's cursor (0..19, the row under it) and page (the first item shown, even).
    static int32_t GetCursor();
    static int32_t GetPage();
    // Cursor and page back to 0 (tests; the game never resets them).
    static void resetPositionForTest();

private:
    // The 20 row places, the texts' places and the panel's place.
    void Layout();
    // One move of the cursor by the key over n usable items (the camp menu's arithmetic), with the scroll arrows'
    // pulses.
    void Move(menu::ItemKey key, int32_t n);
    void ShowRows(int32_t n);

    int32_t frameCounter_ = 0;
    CursorParts* cursor_ = nullptr;  // owned, deleted in OnRemove
    kovolib::Vec2 rows_[kRows];
    int32_t result_ = kChoosing;
};

}  // namespace palvo::battle
