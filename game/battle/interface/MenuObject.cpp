/*
 * Runs the battle menu as a state machine: Update invokes the current state function and Draw
 * tests the same state to choose what to show. Using an item goes from MainMenu through
 * ChooseUser, ChooseItem, ChooseTarget and ShowUsedItem back to MainMenu, and the chosen user,
 * item and target are kept in members between these steps. StepSlot moves a slot index and its
 * cursor point together so that they agree. The item list is an object of its own, which
 * ChooseItem polls through a handle.
 */
#include "game/battle/interface/MenuObject.h"

#include <string>

#include "engine/base/SystemLog.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/ObjectConstants.h"
#include "engine/scene/ObjectManager.h"
#include "game/Buttons.h"
#include "game/SystemHub.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/interface/BattleItemList.h"
#include "game/battle/interface/HudDraw.h"
#include "game/battle/interface/ItemNumberDisplay.h"
#include "game/data/Inventory.h"
#include "game/data/ItemDatabase.h"
#include "game/data/UseItem.h"
#include "game/widget/CursorParts.h"
#include "game/widget/InstantMessage.h"
#include "game/widget/WidgetDraw.h"
#include "platform/Cp932.h"

namespace palvo::battle {
namespace {

// The entries in the 2D interface space, top to bottom.
const kovolib::Vec2 kEntryPoints[MenuObject::kEntryCount] = {{-200.0f, 100.0f}, {-200.0f, 70.0f}, {-200.0f, 40.0f}};
constexpr int32_t kNoticeFrames = 60;

struct MenuResources {
    DimmedScreen dim;
    kovolib::TEX_ID panel = kovolib::kFailedTexture;
    kovolib::TEX_ID pointer = kovolib::kFailedTexture;
    kovolib::MDL_ID panelQuad = kovolib::kNoModel;
    kovolib::ModelRect* pointerRect = nullptr;
};

MenuResources& Resources() {
    static MenuResources resources;
    return resources;
}

const std::string& ChooseUserCaption() { return platform::Cp932("使用するキャラクターを選択して下さい"); }

void PlaySe(int32_t id) { SystemHub::Instance().PlaySe(id); }

BattleUnit* SlotUnit(bool enemySide, int32_t slot) {
    return enemySide ? current::GetEnemy(slot) : current::GetPartyUnit(slot);
}

// Both a missing unit and a slot filler count as not filled, so callers need no null check of
// their own.
bool IsFilled(const BattleUnit* unit) { return unit && !unit->IsEmptySlot(); }

// The index steps forward (step 1) or back (-1), wrapping, to the next filled slot of the side; step 0 keeps a
// filled slot and else seeks forward. At most once round the side (a side without a filled slot leaves the
// index where it is); the cursor point follows.
void StepSlot(bool enemySide, int32_t step, int32_t& index, kovolib::Vec3& cursor) {
    // The remainder of a negative number is negative in C++, so the slot count is added before the
    // second remainder: stepping back from 0 gives -1, which becomes kPartySlots - 1.
    const auto wrap = [](int32_t i) { return (i % kPartySlots + kPartySlots) % kPartySlots; };
    const int32_t direction = step < 0 ? -1 : 1;
    // A real step starts beside the current slot and reaches that slot itself on the last try, so
    // a lone filled slot is simply chosen again.
    int32_t i = step == 0 ? wrap(index) : wrap(index + direction);
    for (int32_t tries = 0; tries < kPartySlots; ++tries, i = wrap(i + direction)) {
        const BattleUnit* unit = SlotUnit(enemySide, i);
        if (IsFilled(unit)) {
            index = i;
            cursor = CursorPointOver(*unit);
            return;
        }
    }
}

// The direction pressed this frame: 1 for down and right, -1 for up and left, 0 for none.
int32_t DirectionPressed() {
    // Down and right are tested first and win when opposite directions are pressed in the same
    // frame.
    if (ButtonPressed(kButtonDown) || ButtonPressed(kButtonRight)) return 1;
    if (ButtonPressed(kButtonUp) || ButtonPressed(kButtonLeft)) return -1;
    return 0;
}

bool DecidePressed() { return ButtonPressed(kButtonDecide) || ButtonPressed(kButtonStart); }

void DrawPointer(const kovolib::Vec3& at) {
    const MenuResources& r = Resources();
    DrawScreenRect(r.pointer, r.pointerRect, at.x, at.y);
}

}  // namespace

void MenuObject::LoadResources() {
    MenuResources& r = Resources();
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    r.dim.Load();
    r.panel = textures.Load("data/game/interface/tile02.bmp");
    r.pointer = textures.Load("data/game/interface/cursor_01.bmp");
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    r.panelQuad = renderer.CreateModel2D(128.0f, 64.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    // The rectangle is owned through a raw pointer, so a second load must not overwrite one that
    // still exists. ReleaseResources clears the pointer, which lets the next load make a new one.
    if (!r.pointerRect) r.pointerRect = NewCentredScreenRect(64.0f, 64.0f);
    CursorParts::LoadResources();
    kovolib::ObjectManager::Instance().Reserve<BattleItemList>(1);
}

void MenuObject::ReleaseResources() {
    MenuResources& r = Resources();
    DeleteOwned(r.pointerRect);
    CursorParts::ReleaseResources();
}

int32_t MenuObject::ScopeOf(const UseItemBase& item) {
    const int32_t scope = item.GetWholeParty();
    return scope >= kOneMember && scope <= kAllEnemies ? scope : kAllMembers;
}

void MenuObject::Init() {
    frameCounter_ = 0;
    entry_ = 0;
    user_ = 0;
    item_ = nullptr;
    target_ = 0;
    result_ = kOpen;
    const BattleUnit* first = current::GetPartyUnit(0);
    userCursor_ = first ? CursorPointOver(*first) : kovolib::Vec3();
    targetCursor_ = userCursor_;
    list_.Reset();
    cursor_ = new CursorParts();
    if (cursor_) cursor_->SetPositions(kEntryPoints, 0, kovolib::Vec2(0.0f, 5.0f));
    state_.Set(&MenuObject::MainMenu);
    AddFlags(kovolib::kFlagPostPass);
}

void MenuObject::OnRemove() { DeleteOwned(cursor_); }

BattleItemList* MenuObject::GetItemList() const { return list_.Get(); }

void MenuObject::Update() {
    // The entry cursor keeps animating in the other states too, although it is drawn only in the
    // main menu.
    if (cursor_) cursor_->Update();
    state_.Invoke(this);
}

void MenuObject::MainMenu() {
    // The cursor moves before the buttons are read, so a decide in the same frame acts on the
    // entry just reached.
    if (cursor_) cursor_->MoveVertical(kEntryCount, &entry_);
    if (ButtonPressed(kButtonCancel)) {
        PlaySe(kSeCancel);
        // Cancel leaves result_ alone, so a menu closed this way reports neither escape nor end of
        // turn. The return keeps a decide pressed in the same frame from being acted on.
        Kill();
        return;
    }
    if (!ButtonPressed(kButtonDecide)) return;
    switch (entry_) {
        case kEntryItem:
            PlaySe(kSeDecide);
            state_.Set(&MenuObject::ChooseUser);
            SystemHub::Instance().SetCaption(ChooseUserCaption());
            // The slot last chosen when it is filled, else the next filled one forward.
            StepSlot(false, 0, user_, userCursor_);
            break;
        case kEntryEscape:
            if (current::IsEscapeForbidden()) {
                PlaySe(kSeBuzzer);
                if (InstantMessage* notice =
                        SystemHub::Instance().SetNotice(platform::Cp932("ちょっと、まだ戦いは終わってないわよ")))
                    notice->SetDisplayFrames(kNoticeFrames);
            } else {
                PlaySe(kSeDecide);
            }
            result_ = kEscape;  // the controller ignores it while escape is forbidden and closes the menu
            break;
        case kEntryEndTurn:
            PlaySe(kSeDecide);
            result_ = kEndTurn;
            break;
        default:
            break;
    }
}

void MenuObject::ChooseUser() {
    if (const int32_t step = DirectionPressed()) {
        PlaySe(kSeCursor);
        StepSlot(false, step, user_, userCursor_);
        // The prompt is set again because a refused choice may have replaced it with the message
        // about missing POWER or attacks.
        SystemHub::Instance().SetCaption(ChooseUserCaption());
    }
    if (ButtonPressed(kButtonCancel)) {
        PlaySe(kSeCancel);
        SystemHub::Instance().SetCaption("");
        state_.Set(&MenuObject::MainMenu);
        return;
    }
    if (!DecidePressed()) return;
    const BattleUnit* user = current::GetPartyUnit(user_);
    // This is where the price is checked: UseItem later takes an attack and 1 POWER without
    // testing again. A gauge of 0.99 is refused, while 1.0 passes and ends at 0.
    if (!IsFilled(user) || user->GetStatusRecord().powerGauge < 1.0f || !user->HasAttacksLeft()) {
        PlaySe(kSeBuzzer);
        SystemHub::Instance().SetCaption(platform::Cp932("ＰＯＷＥＲもしくは攻撃回数が足りません"));
        return;
    }
    PlaySe(kSeDecide);
    // The list opens on the first row of the page shown last.
    BattleItemList::SetCursor(0);
    // When no list can be made, the state and the prompt stay as they are and the next decide
    // tries again.
    if (!OpenItemList()) return;
    SystemHub::Instance().SetCaption("");
    state_.Set(&MenuObject::ChooseItem);
}

// The state is left to the callers, since the list is opened both from ChooseUser and by a cancel
// in ChooseTarget.
bool MenuObject::OpenItemList() {
    BattleItemList* list = kovolib::ObjectManager::Instance().Create<BattleItemList>(this);
    list_ = list;
    return list != nullptr;
}

void MenuObject::ChooseItem() {
    BattleItemList* list = list_.Get();
    // A list that no longer exists counts as back, so the menu cannot wait for ever on an answer
    // that will not come.
    const int32_t result = list ? list->GetResult() : BattleItemList::kBack;
    if (result == BattleItemList::kChoosing) return;
    const ItemBase* chosen = result == BattleItemList::kBack ? nullptr : ItemDatabase::Instance().Find(result);
    // The list is closed before the result is judged, so it goes away on every path; returning
    // from the target choice opens a new one.
    if (list) list->Kill();
    list_.Reset();
    // Going back and an unknown id both give null and return quietly to the user choice; only an
    // item of another kind is logged.
    if (!chosen || chosen->GetKind() != kItemUse) {
        if (chosen) kovolib::SystemLog::Instance().Printf("MenuObject::ChooseItem Error::item %d is no use item",
                                                          static_cast<int>(result));
        state_.Set(&MenuObject::ChooseUser);
        SystemHub::Instance().SetCaption(ChooseUserCaption());
        return;
    }
    // The cast has no check of its own and relies on the kind test above. From here on item_ is
    // set, which ChooseTarget and UseItem need because they use it without a null check.
    item_ = static_cast<const UseItemBase*>(chosen);
    state_.Set(&MenuObject::ChooseTarget);
    SystemHub::Instance().SetCaption(platform::Cp932("効果対象キャラクターを選択して下さい"));
    const int32_t scope = ScopeOf(*item_);
    if (scope == kOneEnemy || scope == kAllEnemies) {
        // target_ may still hold a party slot from an earlier item, so step 0 keeps it only if
        // that enemy slot is filled and otherwise seeks forward.
        StepSlot(true, 0, target_, targetCursor_);
    } else {
        // An item for the party starts on its user, whose slot was found filled when it was
        // chosen.
        target_ = user_;
        if (const BattleUnit* user = current::GetPartyUnit(user_)) targetCursor_ = CursorPointOver(*user);
    }
}

void MenuObject::ChooseTarget() {
    const int32_t scope = ScopeOf(*item_);
    if (ButtonPressed(kButtonCancel)) {
        PlaySe(kSeCancel);
        SystemHub::Instance().SetCaption("");
        // The list opens again where it was.
        if (OpenItemList()) state_.Set(&MenuObject::ChooseItem);
        return;
    }
    // With a whole-side scope the sound plays but neither branch below moves anything, since there
    // is no single target to move.
    if (const int32_t step = DirectionPressed()) {
        PlaySe(kSeCursor);
        if (scope == kOneMember) StepSlot(false, step, target_, targetCursor_);
        if (scope == kOneEnemy) StepSlot(true, 1, target_, targetCursor_);  // enemies step forward only
    }
    if (!DecidePressed()) return;
    PlaySe(kSeDecide);
    UseItem();
    SystemHub::Instance().SetCaption(item_->GetName());
    // The last item left the counter at 121; without this reset the next name would vanish on its
    // first update.
    frameCounter_ = 0;
    state_.Set(&MenuObject::ShowUsedItem);
}

void MenuObject::UseItem() {
    const int32_t id = item_->GetId();
    const int32_t scope = ScopeOf(*item_);
    Inventory& inventory = Inventory::Instance();
    {
        // The heal and lives numbers rise over the units.
        const ScopedItemNumbers numbers;
        if (scope == kOneMember || scope == kOneEnemy) {
            inventory.UseOnUnit(id, SlotUnit(scope == kOneEnemy, target_));
        } else {
            // Empty slots are passed over, so a whole-side item acts once on each filled slot.
            for (int32_t i = 0; i < kPartySlots; ++i) {
                BattleUnit* unit = SlotUnit(scope == kAllEnemies, i);
                if (IsFilled(unit)) inventory.UseOnUnit(id, unit);
            }
        }
    }
    // One item is taken however many units it acted on, so this stands outside the loop.
    inventory.Remove(id, 1);
    // The price falls on the user, not on the target: a gauge of 2.5 drops to 1.5.
    if (BattleUnit* user = current::GetPartyUnit(user_)) {
        user->UseAttack();
        user->GetStatusRecord().powerGauge -= 1.0f;
    }
}

void MenuObject::ShowUsedItem() {
    // The counter rises before the test: updates 1 to 120 return here, and update 121 clears the
    // name.
    if (++frameCounter_ <= kUsedItemUpdates) return;
    SystemHub::Instance().SetCaption("");
    state_.Set(&MenuObject::MainMenu);
}

// Nothing is drawn here while the item list is open or the used item's name is showing.
void MenuObject::Draw() {
    const MenuResources& r = Resources();
    if (state_.Is(&MenuObject::MainMenu)) {
        r.dim.Draw();
        DrawWidgetQuad(r.panel, r.panelQuad, kovolib::Vec3(-120.0f, 70.0f, 0.0f));
        if (cursor_) cursor_->Draw();
    } else if (state_.Is(&MenuObject::ChooseUser)) {
        DrawPointer(userCursor_);
    } else if (state_.Is(&MenuObject::ChooseTarget) && item_) {
        const int32_t scope = ScopeOf(*item_);
        if (scope == kAllMembers || scope == kAllEnemies) {
            // These points are worked out afresh on each draw, while a single target uses the
            // point stored when the cursor last moved.
            for (int32_t i = 0; i < kPartySlots; ++i) {
                const BattleUnit* unit = SlotUnit(scope == kAllEnemies, i);
                if (IsFilled(unit)) DrawPointer(CursorPointOver(*unit));
            }
        } else {
            DrawPointer(targetCursor_);
        }
    }
}

}  // namespace palvo::battle
