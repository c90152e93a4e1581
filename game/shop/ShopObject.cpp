/*
 * Runs the shop screen, where goods are bought and owned items sold. A phase pointer names the
 * method that handles the buttons of the current frame: the top menu opens a buy or sell list, a
 * list opens the quantity window, and cancel goes one step back. Both lists share the rows, the
 * cursor, the place and the quantity window, and buying_ tells which of the two they serve. Meshes
 * and text slots are shared by all shop objects and must be loaded before Init; models, cursors
 * and numbers belong to the object. Row texts are built when something changes, and Draw shows the
 * stored result.
 */
#include "game/shop/ShopObject.h"

#include <cstdio>

#include "engine/render/Model.h"
#include "engine/render/SxMesh.h"
#include "engine/scene/ObjectConstants.h"
#include "engine/scene/ObjectManager.h"
#include "game/Buttons.h"
#include "game/SystemHub.h"
#include "game/battle/interface/HudDraw.h"
#include "game/data/Inventory.h"
#include "game/data/PlayerState.h"
#include "game/menu/MenuDraw.h"
#include "game/menu/MenuTexts.h"
#include "game/widget/CursorParts.h"
#include "game/widget/MessageWindow.h"
#include "game/widget/NumberFontParts.h"
#include "platform/Cp932.h"
#include "platform/RenderDevice.h"

namespace palvo::shop {
namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kGrey = 0xFF808080u;
constexpr int32_t kSeBought = 28;
constexpr int32_t kColourNormal = 5;
// Marks the money left after a purchase when the player cannot pay for the chosen quantity.
constexpr int32_t kColourShortfall = 7;

// In the order of menuIndex_: 0 buys, 1 sells, 2 leaves.
const kovolib::Vec2 kMenuPoints[3] = {{-295.0f, 206.0f}, {-295.0f, 170.0f}, {-295.0f, 134.0f}};
// A table rather than a formula because the spacing is uneven: rows lie 28 apart, except 26
// between 22 and -4 and 30 between -4 and -34.
const float kRowY[kShopRows] = {190.0f, 162.0f, 134.0f, 106.0f, 78.0f, 50.0f, 22.0f, -4.0f, -34.0f, -62.0f};

// The array is static, so the pointer handed to the cursor stays valid after the call; refilling
// it writes the same values again.
const kovolib::Vec2* RowPoints() {
    static kovolib::Vec2 points[kShopRows];
    for (int32_t i = 0; i < kShopRows; ++i) points[i].Set(-100.0f, kRowY[i]);
    return points;
}

// What all shop objects share. The class owns the meshes, and Init passes them on to the models as
// bare pointers.
struct ShopResources {
    menu::SheetQuad screen;
    std::unique_ptr<kovolib::SxMesh> meshes[3];
    kovolib::FONT_ID names[kShopRows] = {};
    kovolib::FONT_ID prices[kShopRows] = {};
    kovolib::FONT_ID description[ShopObject::kDescriptionLines] = {};
};

ShopResources& Resources() {
    static ShopResources resources;
    return resources;
}

const char* const kMeshPaths[3] = {"data/game/shop/menu_00.sx", "data/game/shop/menu_01.sx",
                                   "data/game/shop/menu_02.sx"};

const ItemBase* Item(int32_t id) { return Inventory::Instance().LookupItem(id); }
// An id without a record costs 0 instead of being dereferenced.
int32_t PriceOf(int32_t id) {
    const ItemBase* item = Item(id);
    return item ? item->GetPrice() : 0;
}

}  // namespace

void ShopObject::LoadResources() {
    ShopResources& r = Resources();
    r.screen.Load("data/system/fade.bmp", 400.0f, 300.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    for (int32_t i = 0; i < 3; ++i) r.meshes[i] = battle::LoadClassMesh(kMeshPaths[i]);
    // Name and price of a row are separate texts on the same y, so that each column keeps its own
    // left edge.
    for (int32_t i = 0; i < kShopRows; ++i) {
        r.names[i] = menu::NewMenuText(-100.0f, kRowY[i], 40);
        r.prices[i] = menu::NewMenuText(170.0f, kRowY[i], 40);
    }
    // Each further line lies 23 lower: -185, then -208.
    for (int32_t j = 0; j < kDescriptionLines; ++j)
        r.description[j] = menu::NewMenuText(-130.0f, -185.0f - 23.0f * static_cast<float>(j), 32);
    CursorParts::LoadResources();
    NumberFontParts::LoadResources();
}

void ShopObject::ReleaseResources() {
    ShopResources& r = Resources();
    for (auto& mesh : r.meshes) mesh.reset();
    CursorParts::ReleaseResources();
    NumberFontParts::ReleaseResources();
}

void ShopObject::Init() {
    // The keeper's words that opened the shop are done (the event only waits for the shop to end it): the dialogue
    // box goes now instead of staying under the shop's windows.
    if (MessageWindow* dialogue = SystemHub::Instance().GetFieldMessageWindow()) dialogue->Reset();
    SetPosition(0.0f, 0.0f, 0.0f);
    ShopResources& r = Resources();
    menuModel_ = battle::NewInterfaceModel(r.meshes[0].get());
    listModel_ = battle::NewInterfaceModel(r.meshes[1].get());
    quantityModel_ = battle::NewInterfaceModel(r.meshes[2].get());
    if (menuModel_) {
        menuModel_->SetVisible(true);
        menuModel_->SetAnimating(true);
    }
    ShowListModel(false);
    ShowQuantityModel(false);
    menuIndex_ = 0;
    menuCursor_ = new CursorParts();
    menuCursor_->SetPositions(kMenuPoints, 0, kovolib::Vec2(0.0f, 0.0f));
    // Indexed by the same constants as numbers_, so the order here must follow theirs.
    const kovolib::Vec3 places[kNumberCount] = {{-210.0f, -190.0f, 0.0f}, {220.0f, 10.0f, 0.0f},
                                                {-90.0f, -30.0f, 0.0f},   {10.0f, -30.0f, 0.0f},
                                                {220.0f, -30.0f, 0.0f},   {220.0f, -80.0f, 0.0f}};
    const int32_t money = PlayerState::Instance().GetMoney();
    for (int32_t i = 0; i < kNumberCount; ++i) {
        numbers_[i] = new NumberFontParts();
        numbers_[i]->SetPosition(places[i]);
        numbers_[i]->SetColor(kColourNormal);
        // The three money figures start with the real amount; the others hold -1 until
        // ShowQuantity fills them in.
        const int32_t value = i == kMoneyTop || i == kMoneyBefore || i == kMoneyAfter ? money : -1;
        numbers_[i]->SetNumber(value, i == kMoneyTop ? 18.0f : 20.0f, 0, NumberFontParts::kAlignRight);
    }
    phase_.Set(&ShopObject::TopMenu);
    // A hold line of the post pass: the frozen field under the shop and the shade over it may be kept by the
    // renderer and shown again while they stand still.
    AddFlags(kovolib::kFlagPostPass | kovolib::kFlagHoldLine);
    // Init empties the goods, so SetShop has to be called after it; a list set earlier would be
    // lost.
    goods_.clear();
    std::vector<int32_t> owned, kinds;
    const Inventory& inventory = Inventory::Instance();
    for (int32_t i = 0; i < inventory.GetOwnedListSize(); ++i) {
        const int32_t id = inventory.GetOwnedIdAt(i);
        const ItemBase* item = Item(id);
        owned.push_back(id);
        kinds.push_back(item ? item->GetKind() : kItemKey);  // an id without a record is not offered
    }
    // The sell list is a copy made at this point; SellQuantity takes sold-out ids from it itself.
    sellable_ = BuildSellList(owned, kinds);
    place_ = ListPlace();
    buying_ = true;
    quantity_ = 0;
    listCursor_ = new CursorParts();
    listCursor_->SetPositions(RowPoints(), 0, kovolib::Vec2(5.0f, 10.0f));
    // The arrows sit 180 to the right of the row points, above the first row and below the last:
    // at (80, 220) and (80, -82).
    listCursor_->SetScrollArrows(RowPoints()[0].x + 180.0f, RowPoints()[0].y + 30.0f, RowPoints()[9].x + 180.0f,
                                 RowPoints()[9].y - 20.0f, 1.0f);
    listCursor_->EnableScrollArrows();
    for (int32_t i = 0; i < kShopRows; ++i) {
        rowNames_[i].clear();
        rowPrices_[i].clear();
        rowGrey_[i] = false;
    }
    for (std::string& line : description_) line.clear();
    FillRows();
    FillDescription();
}

void ShopObject::OnRemove() {
    menuModel_.reset();
    listModel_.reset();
    quantityModel_.reset();
    battle::DeleteOwned(menuCursor_);
    battle::DeleteOwned(listCursor_);
    // The loop binds a reference, so DeleteOwned is given the member itself and not a copy of the
    // pointer.
    for (NumberFontParts*& n : numbers_) battle::DeleteOwned(n);
}

void ShopObject::SetShop(int32_t list) { goods_ = Inventory::Instance().GetShopList(list); }

// Worked out from the handler pointer, so there is no second state variable to keep in step. A new
// phase needs its own test here, or it reads as TopMenu and Draw leaves out the list.
ShopObject::Phase ShopObject::phase() const {
    if (phase_.Is(&ShopObject::BuyList)) return Phase::BuyList;
    if (phase_.Is(&ShopObject::BuyQuantity)) return Phase::BuyQuantity;
    if (phase_.Is(&ShopObject::SellList)) return Phase::SellList;
    if (phase_.Is(&ShopObject::SellQuantity)) return Phase::SellQuantity;
    return Phase::TopMenu;
}

// False as well while there is no cursor.
bool ShopObject::listCursorActive() const { return listCursor_ && listCursor_->IsActive(); }

void ShopObject::Update() {
    // Models advance before the handler runs, so a window opened by the handler is first drawn at
    // frame 0 and not already one frame on.
    for (auto* model : {menuModel_.get(), listModel_.get(), quantityModel_.get()})
        if (model) model->AdvanceFrame();
    phase_.Invoke(this);
}

void ShopObject::ShowListModel(bool shown) {
    if (!listModel_) return;
    listModel_->SetVisible(shown);
    listModel_->SetAnimating(shown);
    // Rewound on showing, so the window's animation starts from its beginning at every opening.
    if (shown) listModel_->SetFrame(0);
}

void ShopObject::ShowQuantityModel(bool shown) {
    if (!quantityModel_) return;
    quantityModel_->SetVisible(shown);
    quantityModel_->SetAnimating(shown);
    if (shown) quantityModel_->SetFrame(0);
}

void ShopObject::ShowMoney() {
    numbers_[kMoneyTop]->SetNumber(PlayerState::Instance().GetMoney(), 18.0f, 0, NumberFontParts::kAlignRight);
}

// The index is the scroll offset plus the row on screen: top 3 and row 4 give entry 7. Outside the
// list, as with an empty one, the result is 0, which callers treat as no item.
int32_t ShopObject::CurrentItem() const {
    const std::vector<int32_t>& list = CurrentList();
    const int32_t index = place_.top + place_.row;
    return index >= 0 && index < static_cast<int32_t>(list.size()) ? list[index] : 0;
}

// Cancel and the menu's third entry both end here, so the flag on the scene root is lifted
// whichever way the player goes.
void ShopObject::Leave() {
    Kill();
    kovolib::ObjectManager::Instance().RemoveFlagsByKind(kKindSceneRoot, kGroupCampMenu, false);
}

void ShopObject::TopMenu() {
    menuCursor_->Update();
    SystemHub& hub = SystemHub::Instance();
    // A cursor move uses up the frame, so a button pressed together with it is not looked at.
    // Below, cancel is tested before decide and wins when both are pressed.
    if (menuCursor_->MoveVertical(3, &menuIndex_)) return;
    if (ButtonPressed(kButtonCancel)) {
        hub.PlaySe(kSeCancel);
        Leave();
        return;
    }
    if (!ButtonPressed(kButtonDecide)) return;
    hub.PlaySe(kSeDecide);
    if (menuIndex_ == 2) {
        Leave();
        return;
    }
    OpenList(menuIndex_ == 0);
}

void ShopObject::OpenList(bool buying) {
    // Must be set before FillRows, which takes prices and greying from it. The place is reset too,
    // since an offset from the other list may lie beyond the end of this one.
    buying_ = buying;
    phase_.Set(buying ? &ShopObject::BuyList : &ShopObject::SellList);
    menuCursor_->SetInactive();
    place_ = ListPlace();
    listCursor_->SetPositions(RowPoints(), 0, listCursor_->GetOffset());
    FillRows();
    FillDescription();
    ShowListModel(true);
}

// Rebuilds all visible rows from the list, the money and the inventory. It has to be called after
// a change to any of these or to the scroll offset, because Draw shows only the stored texts.
void ShopObject::FillRows() {
    const ShopResources& r = Resources();
    kovolib::FontManager& fonts = kovolib::FontManager::Instance();
    const Inventory& inventory = Inventory::Instance();
    const int32_t money = PlayerState::Instance().GetMoney();
    const std::vector<int32_t>& list = CurrentList();
    for (int32_t i = 0; i < kShopRows; ++i) {
        const int32_t k = place_.top + i;
        const ItemBase* item = k < static_cast<int32_t>(list.size()) ? Item(list[k]) : nullptr;
        // Rows past the end of the list are emptied, otherwise texts from a longer list or an
        // earlier scroll position would stay.
        if (!item) {
            rowNames_[i].clear();
            rowPrices_[i].clear();
            rowGrey_[i] = false;
        } else {
            const int32_t id = list[k];
            const int32_t owned = inventory.GetCount(id), bag = inventory.GetFreeCount(id);
            const int32_t price = buying_ ? item->GetPrice() : SellPrice(item->GetPrice());
            // The same tests with the same inputs as in BuyList and SellList, so a grey row is one
            // that answers decide with the buzzer.
            rowGrey_[i] = buying_ ? !CanBuy(money, item->GetPrice(), owned) : !CanSell(bag);
            rowNames_[i] = menu::FieldText(item->GetName(), kItemNameSize);
            char text[96];
            // Fixed widths keep the columns in line: a price of 150 with 3 free of 5 owned gives
            // 150 padded to seven places, the currency suffix, then " 3/ 5". Three ints of at most
            // 11 characters, the suffix and the slash fit easily in 96 bytes.
            std::snprintf(text, sizeof text, "%7d%s%2d/%2d", static_cast<int>(price),
                          platform::Cp932("円　").c_str(), static_cast<int>(bag), static_cast<int>(owned));
            rowPrices_[i] = text;
        }
        const uint32_t colour = rowGrey_[i] ? kGrey : kBlack;
        fonts.SetColor(r.names[i], colour, false);
        fonts.SetColor(r.prices[i], colour, false);
        menu::SetMenuText(r.names[i], rowNames_[i]);
        menu::SetMenuText(r.prices[i], rowPrices_[i]);
    }
}

// Follows the item under the cursor, so it is needed when the place or the list changes; with no
// item the lines are emptied.
void ShopObject::FillDescription() {
    const ShopResources& r = Resources();
    const ItemBase* item = Item(CurrentItem());
    for (int32_t j = 0; j < kDescriptionLines; ++j) {
        description_[j] = item ? menu::FieldText(item->GetDescriptionLine(j), kItemDescriptionSize) : std::string();
        menu::SetMenuText(r.description[j], description_[j]);
    }
}

// The part common to both lists. True means that the frame's input has been used, and the caller
// then returns without testing decide.
bool ShopObject::ListMovedOrClosed() {
    listCursor_->Update();
    const int32_t size = static_cast<int32_t>(CurrentList().size());
    if (listCursor_->MoveVerticalPaged(kShopRows, size, &place_.row, &place_.top)) {
        FillRows();
        FillDescription();
        return true;
    }
    if (ButtonPressed(kButtonCancel)) {
        SystemHub::Instance().PlaySe(kSeCancel);
        phase_.Set(&ShopObject::TopMenu);
        listCursor_->SetInactive();
        ShowListModel(false);
        return true;
    }
    return false;
}

// The part common to both quantity windows. True means that the window was closed and the caller
// must stop; otherwise step holds -1, 0 or 1, with left winning over right. The sound answers the
// press itself, before the caller works out the new quantity.
bool ShopObject::QuantityClosed(int32_t* step) {
    *step = 0;
    if (ButtonPressed(kButtonCancel)) {
        SystemHub::Instance().PlaySe(kSeCancel);
        phase_.Set(buying_ ? &ShopObject::BuyList : &ShopObject::SellList);
        ShowQuantityModel(false);
        return true;
    }
    if (ButtonPressedOrRepeating(kButtonLeft)) {
        *step = -1;
    } else if (ButtonPressedOrRepeating(kButtonRight)) {
        *step = 1;
    }
    if (*step != 0) SystemHub::Instance().PlaySe(kSeCursor);
    return false;
}

void ShopObject::BuyList() {
    if (ListMovedOrClosed() || !ButtonPressed(kButtonDecide)) return;
    SystemHub& hub = SystemHub::Instance();
    const int32_t id = CurrentItem();
    const ItemBase* item = Item(id);
    const int32_t money = PlayerState::Instance().GetMoney();
    // An empty goods list has nothing under the cursor: refused like an item that cannot be bought.
    if (!item || !CanBuy(money, item->GetPrice(), Inventory::Instance().GetCount(id))) {
        hub.PlaySe(kSeBuzzer);
        return;
    }
    hub.PlaySe(kSeDecide);
    phase_.Set(&ShopObject::BuyQuantity);
    listCursor_->SetInactive();
    ShowQuantityModel(true);
    // Starts at 1 at each opening, so a quantity from an earlier purchase or a cancelled one is
    // not carried over.
    quantity_ = 1;
    ShowQuantity(item->GetPrice());
}

// Fills the window for the current quantity_. The caller passes the price that applies, the full
// one for buying or the SellPrice result for selling. Selling 3 at 150 with 1000 in hand shows a
// total of 450 and 1450 afterwards.
void ShopObject::ShowQuantity(int32_t unitPrice) {
    const int32_t money = PlayerState::Instance().GetMoney();
    const int32_t align = NumberFontParts::kAlignRight;
    numbers_[kMoneyBefore]->SetNumber(money, 20.0f, 0, align);
    numbers_[kUnitPrice]->SetNumber(unitPrice, 20.0f, 0, align);
    numbers_[kQuantityShown]->SetNumber(quantity_, 20.0f, 0, align);
    if (buying_) {
        const BuyOutcome out = PriceBuy(money, unitPrice, quantity_);
        numbers_[kTotal]->SetNumber(out.total, 20.0f, 0, align);
        numbers_[kMoneyAfter]->SetColor(out.shortfall ? kColourShortfall : kColourNormal);
        numbers_[kMoneyAfter]->SetNumber(out.shown, 20.0f, 0, align);
    } else {
        numbers_[kTotal]->SetNumber(unitPrice * quantity_, 20.0f, 0, align);
        // Buying and selling share this number, so the colour is set here again; a shortfall
        // colour left by a purchase would otherwise stay.
        numbers_[kMoneyAfter]->SetColor(kColourNormal);
        numbers_[kMoneyAfter]->SetNumber(money + unitPrice * quantity_, 20.0f, 0, align);
    }
}

void ShopObject::BuyQuantity() {
    SystemHub& hub = SystemHub::Instance();
    Inventory& inventory = Inventory::Instance();
    const int32_t id = CurrentItem();
    const int32_t price = PriceOf(id);
    int32_t step = 0;
    if (QuantityClosed(&step)) return;
    if (step != 0) {
        quantity_ = StepBuyQuantity(quantity_, step, inventory.GetCount(id));
        ShowQuantity(price);
        return;
    }
    if (!ButtonPressed(kButtonDecide)) return;
    PlayerState& state = PlayerState::Instance();
    // The list's check did not know the quantity, so the whole sum is tested here. With 1000 in
    // hand and a price of 400, 3 pieces (1200) are refused and 2 (800) go through; a sum equal to
    // the money is accepted. After a refusal the window stays open, so the quantity can be
    // lowered.
    if (price * quantity_ > state.GetMoney()) {
        hub.PlaySe(kSeBuzzer);
        return;
    }
    hub.PlaySe(kSeBought);
    inventory.Add(id, quantity_, quantity_);
    state.AddMoney(-price * quantity_);
    ShowMoney();
    // Less money can turn other rows grey too, so all rows are rebuilt. The description stays, as
    // the cursor is still on the same item.
    FillRows();
    phase_.Set(&ShopObject::BuyList);
    ShowQuantityModel(false);
}

void ShopObject::SellList() {
    if (ListMovedOrClosed() || !ButtonPressed(kButtonDecide)) return;
    SystemHub& hub = SystemHub::Instance();
    const int32_t id = CurrentItem();
    const ItemBase* item = Item(id);
    // Tests the free count and not the owned one, so an item whose pieces are all in use is
    // refused.
    if (!item || !CanSell(Inventory::Instance().GetFreeCount(id))) {
        hub.PlaySe(kSeBuzzer);
        return;
    }
    hub.PlaySe(kSeDecide);
    phase_.Set(&ShopObject::SellQuantity);
    listCursor_->SetInactive();
    ShowQuantityModel(true);
    quantity_ = 1;
    ShowQuantity(SellPrice(item->GetPrice()));
}

void ShopObject::SellQuantity() {
    SystemHub& hub = SystemHub::Instance();
    Inventory& inventory = Inventory::Instance();
    const int32_t id = CurrentItem();
    const int32_t unit = SellPrice(PriceOf(id));
    int32_t step = 0;
    if (QuantityClosed(&step)) return;
    if (step != 0) {
        quantity_ = StepSellQuantity(quantity_, step, inventory.GetFreeCount(id));
        ShowQuantity(unit);
        return;
    }
    // Id 0 means that nothing is under the cursor. Stopping here also keeps the erase below from
    // using an index outside the list.
    if (!ButtonPressed(kButtonDecide) || id == 0) return;
    PlayerState::Instance().AddMoney(unit * quantity_);
    ShowMoney();
    // With none left the id leaves the sell list. The place is then fitted to the shorter list
    // before the cursor and the description are set from it, since another item may now be under
    // the cursor.
    if (inventory.Remove(id, quantity_) <= 0) {
        sellable_.erase(sellable_.begin() + (place_.top + place_.row));
        place_ = AfterItemRemoved(place_, static_cast<int32_t>(sellable_.size()));
        listCursor_->SetPositions(RowPoints(), place_.row, listCursor_->GetOffset());
        FillDescription();
    }
    // Needed in both cases: either the counts of the row have changed or the rows after it have
    // moved up.
    FillRows();
    hub.PlaySe(kSeBought);
    phase_.Set(&ShopObject::SellList);
    ShowQuantityModel(false);
}

// Draws the shade with depth writes off, then puts the previous setting back for whatever is drawn
// next.
void ShopObject::DrawUnder() {
    platform::RenderDevice* device = kovolib::RenderManager::Instance().GetDevice();
    const uint32_t zWrite = device ? device->GetRenderState(platform::RS::ZWriteEnable) : 1;
    if (device) device->SetRenderState(platform::RS::ZWriteEnable, 0);
    Resources().screen.Draw(0.0f, 0.0f, 0.5f);
    if (device) device->SetRenderState(platform::RS::ZWriteEnable, zWrite);
}

void ShopObject::Draw() {
    platform::RenderDevice* device = kovolib::RenderManager::Instance().GetDevice();
    const uint32_t zWrite = device ? device->GetRenderState(platform::RS::ZWriteEnable) : 1;
    // With depth writes off, nothing drawn here can hide a later part through the depth buffer, so
    // the order of the calls decides what lies on top.
    if (device) device->SetRenderState(platform::RS::ZWriteEnable, 0);
    const ShopResources& r = Resources();
    battle::DrawInterfaceModel(menuModel_.get(), kovolib::Vec3());
    menuCursor_->Draw();
    numbers_[kMoneyTop]->Draw();
    battle::DrawInterfaceModel(listModel_.get(), kovolib::Vec3());
    const Phase p = phase();
    kovolib::FontManager& fonts = kovolib::FontManager::Instance();
    if (p != Phase::TopMenu) {
        listCursor_->Draw();
        for (int32_t i = 0; i < kShopRows; ++i) {
            fonts.Draw(r.names[i]);
            fonts.Draw(r.prices[i]);
        }
        for (kovolib::FONT_ID line : r.description) fonts.Draw(line);
    }
    if (p == Phase::BuyQuantity || p == Phase::SellQuantity) {
        // A second shade covers the menu and the list, and the quantity window goes over it. The
        // loop starts at kMoneyBefore because the top money figure has already been drawn beneath
        // the shade.
        r.screen.Draw(0.0f, 0.0f, 0.5f);
        battle::DrawInterfaceModel(quantityModel_.get(), kovolib::Vec3());
        for (int32_t i = kMoneyBefore; i < kNumberCount; ++i) numbers_[i]->Draw();
    }
    if (device) device->SetRenderState(platform::RS::ZWriteEnable, zWrite);
}

}  // namespace palvo::shop
