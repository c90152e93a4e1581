/*
 * Shows the owned items as a page of cells and reports the player's pick through a polled result.
 * Init brings the kept cursor place inside the current inventory; each Update then moves that
 * place, refills the texts from it and works out the result, and Draw puts out what Update last
 * wrote. The text ids, pictures and cursor place are function statics shared by all instances, so
 * LoadResources has to run before a list is updated or drawn. The result is reset at the start of
 * each Update, so it must be read between updates.
 */
#include "game/menu/ItemList.h"

#include "game/Buttons.h"
#include "game/battle/interface/HudDraw.h"
#include "game/data/Inventory.h"
#include "game/data/UseItem.h"
#include "game/menu/MenuDraw.h"
#include "game/menu/MenuTexts.h"
#include "game/widget/CursorParts.h"

namespace palvo::menu {
namespace {

constexpr uint32_t kGrey = 0xFF808080u;
constexpr uint32_t kBlack = 0xFF000000u;

struct ListResources {
    kovolib::FONT_ID names[kItemCells] = {};
    kovolib::FONT_ID counts[kItemCells] = {};
    kovolib::FONT_ID description[ItemList::kDescriptionLines] = {};
    SheetQuad frame;
    battle::DimmedScreen dim;
};

ListResources& Resources() {
    static ListResources resources;
    return resources;
}

ItemCursorPosition& Place() {
    static ItemCursorPosition place;
    return place;
}

// Usable from the camp menu: a use item whose use scene is not "battle only".
bool UsableInMenu(const ItemBase* item) {
    // The cast gives null both for a null item and for an item of another type, so either counts
    // as not usable.
    const auto* use = dynamic_cast<const UseItemBase*>(item);
    return use && use->GetKind() == kItemUse && use->GetUseScene() != kUseInBattleOnly;
}

}  // namespace

void ItemList::LoadResources() {
    ListResources& r = Resources();
    // Even cells form the left column and odd cells the right: row 3 holds cells 6 and 7 at y =
    // 180 - 75 = 105. Init computes cells_ with the same numbers, so change both together or the
    // cursor leaves the texts.
    for (int32_t row = 0; row < kItemCells / 2; ++row) {
        const float y = 180.0f - 25.0f * static_cast<float>(row);
        r.names[2 * row] = NewMenuText(-220.0f, y, kMenuTextHeight);
        r.counts[2 * row] = NewMenuText(-40.0f, y, kMenuTextHeight);
        r.names[2 * row + 1] = NewMenuText(30.0f, y, kMenuTextHeight);
        r.counts[2 * row + 1] = NewMenuText(210.0f, y, kMenuTextHeight);
    }
    for (int32_t j = 0; j < kDescriptionLines; ++j)
        r.description[j] = NewMenuText(-230.0f, -170.0f - 20.0f * static_cast<float>(j), kMenuTextHeight);
    r.frame.Load("data/game/interface/menu_item_seve.bmp", 512.0f, 256.0f, 0.0f, 1.0f, 0.0f, 0.5f);
    r.dim.Load();
    CursorParts::LoadResources();
}

void ItemList::ReleaseResources() { CursorParts::ReleaseResources(); }

// Sets the cell without a range check and leaves the page top alone. Init clamps the pair, so call
// this before the list opens.
void ItemList::SetCursor(int32_t cell) { Place().cell = cell; }
ItemCursorPosition ItemList::GetPlace() { return Place(); }
void ItemList::resetPlaceForTest() { Place() = ItemCursorPosition(); }

void ItemList::Init() {
    // The list is a hold line: the camp menu under it may be kept by the renderer while it stands still.
    AddFlags(kovolib::kFlagHoldLine);
    result_ = kChoosing;
    frameCounter_ = 0;
    for (int32_t row = 0; row < kItemCells / 2; ++row) {
        const float y = 180.0f - 25.0f * static_cast<float>(row);
        cells_[2 * row].Set(-220.0f, y);
        cells_[2 * row + 1].Set(30.0f, y);
    }
    // The inventory may have shrunk since the last list, so the place is clamped before the cursor
    // is put on it.
    Place() = ClampItemCursor(Inventory::Instance().GetOwnedListSize(), Place());
    cursor_ = new CursorParts();
    cursor_->SetPositions(cells_, Place().cell, kovolib::Vec2(5.0f, 8.0f));
    cursor_->SetScrollArrows(0.0f, 210.0f, 0.0f, -65.0f, 1.0f);
    cursor_->EnableScrollArrows();
    SetPosition(110.0f, -80.0f, 0.0f);
}

void ItemList::OnRemove() { battle::DeleteOwned(cursor_); }

void ItemList::Update() {
    result_ = kChoosing;
    const int32_t n = Inventory::Instance().GetOwnedListSize();
    SystemHub& hub = SystemHub::Instance();
    ItemCursorPosition& place = Place();
    bool decided = false;
    const struct {
        int32_t button;
        ItemKey key;
    } moves[] = {{kButtonDown, ItemKey::Down}, {kButtonUp, ItemKey::Up}, {kButtonRight, ItemKey::Right},
                 {kButtonLeft, ItemKey::Left}};
    bool moved = false;
    // The first matching key wins and ends the loop, so there is one step per frame: Down held
    // together with Right only moves down.
    for (const auto& m : moves) {
        if (ButtonPressedOrRepeating(m.button)) {
            hub.PlaySe(kSeCursor);
            place = MoveItemCursor(m.key, n, place);
            moved = true;
            break;
        }
    }
    // A frame that moved the cursor cannot also decide, so the item taken is the one the player
    // already saw under the cursor.
    if (!moved && (ButtonPressed(kButtonDecide) || ButtonPressed(kButtonStart)) && frameCounter_ != 0) decided = true;
    if (cursor_) {
        cursor_->SetArrowCounters(ItemUpArrow(place) ? 1 : 0, ItemDownArrow(n, place) ? 1 : 0);
        cursor_->SetPositions(cells_, place.cell, cursor_->GetOffset());
    }
    FillCells(n);
    if (decided) {
        // Only a cell that holds an item gives a result: an empty list or a kept place is never read past the end.
        const int32_t index = place.top + place.cell;
        // With top 4 and cell 3 the index is 7; if 7 items are owned, the last index is 6 and the
        // result stays kChoosing.
        if (index >= 0 && index < n) result_ = Inventory::Instance().GetOwnedIdAt(index);
    }
    // Tested after decide, so when both are pressed in one frame kBack replaces the item id.
    if (ButtonPressed(kButtonCancel) && frameCounter_ != 0) {
        hub.PlaySe(kSeCancel);
        result_ = kBack;
        return;
    }
    ++frameCounter_;
    if (cursor_) cursor_->Update();
}

void ItemList::FillCells(int32_t n) {
    const ListResources& r = Resources();
    kovolib::FontManager& fonts = kovolib::FontManager::Instance();
    const Inventory& inventory = Inventory::Instance();
    const ItemCursorPosition place = Place();
    const ItemBase* described = nullptr;
    for (int32_t i = 0; i < kItemCells; ++i) {
        const int32_t index = place.top + i;
        // Stays null for a cell past the end of the list, which blanks its texts below instead of
        // leaving those of the previous page.
        ItemBase* item = nullptr;
        const int32_t count = index < n ? inventory.GetOwnedAtWithCount(index, item) : 0;
        if (item) {
            SetMenuText(r.names[i], FieldText(item->GetName(), kItemNameSize));
            fonts.Printf(r.counts[i], "%2d", static_cast<int>(count));
            // The colour is display only: Update hands out the id of a grey item as well, so the
            // caller has to deal with it.
            const uint32_t colour = UsableInMenu(item) ? kBlack : kGrey;
            fonts.SetColor(r.names[i], colour, false);
            fonts.SetColor(r.counts[i], colour, false);
        } else {
            SetMenuText(r.names[i], "");
            SetMenuText(r.counts[i], "");
        }
        // An empty cell under the cursor leaves this null, and the description lines are then
        // cleared.
        if (i == place.cell) described = item;
    }
    for (int32_t j = 0; j < kDescriptionLines; ++j)
        SetMenuText(r.description[j],
                    described ? FieldText(described->GetDescriptionLine(j), kItemDescriptionSize) : std::string());
}

void ItemList::DrawUnder() { Resources().dim.Draw(); }

void ItemList::Draw() {
    const ListResources& r = Resources();
    r.frame.Draw(GetPosition().x, GetPosition().y + 50.0f);
    kovolib::FontManager& fonts = kovolib::FontManager::Instance();
    for (int32_t i = 0; i < kItemCells; ++i) {
        fonts.Draw(r.names[i]);
        fonts.Draw(r.counts[i]);
    }
    if (cursor_) cursor_->Draw();
    for (kovolib::FONT_ID line : r.description) fonts.Draw(line);
}

}  // namespace palvo::menu
