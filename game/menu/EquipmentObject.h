#pragma once
// The equipment screen of one party member: the weapon and four accessory slots, the member's attack, int,
// power and defence with the change a candidate would bring, the spell card the weapon grants, the attacks per
// turn, the attack type and the status guards. Opened from the camp menu's top (left and right then switch
// between the occupied party slots) or, with ShowMember, for the member of the status page (fixed). The camp
// menu polls IsFinished and then kills it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/StateFunction.h"
#include "engine/scene/Object.h"
#include "game/data/StatusRecord.h"
#include "game/object/GameObjectKeys.h"

namespace palvo {
class CursorParts;
class ItemBase;
class NumberFontParts;
}  // namespace palvo

namespace palvo::menu {

class FormationUnit;

// A weapon's or accessory's attack, int, power and defence bonuses; all 0 for null and for other items.
struct ItemBonuses {
    int32_t value[4] = {};  // attack, int, power, defence
};
ItemBonuses BonusesOf(const ItemBase* item);

class EquipmentObject final : public kovolib::Object {
public:
    static constexpr int32_t kSlots = 5;  // weapon, accessories 1..4
    static constexpr int32_t kRows = 13;  // candidate rows shown at once

    EquipmentObject() : Object(kKindSceneRoot, kUpdateKeyEquipment, kDrawKeyMenu) {}

    // The backdrop, dimming, label, pip and arrow pictures, the screen's texts, the cursor and number
    // resources. The figure's pool is the formation screen's (both are reserved by the camp menu).
    static void LoadResources();
    static void ReleaseResources();

    // The first occupied party slot's member, the slot cursor on the weapon.
    void Init() override;
    // Kills the figure, deletes both cursors and the eight numbers.
    void OnRemove() override;
    void Update() override;
    void PreDraw() override;
    void Draw() override;

    // The page for the member (the status page's); left and right then do nothing.
    void ShowMember(int32_t charaId);
    bool IsFinished() const { return finished_ != 0; }

    // Inspection (tests).
    int32_t member() const { return member_; }
    int32_t slotIndex() const { return slotIndex_; }
    int32_t listIndex() const { return listIndex_; }
    const std::vector<int32_t>& candidates() const { return candidates_; }
    int32_t change(int32_t i) const { return changes_[i]; }
    const NumberFontParts* changeNumber(int32_t i) const { return changeNumbers_[i]; }
    // The texts of the spell card line, the weapon and accessory lines and the rows.
    const std::string& slotText(int32_t i) const { return slotTexts_[i]; }
    const std::string& spellCardText() const { return spellCard_; }

private:
    void ChooseSlot();
    void ChooseList();

    // The member's figure and texts from the record in PartyData.
    void Fill();
    // The party slot's member becomes the member shown.
    void ShowSlotMember();
    const ItemBase* SlotItem(int32_t slot) const;
    void OpenList(bool weapon);
    void CloseList();
    void ShowDescription(const ItemBase* item);
    void ShowRows();
    void ShowChanges(const ItemBase* candidate);

    int32_t frameCounter_ = 0;
    int32_t partySlot_ = -1;
    int32_t slotIndex_ = 0;
    int32_t listIndex_ = -1;
    int32_t listTop_ = 0;
    CursorParts* slotCursor_ = nullptr;  // owned
    CursorParts* listCursor_ = nullptr;  // owned
    uint8_t finished_ = 0;
    uint8_t fixed_ = 0;
    bool weaponList_ = false;
    NumberFontParts* statNumbers_[4] = {};    // owned
    NumberFontParts* changeNumbers_[4] = {};  // owned
    int32_t changes_[4] = {};
    std::vector<int32_t> candidates_;
    int32_t member_ = 0;
    kovolib::ObjectHandle<FormationUnit> figure_;
    std::string spellCard_;
    std::string slotTexts_[kSlots];
    kovolib::StateFunction<EquipmentObject> phase_;
};

}  // namespace palvo::menu
