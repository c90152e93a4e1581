#pragma once
// The shop window: buy from one of three goods lists, sell owned items (not key items) back at half price.
// Drawn over the dimmed field in the post pass: a top menu (buy, sell, leave) with the money, a list window of
// ten rows with the description of the item under the cursor, and a quantity window.
//
// How the field opens it: reserve its pool of 1 in the field's load hook; on the SHOP event command freeze the
// field with group bit 4, ObjectManager::Create<ShopObject>(root) and SetShop(0..2) at once; the shop is over
// when the object is dead (flag 0x40000000; hold it by ObjectHandle). Leaving clears group bit 4 from every
// object of kind 8 (the scene's root) itself; the opener clears the rest.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/StateFunction.h"
#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"
#include "game/shop/ShopRules.h"

namespace kovolib {
class Model3D;
}

namespace palvo {
class CursorParts;
class NumberFontParts;
}  // namespace palvo

namespace palvo::shop {

class ShopObject final : public kovolib::Object {
public:
    static constexpr int32_t kDescriptionLines = 3;

    ShopObject() : Object(kKindSceneRoot, kUpdateKeySceneRoot, kDrawKeyShop) {}

    // The screen quad and dimming picture, the three window meshes, 23 texts, the cursor and number resources.
    static void LoadResources();
    static void ReleaseResources();

    // Also puts the field's dialogue box away (MessageWindow::Reset): the keeper's words that led here are over.
    void Init() override;
    // Deletes the three models, both cursors and the six numbers.
    void OnRemove() override;
    void Update() override;
    // The shade over the field.
    void DrawUnder() override;
    void Draw() override;

    // The goods of shop list 0..2 (an empty list outside); called right after creation.
    void SetShop(int32_t list);

    // Inspection (tests).
    enum class Phase { TopMenu, BuyList, BuyQuantity, SellList, SellQuantity };
    Phase phase() const;
    int32_t menuIndex() const { return menuIndex_; }
    const std::vector<int32_t>& goods() const { return goods_; }
    const std::vector<int32_t>& sellable() const { return sellable_; }
    int32_t listRow() const { return place_.row; }
    int32_t listTop() const { return place_.top; }
    int32_t quantity() const { return quantity_; }
    // The row texts as shown (name, price column) and whether the row is grey.
    const std::string& rowName(int32_t row) const { return rowNames_[row]; }
    const std::string& rowPrice(int32_t row) const { return rowPrices_[row]; }
    bool rowGrey(int32_t row) const { return rowGrey_[row]; }
    const std::string& description(int32_t line) const { return description_[line]; }
    // The list cursor animates while it takes the keys; still and grey while the quantity window does.
    bool listCursorActive() const;
    const NumberFontParts* unitPrice() const { return numbers_[kUnitPrice]; }
    const NumberFontParts* moneyAfter() const { return numbers_[kMoneyAfter]; }
    const NumberFontParts* total() const { return numbers_[kTotal]; }
    const NumberFontParts* moneyTop() const { return numbers_[kMoneyTop]; }

private:
    enum Number { kMoneyTop, kMoneyBefore, kUnitPrice, kQuantityShown, kTotal, kMoneyAfter, kNumberCount };

    void TopMenu();
    void BuyList();
    void BuyQuantity();
    void SellList();
    void SellQuantity();

    void Leave();
    // The list phases' scrolling and cancel: true when the frame's keys were used.
    bool ListMovedOrClosed();
    // The quantity phases' cancel (true: back to the list); else step := -1 left, +1 right, 0 neither.
    bool QuantityClosed(int32_t* step);
    void OpenList(bool buying);
    const std::vector<int32_t>& CurrentList() const { return buying_ ? goods_ : sellable_; }
    // The item under the cursor, or 0 when the list has none there.
    int32_t CurrentItem() const;
    void FillRows();
    void FillDescription();
    void ShowQuantity(int32_t unitPrice);
    void ShowListModel(bool shown);
    void ShowQuantityModel(bool shown);
    void ShowMoney();

    int32_t menuIndex_ = 0;
    CursorParts* menuCursor_ = nullptr;  // owned
    std::unique_ptr<kovolib::Model3D> menuModel_;
    std::unique_ptr<kovolib::Model3D> listModel_;
    std::unique_ptr<kovolib::Model3D> quantityModel_;
    NumberFontParts* numbers_[kNumberCount] = {};  // owned
    std::vector<int32_t> goods_;
    std::vector<int32_t> sellable_;
    ListPlace place_;
    CursorParts* listCursor_ = nullptr;  // owned
    int32_t quantity_ = 0;
    bool buying_ = true;
    std::string rowNames_[kShopRows];
    std::string rowPrices_[kShopRows];
    bool rowGrey_[kShopRows] = {};
    std::string description_[kDescriptionLines];
    kovolib::StateFunction<ShopObject> phase_;
};

}  // namespace palvo::shop
