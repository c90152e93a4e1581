#pragma once
// The camp menu, the pause menu of the field and the world map: a full-screen backdrop with seven entries
// (items, equipment, status, formation, save, load, options), a panel per occupied party slot, the VP and
// money and the play time; it hosts the status page itself and opens every other entry as a child screen.
//
// How an opener uses it: reserve its pool of 1 in the opener's load hook (its own load hook reserves what it
// opens); when the menu key is pressed play sound 29, cover with a 10-frame fade and take the quarter-size
// screen capture; when the fade is done freeze and hide the scene with the group bits, then
// ObjectManager::Create<MenuObject>(opener) with the scene's root (a PhaseObjectBase) as the owner, and in the
// field call EnableSave while the player touches the save point (CHARA_ID 36); the world map always allows
// saving. The menu is finished when it is dead (flag 0x40000000; hold it by ObjectHandle): on closing it has
// cleared group bit 4 from every object of kind 8 (which wakes the owner) and handed the owner a new 10-frame
// uncovering fade with SetFade. The opener then clears the rest of its group bits.
//
// While it is open the brightness pass is off and the particle effects draw with the 2D view and projection;
// its removal gives them back the 3D ones and, in the field, turns the shadow and brightness passes back on
// unless the low-spec option is set.
#include <cstdint>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/StateFunction.h"
#include "engine/scene/Object.h"
#include "engine/text/FontManager.h"
#include "game/data/PartyData.h"
#include "game/menu/MemberPanels.h"
#include "game/object/GameObjectKeys.h"

namespace palvo {
class ConfigMenuObject;
class CursorParts;
class Fade;
class NumberFontParts;
}  // namespace palvo

namespace palvo::menu {

class EquipmentObject;
class FormationObject;
class ItemList;
class ItemUserSelectObject;
class SaveDataList;
class StatusUnit;

class MenuObject final : public kovolib::Object {
public:
    static constexpr int32_t kEntries = 7;
    static constexpr int32_t kStatusButtons = 3;
    static constexpr int32_t kSavePoint = 36;  // CHARA_ID of the save point in the field

    MenuObject() : Object(kKindSceneRoot, kUpdateKeySceneRoot, kDrawKeyMenu) {}

    // The pictures and the play-time text, the members' field graphics, the pools of the panels, the status
    // page, the child screens (the save list and the options screen among them) and the numbers, and the cursor's
    // resources.
    static void LoadResources();
    // Frees the members' field graphics.
    static void ReleaseResources();

    void Init() override;
    // Kills the panels and the status page, deletes numbers and cursors, gives the effects their 3D matrices
    // back (and, in the field, the shadow and brightness passes).
    void OnRemove() override;
    void Update() override;
    // The backdrop, entries, numbers and play time (under the panels); the status page's backdrop.
    void PreDraw() override;
    // The status page's tabs and cursor.
    void Draw() override;
    // Still under the save list, the item list and the formation and equipment screens, until the play time
    // shown changes.
    bool IsStill(uint64_t* look) const override;

    // The save entry may be used (the field calls it while the player touches the save point).
    void EnableSave() { saveAllowed_ = 1; }

    // Inspection (tests).
    bool saveAllowed() const { return saveAllowed_ != 0; }
    int32_t entryIndex() const { return entryIndex_; }
    int32_t statusMember() const { return statusMember_; }
    int32_t chosenItem() const { return chosenItem_; }
    const std::string& playTimeText() const { return playTime_; }
    bool InTopMenu() const { return phase_.Is(&MenuObject::TopMenu); }
    bool InStatusPage() const { return phase_.Is(&MenuObject::StatusPhase); }
    bool InItemList() const { return phase_.Is(&MenuObject::ItemListPhase); }
    bool InItemUse() const { return phase_.Is(&MenuObject::ItemUsePhase); }
    bool InChild() const;
    const PanelHandles& panels() const { return panels_; }
    ItemList* itemList() const { return itemList_.Get(); }
    ItemUserSelectObject* itemUse() const { return itemUse_.Get(); }
    EquipmentObject* equipment() const { return equipment_.Get(); }
    FormationObject* formation() const { return formation_.Get(); }
    StatusUnit* statusPage() const { return statusPage_.Get(); }
    SaveDataList* saveList() const { return saveList_.Get(); }
    ConfigMenuObject* options() const { return options_.Get(); }

private:
    void WaitFadeIn();
    void TopMenu();
    void Close();
    void ItemListPhase();
    void ItemUsePhase();
    void EquipmentPhase();
    void FormationPhase();
    void SaveLoadPhase();
    void OptionsPhase();
    void StatusPhase();
    void StatusEquipPhase();

    template <class D>
    void SetPhase(void (D::*phase)()) {
        phase_.Set(phase);
    }
    void OpenStatusPage();
    void FillStatusPage();
    void ShowPortrait();
    void HidePortrait();
    void HidePanelsForStatus();
    bool FadeFinished() const;

    kovolib::ObjectHandle<Fade> fade_;
    int32_t entryIndex_ = 0;
    CursorParts* entryCursor_ = nullptr;  // owned
    PanelHandles panels_;
    NumberFontParts* vp_ = nullptr;     // owned
    NumberFontParts* money_ = nullptr;  // owned
    int32_t statusIndex_ = 0;
    CursorParts* statusCursor_ = nullptr;  // owned
    int32_t statusMember_ = 0;
    kovolib::ObjectHandle<StatusUnit> statusPage_;
    int32_t chosenItem_ = -1;
    kovolib::ObjectHandle<EquipmentObject> equipment_;
    kovolib::ObjectHandle<FormationObject> formation_;
    kovolib::ObjectHandle<ConfigMenuObject> options_;
    kovolib::ObjectHandle<ItemList> itemList_;
    kovolib::ObjectHandle<ItemUserSelectObject> itemUse_;
    kovolib::ObjectHandle<SaveDataList> saveList_;
    uint8_t saveAllowed_ = 0;
    bool holding_ = false;  // the renderer is asked to keep the menu's picture under a list or screen
    kovolib::StateFunction<MenuObject> phase_;
    int32_t frameCounter_ = 0;
    std::string playTime_;
};

}  // namespace palvo::menu
