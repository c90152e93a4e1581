#pragma once
// The camp menu's item use: the member panels, a cursor on the member the item goes to (or on every member for
// an item that acts on the whole party), and the notice "name : count left". Decide applies the item (its
// numbers rise over the panels) and uses up one piece; the screen finishes on cancel or when none of the item
// is left, and the camp menu then kills it.
#include <cstdint>
#include <string>

#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "game/data/PartyData.h"
#include "game/menu/MemberPanels.h"
#include "game/object/GameObjectKeys.h"

namespace palvo {
class CursorParts;
class ItemBase;
}  // namespace palvo

namespace palvo::menu {

class ItemUserSelectObject final : public kovolib::Object {
public:
    ItemUserSelectObject() : Object(kKindWidget, kUpdateKeyWidget, kDrawKeyWidget) {}

    // Four rising numbers and the panels' pool are the camp menu's; here the cursor's resources and the
    // number pop-ups' pool.
    static void LoadResources();
    static void ReleaseResources();

    // A panel per occupied slot, the cursor on the first occupied slot, the item numbers shown while it lives.
    void Init() override;
    // Kills the panels and the effects, clears the notice, deletes the cursor.
    void OnRemove() override;
    void Update() override;
    void Draw() override;

    // The item to use (an id no table holds leaves the screen finishing at its first update).
    void SetItem(int32_t id);
    bool IsFinished() const { return finished_ != 0; }

    int32_t target() const { return target_; }

private:
    void MoveTarget();

    ItemBase* item_ = nullptr;  // the item database's record, valid while the database is loaded
    int32_t itemId_ = 0;
    int32_t target_ = 0;
    CursorParts* cursor_ = nullptr;  // owned
    uint8_t finished_ = 0;
    PanelHandles panels_;
};

}  // namespace palvo::menu
