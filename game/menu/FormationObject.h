#pragma once
// The formation screen: swap two party slots, bring a reserve member into a slot, or empty a slot; the heroine
// moves between slots but is never replaced or removed. Created by the camp menu, which polls IsFinished and
// then kills it and rebuilds its panels.
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/StateFunction.h"
#include "engine/scene/Object.h"
#include "game/data/PartyData.h"
#include "game/menu/FormationRules.h"
#include "game/object/GameObjectKeys.h"

namespace palvo {
class CursorParts;
}

namespace palvo::menu {

class FormationUnit;

class FormationObject final : public kovolib::Object {
public:
    static constexpr int32_t kReserveRows = 10;

    FormationObject() : Object(kKindSceneRoot, kUpdateKeyExitMenu, kDrawKeyMenu) {}

    // The label sheet, the backdrop, the dimming picture, 10 reserve texts, the cursor's resources and the
    // figures' pool of 4.
    static void LoadResources();
    static void ReleaseResources();

    void Init() override;
    // Kills the figures, deletes the cursors.
    void OnRemove() override;
    void Update() override;
    // The dimmed screen and the backdrop (under the figures).
    void PreDraw() override;
    // Cursors, labels and reserve names.
    void Draw() override;

    bool IsFinished() const { return finished_ != 0; }

    // Inspection (tests).
    const std::vector<int32_t>& reserve() const { return reserve_; }
    int32_t slotIndex() const { return slotIndex_; }
    int32_t replaceIndex() const { return replace_.entry; }
    int32_t reserveTop() const { return replace_.top; }

private:
    void ChooseAction();
    void SelectSlot();
    void SelectReplacement();
    void RemoveMember();

    PartySlots ReadSlots() const;
    void WriteSlots(const PartySlots& slots);
    // The figure of the slot made to match its member (refilled, created or killed).
    void MatchFigure(int32_t slot);
    void RebuildReserve();
    void ShowReserveNames();

    int32_t frameCounter_ = 0;
    int32_t actionIndex_ = 0;
    int32_t slotIndex_ = 0;
    ReplacePlace replace_;
    CursorParts* actionCursor_ = nullptr;   // owned
    CursorParts* slotCursor_ = nullptr;     // owned
    CursorParts* replaceCursor_ = nullptr;  // owned
    kovolib::ObjectHandle<FormationUnit> figures_[kPartySlotCount];
    std::vector<int32_t> reserve_;
    uint8_t finished_ = 0;
    kovolib::StateFunction<FormationObject> phase_;
};

}  // namespace palvo::menu
