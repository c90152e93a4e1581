#pragma once
// The battle menu, opened by the controller in the party turn: use an item, escape, or end the turn. Escape and
// end of turn are only reported (GetResult); the controller decides and closes the menu. Using an item leads
// through the member who uses it, the item and the target, and costs the user an attack and 1 POWER. Cancel in
// the main menu closes the menu itself. Drawn in the post pass.
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/base/StateFunction.h"
#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace palvo {
class CursorParts;
}

namespace palvo::battle {

class MenuObject final : public kovolib::Object {
public:
    enum Result : int32_t { kOpen = -1, kEscape = 1, kEndTurn = 2 };
    enum Entry : int32_t { kEntryItem = 0, kEntryEscape = 1, kEntryEndTurn = 2, kEntryCount = 3 };

    MenuObject() : Object(kKindSceneRoot, kUpdateKeyExitMenu, kDrawKeyMenu) {}

    // Indices 0, result open, both cursor points over party slot 0, the entry cursor; the main menu; post-pass
    // flag.
    void Init() override;
    // Deletes the entry cursor.
    void OnRemove() override;
    // The cursor's animation, then the state.
    void Update() override;

    // -1 open, 1 escape chosen, 2 end of turn chosen.
    int32_t GetResult() const { return result_; }
    int32_t GetEntry() const { return entry_; }
    int32_t GetUser() const { return user_; }
    const kovolib::Vec3& GetUserCursor() const { return userCursor_; }
    bool IsInMainMenu() const { return state_.Is(&MenuObject::MainMenu); }
    bool IsChoosingUser() const { return state_.Is(&MenuObject::ChooseUser); }

private:
    // Entries with wrap; cancel closes the menu; decide (button 10 only) acts on the entry.
    void MainMenu();
    // The directions step among filled party slots; cancel returns to the main menu; decide checks the user.
    void ChooseUser();
    // The user index steps forward (step 1) or back (-1), wrapping, to the next filled party slot; step 0 keeps
    // a filled slot and else seeks forward. At most once round the party; the user cursor follows.
    void StepUser(int32_t step);

    int32_t frameCounter_ = 0;
    int32_t entry_ = 0;
    int32_t user_ = 0;
    int32_t target_ = 0;
    int32_t result_ = kOpen;
    kovolib::Vec3 userCursor_;
    kovolib::Vec3 targetCursor_;
    CursorParts* cursor_ = nullptr;  // owned, deleted in OnRemove
    kovolib::StateFunction<MenuObject> state_;
};

}  // namespace palvo::battle
