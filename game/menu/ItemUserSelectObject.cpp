/*
 * Lets the player spend one item, piece by piece, on a party member or on the whole party. Init
 * builds the panels and picks a target, SetItem then names the item, and each Update handles one
 * button and rewrites the notice, panels and cursor from the party and inventory data. While
 * damage numbers are alive Update does nothing, so uses cannot overlap. The object never kills
 * itself; it raises finished_ and leaves removal to its owner.
 */
#include "game/menu/ItemUserSelectObject.h"

#include <cstdio>

#include "engine/scene/ObjectManager.h"
#include "game/Buttons.h"
#include "game/battle/interface/DamageDraw.h"
#include "game/battle/interface/HudDraw.h"
#include "game/battle/interface/ItemNumberDisplay.h"
#include "game/data/Inventory.h"
#include "game/data/UseItem.h"
#include "game/menu/MenuTexts.h"
#include "game/widget/CursorParts.h"
#include "game/widget/InstantMessage.h"
#include "platform/Cp932.h"

namespace palvo::menu {
namespace {

// Slots 0 and 1 are the upper row, 2 and 3 the lower. Each point lies 220 left of and 5 above the
// slot's entry in kPanelAnchors (slot 0: -100 - 220 = -320, 45 + 5 = 50), so move both tables
// together.
const kovolib::Vec2 kTargetPoints[kPartySlotCount] = {{-320.0f, 50.0f}, {50.0f, 50.0f}, {-320.0f, -155.0f},
                                                      {50.0f, -155.0f}};

battle::ItemNumberDisplay& Numbers() {
    static battle::ItemNumberDisplay display;
    return display;
}

bool Occupied(int32_t slot) { return PartyData::Instance().GetPartySlot(slot) != 0; }

bool WholeParty(const ItemBase* item) {
    const auto* use = dynamic_cast<const UseItemBase*>(item);
    return use && use->GetWholeParty() != 0;
}

}  // namespace

void ItemUserSelectObject::LoadResources() {
    kovolib::ObjectManager::Instance().Reserve<battle::DamageDraw>(4);
    CursorParts::LoadResources();
}

void ItemUserSelectObject::ReleaseResources() { CursorParts::ReleaseResources(); }

void ItemUserSelectObject::Init() {
    target_ = 0;
    finished_ = 0;
    item_ = nullptr;
    itemId_ = 0;
    CreatePanels(panels_, this);
    cursor_ = new CursorParts();
    if (!Occupied(target_)) {
        // Takes the next occupied slot after slot 0; with only slots 2 and 3 filled the target
        // becomes 2. With no slot filled it stays 0.
        for (int32_t k = 1; k < kPartySlotCount; ++k) {
            if (Occupied((target_ + k) % kPartySlotCount)) {
                target_ = (target_ + k) % kPartySlotCount;
                break;
            }
        }
    }
    cursor_->SetPositions(kTargetPoints, target_, kovolib::Vec2(10.0f, 0.0f));
    // The display is a function static, so the pointer stays valid for as long as it is
    // registered; OnRemove unregisters it.
    SetUseItemDisplay(&Numbers());
}

void ItemUserSelectObject::OnRemove() {
    KillPanels(panels_);
    // This goes by kind and not by owner, so effects of this kind created elsewhere go too.
    kovolib::ObjectManager::Instance().KillByKind(kKindEffect);
    SystemHub::Instance().SetNotice("");
    SetUseItemDisplay(nullptr);
    battle::DeleteOwned(cursor_);
}

// Must come after Init, which clears both the item and its id.
void ItemUserSelectObject::SetItem(int32_t id) {
    itemId_ = id;
    item_ = Inventory::Instance().LookupItem(id);
}

void ItemUserSelectObject::Update() {
    // Returning here also holds back the finish test, so after the last piece is used its numbers
    // run out before the screen finishes.
    if (kovolib::ObjectManager::Instance().FindByKind(kKindDamageNumber)) return;
    Inventory& inventory = Inventory::Instance();
    // Past this test item_ is not null, which the notice text below relies on.
    if (!item_ || inventory.GetCount(itemId_) <= 0) {
        finished_ = 1;
        return;
    }
    SystemHub& hub = SystemHub::Instance();
    PartyData& party = PartyData::Instance();
    if (ButtonPressed(kButtonCancel)) {
        hub.PlaySe(kSeCancel);
        finished_ = 1;
    } else if (ButtonPressed(kButtonDecide)) {
        hub.PlaySe(kSeDecide);
        if (WholeParty(item_)) {
            for (int32_t slot = 0; slot < kPartySlotCount; ++slot) {
                if (!Occupied(slot)) continue;
                const kovolib::Vec3& a = kPanelAnchors[slot];
                // The numbers start 20 above the panel's anchor, for slot 0 at y = 45 + 20 = 65.
                inventory.UseOnRecord(itemId_, party.GetSlotStatus(slot), kovolib::Vec3(a.x, a.y + 20.0f, a.z));
            }
        } else if (Occupied(target_)) {
            const kovolib::Vec3& a = kPanelAnchors[target_];
            inventory.UseOnRecord(itemId_, party.GetSlotStatus(target_), kovolib::Vec3(a.x, a.y + 20.0f, a.z));
        }
        // Outside the slot loop, so an item for the whole party costs one piece however many
        // members it reached.
        inventory.Remove(itemId_, 1);
    } else if (!WholeParty(item_)) {
        MoveTarget();
    }
    char text[128];
    std::snprintf(text, sizeof text, "%s : %d%s", FieldText(item_->GetName(), kItemNameSize).c_str(),
                  static_cast<int>(inventory.GetCount(itemId_)), platform::Cp932("個").c_str());
    if (InstantMessage* notice = hub.SetNotice(text)) {
        notice->SetPosition(70.0f, 200.0f, 0.0f);
        notice->SetTextPosition(kovolib::Vec2(-170.0f, 195.0f));
    }
    // Runs after the use, so the panels show the changed records in the same frame.
    RefillPanels(panels_);
    if (cursor_) {
        cursor_->SetPositions(kTargetPoints, target_, cursor_->GetOffset());
        cursor_->Update();
    }
}

void ItemUserSelectObject::MoveTarget() {
    int32_t step = 0;
    int32_t next = target_;
    if (ButtonPressedOrRepeating(kButtonDown)) {
        next = target_ + 2;
        // Wraps within the column: from slot 3, 5 % 2 gives 1; from slot 2, 4 % 2 gives 0. Up does
        // the reverse with its two cases below.
        if (next > 3) next %= 2;
        step = 1;
    } else if (ButtonPressedOrRepeating(kButtonUp)) {
        next = target_ - 2;
        if (next == -2) next = 2;
        if (next == -1) next = 3;
        step = -1;
    } else if (ButtonPressedOrRepeating(kButtonRight)) {
        next = (target_ + 1) % kPartySlotCount;
        step = 1;
    } else if (ButtonPressedOrRepeating(kButtonLeft)) {
        // Adding the slot count first keeps the remainder from going negative: from slot 0, (0 + 4
        // - 1) % 4 is 3.
        next = (target_ + kPartySlotCount - 1) % kPartySlotCount;
        step = -1;
    }
    if (step == 0) return;
    SystemHub::Instance().PlaySe(kSeCursor);
    // Keep stepping the same way to an occupied slot (the heroine always holds one, so this ends).
    for (int32_t k = 0; k < kPartySlotCount && !Occupied(next); ++k) next = (next + step + kPartySlotCount) % kPartySlotCount;
    target_ = next;
}

void ItemUserSelectObject::Draw() {
    if (!cursor_) return;
    // One cursor object is moved and drawn once per occupied slot, then put back on the target.
    if (item_ && WholeParty(item_)) {
        for (int32_t slot = 0; slot < kPartySlotCount; ++slot) {
            if (!Occupied(slot)) continue;
            cursor_->SetPositions(kTargetPoints, slot, cursor_->GetOffset());
            cursor_->Draw();
        }
        cursor_->SetPositions(kTargetPoints, target_, cursor_->GetOffset());
    } else {
        cursor_->Draw();
    }
}

}  // namespace palvo::menu
