#pragma once
// The battle menu, opened by the controller in the party turn: use an item, escape, or end the turn. Escape and
// end of turn are only reported (GetResult); the controller decides and closes the menu. Using an item leads
// through the member who uses it, the item (the item list) and the target, and costs the user an attack and 1
// POWER; the item's name then shows for 121 updates before the main menu returns. Cancel steps back one level;
// in the main menu it closes the menu itself. Drawn in the post pass.
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/base/StateFunction.h"
#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace palvo {
class CursorParts;
class UseItemBase;
}  // namespace palvo

namespace palvo::battle {

class BattleItemList;

class MenuObject final : public kovolib::Object {
public:
    enum Result : int32_t { kOpen = -1, kEscape = 1, kEndTurn = 2 };
    enum Entry : int32_t { kEntryItem = 0, kEntryEscape = 1, kEntryEndTurn = 2, kEntryCount = 3 };
    // Whom an item acts on: the item's whole-party word read as its target scope.
    enum Scope : int32_t { kOneMember = 0, kAllMembers = 1, kOneEnemy = 2, kAllEnemies = 3 };
    static constexpr int32_t kUsedItemUpdates = 120;  // the name shows until the update after this many

    MenuObject() : Object(kKindSceneRoot, kUpdateKeyExitMenu, kDrawKeyMenu) {}

    // The dimming, panel and target-cursor pictures with their quads, the cursor's resources and the item
    // list's pool of one.
    static void LoadResources();
    static void ReleaseResources();

    // Indices 0, result open, both cursor points over party slot 0, the entry cursor; the main menu; post-pass
    // flag.
    void Init() override;
    // Deletes the entry cursor.
    void OnRemove() override;
    // The cursor's animation, then the state.
    void Update() override;
    // Main menu: the dimmed screen, the panel and the entry cursor. Choosing the user: the cursor over the user.
    // Choosing the target: the cursor over it, or over every filled slot of the side a whole-side item acts on.
    void Draw() override;

    // -1 open, 1 escape chosen, 2 end of turn chosen.
    int32_t GetResult() const { return result_; }
    int32_t GetEntry() const { return entry_; }
    int32_t GetUser() const { return user_; }
    int32_t GetTarget() const { return target_; }
    const kovolib::Vec3& GetUserCursor() const { return userCursor_; }
    const kovolib::Vec3& GetTargetCursor() const { return targetCursor_; }
    // The item chosen last (null before one was).
    const UseItemBase* GetItem() const { return item_; }
    // Null when no list is open.
    BattleItemList* GetItemList() const;
    bool IsInMainMenu() const { return state_.Is(&MenuObject::MainMenu); }
    bool IsChoosingUser() const { return state_.Is(&MenuObject::ChooseUser); }
    bool IsChoosingItem() const { return state_.Is(&MenuObject::ChooseItem); }
    bool IsChoosingTarget() const { return state_.Is(&MenuObject::ChooseTarget); }
    bool IsShowingUsedItem() const { return state_.Is(&MenuObject::ShowUsedItem); }

    // The scope of an item; a word outside 0..3 acts on the whole party, as it does in the camp menu.
    static int32_t ScopeOf(const UseItemBase& item);

private:
    // Entries with wrap; cancel closes the menu; decide (button 10 only) acts on the entry.
    void MainMenu();
    // The directions step among filled party slots; cancel returns to the main menu; decide opens the item
    // list for a user with POWER and an attack left.
    void ChooseUser();
    // Polls the list: back to the user, or on to the target of the item chosen.
    void ChooseItem();
    // The directions move the target as the scope allows; cancel opens the list again; decide uses the item.
    void ChooseTarget();
    // The item's name on the caption line until the main menu returns.
    void ShowUsedItem();
    // Opens the item list (its pool refusing leaves the state as it is); false when it could not.
    bool OpenItemList();
    // The item on its targets, one taken from the inventory, the user's attack and POWER.
    void UseItem();

    int32_t frameCounter_ = 0;
    int32_t entry_ = 0;
    int32_t user_ = 0;
    const UseItemBase* item_ = nullptr;  // owned by the item database for the whole run
    int32_t target_ = 0;
    int32_t result_ = kOpen;
    kovolib::Vec3 userCursor_;
    kovolib::Vec3 targetCursor_;
    kovolib::ObjectHandle<BattleItemList> list_;
    CursorParts* cursor_ = nullptr;  // owned, deleted in OnRemove
    kovolib::StateFunction<MenuObject> state_;
};

}  // namespace palvo::battle
