/*
 * Runs the battle menu's item list from button presses to a chosen id in result_. Each Update
 * first moves the cursor or takes a decision, then derives the arrows, the cursor's place and the
 * texts from the resulting position, so Draw only has to show them. The cursor position, fonts and
 * text places are statics shared between lists, while the CursorParts object belongs to one list.
 * The usable item count is read from the inventory again on each update, so a list that has become
 * shorter is handled by the same path.
 */
#include "game/battle/interface/BattleItemList.h"

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/ObjectConstants.h"
#include "game/Buttons.h"
#include "game/battle/interface/HudDraw.h"
#include "game/data/Inventory.h"
#include "game/data/ItemBase.h"
#include "game/widget/CursorParts.h"
#include "game/widget/ItemCursor.h"
#include "game/widget/WidgetDraw.h"

namespace palvo::battle {
namespace {

constexpr int32_t kPulse = CursorParts::kArrowPulse;
// Font heights: the glyphs come out about half as tall on the screen, so rows 25 apart take 32 (16 pixels) and
// the description lines 20 apart take 30.
constexpr int32_t kRowTextHeight = 32;
constexpr int32_t kDescriptionHeight = 30;

struct ListResources {
    kovolib::FONT_ID names[BattleItemList::kRows] = {};
    kovolib::FONT_ID counts[BattleItemList::kRows] = {};
    kovolib::FONT_ID description[BattleItemList::kDescriptionLines] = {};
    kovolib::Vec2 namePlaces[BattleItemList::kRows];
    kovolib::Vec2 countPlaces[BattleItemList::kRows];
    kovolib::Vec2 descriptionPlaces[BattleItemList::kDescriptionLines];
    kovolib::TEX_ID panel = kovolib::kFailedTexture;
    DimmedScreen dim;
    kovolib::MDL_ID panelQuad = kovolib::kNoModel;
};

ListResources& Resources() {
    static ListResources resources;
    return resources;
}

// The class's cursor and page: they outlive every list.
menu::ItemCursorPosition& Position() {
    static menu::ItemCursorPosition position;
    return position;
}

// "On" keeps a pulsing arrow pulsing and shows a hidden one.
int32_t ArrowOn(int32_t counter) { return counter == 0 ? 1 : counter; }

}  // namespace

void BattleItemList::LoadResources() {
    ListResources& r = Resources();
    kovolib::FontManager& fonts = kovolib::FontManager::Instance();
    for (int32_t i = 0; i < kRows; ++i) {
        r.names[i] = fonts.Create();
        r.counts[i] = fonts.Create();
    }
    for (kovolib::FONT_ID& line : r.description) line = fonts.Create();
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    r.panel = textures.Load("data/game/interface/menu_item_seve.bmp");
    r.dim.Load();
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    r.panelQuad = renderer.CreateModel2D(512.0f, 256.0f, 0.0f, 0.5f, 0.0f, 1.0f);
    CursorParts::LoadResources();
}

void BattleItemList::ReleaseResources() { CursorParts::ReleaseResources(); }

void BattleItemList::SetCursor(int32_t index) { Position().cell = index; }
int32_t BattleItemList::GetCursor() { return Position().cell; }
int32_t BattleItemList::GetPage() { return Position().top; }
void BattleItemList::resetPositionForTest() { Position() = menu::ItemCursorPosition(); }

void BattleItemList::Init() {
    result_ = kChoosing;
    // Layout takes position_ as the origin of the rows and then shifts it by (110, -30) for the
    // panel, so it needs a cleared position and should run once per Init. A second call would move
    // the rows and the panel by that shift again.
    position_.Clear();
    Layout();
    cursor_ = new CursorParts();
    if (cursor_) {
        // The cursor reads its places from rows_, so this has to follow Layout. The starting cell
        // is the one kept from the previous list.
        cursor_->SetPositions(rows_, Position().cell, kovolib::Vec2(5.0f, 8.0f));
        // With the rows laid out from the origin the arrows come to (0, 210) above the first row
        // and (0, -65) below the last, whose left cell is index kRows - 2.
        cursor_->SetScrollArrows(rows_[0].x + 220.0f, rows_[0].y + 30.0f, rows_[kRows - 2].x + 220.0f,
                                 rows_[kRows - 2].y - 20.0f, 1.0f);
        cursor_->EnableScrollArrows();
    }
    frameCounter_ = 0;
    AddFlags(kovolib::kFlagPostPass);
}

void BattleItemList::Layout() {
    ListResources& r = Resources();
    const float x = position_.x, y = position_.y;
    for (int32_t row = 0; row < kRows / 2; ++row) {
        // Indexes run left to right, then down. Index 5 is the right cell of row 2, at x = -220 +
        // 250 = 30 and y = 180 - 50 = 130.
        const float rowY = y + 180.0f - 25.0f * static_cast<float>(row);
        const float left = x - 220.0f;
        rows_[2 * row].Set(left, rowY);
        rows_[2 * row + 1].Set(left + 250.0f, rowY);
        r.namePlaces[2 * row].Set(left, rowY);
        r.countPlaces[2 * row].Set(left + 180.0f, rowY);
        r.namePlaces[2 * row + 1].Set(left + 250.0f, rowY);
        r.countPlaces[2 * row + 1].Set(left + 430.0f, rowY);
    }
    for (int32_t j = 0; j < kDescriptionLines; ++j)
        r.descriptionPlaces[j].Set(x - 230.0f, y - 170.0f - 20.0f * static_cast<float>(j));
    for (int32_t i = 0; i < kRows; ++i) {
        StylePanelText(r.names[i], r.namePlaces[i], kRowTextHeight);
        StylePanelText(r.counts[i], r.countPlaces[i], kRowTextHeight);
    }
    for (int32_t j = 0; j < kDescriptionLines; ++j)
        StylePanelText(r.description[j], r.descriptionPlaces[j], kDescriptionHeight);
    // The panel picture is drawn here.
    position_.x += 110.0f;
    position_.y -= 30.0f;
}

void BattleItemList::OnRemove() { DeleteOwned(cursor_); }

void BattleItemList::Move(menu::ItemKey key, int32_t n) {
    menu::ItemCursorPosition& at = Position();
    const menu::ItemCursorPosition before = at;
    // The shared position changes even when there is no cursor object; only the arrow work below
    // is skipped then.
    at = menu::MoveItemCursor(key, n, before);
    if (!cursor_) return;
    // A page scrolled starts its arrow's pulse again; a cursor gone round the list's end to its top stops the
    // down arrow's, and one gone round to the last page starts the up arrow's.
    int32_t up = cursor_->GetUpArrow(), down = cursor_->GetDownArrow();
    const bool forward = key == menu::ItemKey::Down || key == menu::ItemKey::Right;
    // Page plus cell gives the item's index in the whole list, so a wrap shows up as a move
    // against the key's direction. Going down from top 20, cell 3 to item 1 gives 1 < 23, which
    // counts as wrapped.
    const int32_t from = before.top + before.cell, to = at.top + at.cell;
    const bool wrapped = forward ? to < from : to > from;
    if (forward) {
        // The 0 set here is not final: later in the same update ArrowOn raises it to 1 if items
        // remain beyond the page.
        if (wrapped) down = 0;
        else if (at.top > before.top) down = menu::ItemDownArrow(n, at) ? kPulse : 0;
    } else if (at.top != before.top || wrapped) {
        // Scrolling back onto the first page gives 0, since nothing lies above it.
        up = at.top != 0 ? kPulse : 0;
    }
    cursor_->SetArrowCounters(up, down);
}

void BattleItemList::Update() {
    const Inventory& inventory = Inventory::Instance();
    const int32_t n = inventory.GetUsableListSize();
    SystemHub& hub = SystemHub::Instance();
    const struct {
        int32_t button;
        menu::ItemKey key;
    } moves[] = {{kButtonDown, menu::ItemKey::Down}, {kButtonUp, menu::ItemKey::Up},
                 {kButtonRight, menu::ItemKey::Right}, {kButtonLeft, menu::ItemKey::Left}};
    bool moved = false;
    // The table's order is the priority when several buttons are down, and the break allows one
    // move per update.
    for (const auto& m : moves) {
        if (ButtonPressedOrRepeating(m.button)) {
            hub.PlaySe(kSeCursor);
            Move(m.key, n);
            moved = true;
            break;
        }
    }
    // A decision pressed in the same update as a move is dropped, so the item taken is the one the
    // cursor already stood on.
    if (!moved && (ButtonPressed(kButtonDecide) || ButtonPressed(kButtonStart)) && frameCounter_ != 0) {
        // The item at the page and row itself: a row index could equal another item's id. A row without an
        // item (no items at all, or a page left beyond a shorter list) uses nothing.
        ItemBase* item = nullptr;
        inventory.GetUsableAt(Position().top + Position().cell, item);
        if (item) {
            hub.PlaySe(kSeDecide);
            result_ = item->GetId();
        } else {
            hub.PlaySe(kSeBuzzer);
        }
    }
    // Without items there is nothing to point at but the first row.
    if (n <= 0) Position() = menu::ItemCursorPosition();
    if (cursor_) {
        // These lines have the last word on the arrows, whatever Move set. With 45 items the page
        // at 20 keeps its down arrow (40 < 45), and the page at 40 loses it (60 >= 45).
        const int32_t o = Position().top;
        const int32_t up = o == 0 ? 0 : ArrowOn(cursor_->GetUpArrow());
        const int32_t down = o + kRows >= n ? 0 : ArrowOn(cursor_->GetDownArrow());
        cursor_->SetArrowCounters(up, down);
        cursor_->SetPositions(rows_, Position().cell, cursor_->GetOffset());
    }
    ShowRows(n);
    // Tested after the decision, so a cancel in the same update replaces an id already chosen. The
    // early return also leaves the frame counter and the cursor's animation where they are.
    if (ButtonPressed(kButtonCancel) && frameCounter_ != 0) {
        hub.PlaySe(kSeCancel);
        result_ = kBack;
        return;
    }
    ++frameCounter_;
    if (cursor_) cursor_->Update();
}

void BattleItemList::ShowRows(int32_t n) {
    const ListResources& r = Resources();
    kovolib::FontManager& fonts = kovolib::FontManager::Instance();
    const Inventory& inventory = Inventory::Instance();
    const int32_t o = Position().top, c = Position().cell;
    const ItemBase* described = nullptr;  // the item under the cursor
    for (int32_t i = 0; i < kRows; ++i) {
        ItemBase* item = nullptr;
        // Past the end of the list the inventory is not asked and item stays null. The row is then
        // printed as empty strings, so it does not keep the text of an item shown there before.
        const int32_t count = o + i < n ? inventory.GetUsableAt(o + i, item) : 0;
        if (item) {
            fonts.Printf(r.names[i], "%s", item->GetName());
            fonts.Printf(r.counts[i], "%2d", static_cast<int>(count));
        } else {
            fonts.Printf(r.names[i], "%s", "");
            fonts.Printf(r.counts[i], "%s", "");
        }
        // Stays null when the cursor's row has no item, which blanks the description lines.
        if (i == c) described = item;
    }
    for (int32_t j = 0; j < kDescriptionLines; ++j)
        fonts.Printf(r.description[j], "%s", described ? described->GetDescriptionLine(j) : "");
}

void BattleItemList::Draw() {
    const ListResources& r = Resources();
    // The dimming comes first, so that the panel, texts and cursor lie over it.
    r.dim.Draw();
    DrawWidgetQuad(r.panel, r.panelQuad, position_);
    kovolib::FontManager& fonts = kovolib::FontManager::Instance();
    for (int32_t i = 0; i < kRows; ++i) {
        fonts.Draw(r.names[i]);
        fonts.Draw(r.counts[i]);
    }
    if (cursor_) cursor_->Draw();
    for (kovolib::FONT_ID line : r.description) fonts.Draw(line);
}

}  // namespace palvo::battle
