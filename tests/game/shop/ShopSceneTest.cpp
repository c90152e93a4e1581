// The shop on the generated data: buying with the quantity window, selling out the last and the only row, an
// empty goods list, leaving, and what it draws.
#include <gtest/gtest.h>

#include "game/Buttons.h"
#include "game/SystemHub.h"
#include "game/data/Inventory.h"
#include "game/data/PlayerState.h"
#include "game/shop/ShopObject.h"
#include "game/widget/MessageWindow.h"
#include "game/widget/NumberFontParts.h"
#include "platform/Cp932.h"
#include "tests/game/menu/CampSceneSupport.h"

namespace palvo::shop {
namespace {

class ShopTest : public camptest::CampScene {
protected:
    void SetUp() override {
        CampScene::SetUp();
        kovolib::ObjectManager::Instance().Reserve<ShopObject>(1);
    }
    void TearDown() override {
        SystemHub::Instance().SetFieldMessageWindow(nullptr);
        CampScene::TearDown();
    }
    void Open(int32_t list) {
        root->AddFlags(kGroupCampMenu);
        shop = Make<ShopObject>(root);
        ASSERT_NE(shop, nullptr);
        shop->SetShop(list);
        Idle(1);
    }
    void Tap(int32_t button) {
        Press({button});
        Press({});
    }
    ShopObject* shop = nullptr;
};

TEST_F(ShopTest, BuysWithTheQuantityWindowAndDraws) {
    Inventory& inventory = Inventory::Instance();
    PlayerState& state = PlayerState::Instance();
    state.SetMoney(100);
    ASSERT_NO_FATAL_FAILURE(Open(0));
    ASSERT_FALSE(shop->goods().empty());
    const int32_t id = shop->goods()[0];
    const int32_t price = inventory.LookupItem(id)->GetPrice();
    const int32_t owned = inventory.GetCount(id);
    Tap(kButtonDecide);
    ASSERT_EQ(shop->phase(), ShopObject::Phase::BuyList);
    char row[64];
    std::snprintf(row, sizeof row, "%7d%s%2d/%2d", price, platform::Cp932("円　").c_str(), inventory.GetFreeCount(id),
                  owned);
    EXPECT_EQ(shop->rowPrice(0), row);
    EXPECT_FALSE(shop->description(0).empty());
    Tap(kButtonDecide);
    ASSERT_EQ(shop->phase(), ShopObject::Phase::BuyQuantity);
    Tap(kButtonRight);
    EXPECT_EQ(shop->quantity(), 2);
    EXPECT_EQ(shop->total()->Shown(), std::to_string(2 * price));
    // read back: the dimmed field, the three windows and their texts
    EXPECT_GT(Painted(0, 0, 800, 600), 100000);
    Tap(kButtonDecide);
    EXPECT_EQ(shop->phase(), ShopObject::Phase::BuyList);
    EXPECT_EQ(inventory.GetCount(id), owned + 2);
    EXPECT_EQ(state.GetMoney(), 100 - 2 * price);
    EXPECT_EQ(shop->moneyTop()->Shown(), std::to_string(100 - 2 * price));
}

// The keeper's words stand finished in the dialogue box when SHOP opens the shop: the box goes, and below the
// shop's windows (the list window reaches down to y -255, pixel row 555) only the dimmed field shows where the
// box stood (from y -102 down to the screen's foot).
TEST_F(ShopTest, TheDialogueBoxThatLedToTheShopGoesWhenItOpens) {
    kovolib::ObjectManager::Instance().Reserve<MessageWindow>(1);
    MessageWindow* dialogue = Make<MessageWindow>(nullptr);
    ASSERT_NE(dialogue, nullptr);
    SystemHub::Instance().SetFieldMessageWindow(dialogue);
    dialogue->SetSpeaker("Ravell");
    dialogue->SetText("Welcome.");
    dialogue->Open();
    // the reader brings up the whole text and finishes it: the event would run on to SHOP
    for (int i = 0; i < 10 && !dialogue->IsIdle(); ++i) {
        Idle(2);
        Tap(kButtonDecide);
    }
    ASSERT_TRUE(dialogue->IsIdle());
    ASSERT_TRUE(dialogue->IsVisible());
    ASSERT_GT(Painted(30, 560, 780, 596), 1000) << "the box stands at the foot of the screen";
    ASSERT_NO_FATAL_FAILURE(Open(0));
    EXPECT_FALSE(dialogue->IsVisible());
    EXPECT_EQ(Painted(30, 560, 780, 596), 0);
}

TEST_F(ShopTest, ShortfallIsShownAndRefused) {
    PlayerState::Instance().SetMoney(50);
    ASSERT_NO_FATAL_FAILURE(Open(0));
    const int32_t price = Inventory::Instance().LookupItem(shop->goods()[0])->GetPrice();
    ASSERT_LE(price, 50);
    Tap(kButtonDecide);
    Tap(kButtonDecide);
    int32_t q = 1;
    while (q * price <= 50) {
        Tap(kButtonRight);
        ++q;
    }
    EXPECT_EQ(shop->moneyAfter()->Shown(), std::to_string(q * price - 50));
    Tap(kButtonDecide);
    EXPECT_EQ(shop->phase(), ShopObject::Phase::BuyQuantity);
    EXPECT_EQ(PlayerState::Instance().GetMoney(), 50);
}

TEST_F(ShopTest, SellingOutTheOnlyRowLeavesAnEmptyList) {
    Inventory& inventory = Inventory::Instance();
    inventory.ClearOwned();
    ASSERT_TRUE(inventory.Add(1310, 1, 1));  // priced 20
    ASSERT_TRUE(inventory.Add(910, 1, 1));   // a key item: never offered
    PlayerState::Instance().SetMoney(0);
    ASSERT_NO_FATAL_FAILURE(Open(0));
    EXPECT_EQ(shop->sellable(), (std::vector<int32_t>{1310}));
    Tap(kButtonDown);
    Tap(kButtonDecide);
    ASSERT_EQ(shop->phase(), ShopObject::Phase::SellList);
    Tap(kButtonDecide);
    ASSERT_EQ(shop->phase(), ShopObject::Phase::SellQuantity);
    Tap(kButtonDecide);
    EXPECT_EQ(PlayerState::Instance().GetMoney(), 10);
    EXPECT_TRUE(shop->sellable().empty());
    EXPECT_EQ(shop->listRow(), 0);
    EXPECT_EQ(shop->listTop(), 0);
    EXPECT_EQ(shop->rowName(0), "");
    EXPECT_EQ(shop->description(0), "");
    // decide on the empty list is refused
    Tap(kButtonDecide);
    EXPECT_EQ(shop->phase(), ShopObject::Phase::SellList);
}

TEST_F(ShopTest, SellingOutTheLastRowMovesTheCursorUp) {
    Inventory& inventory = Inventory::Instance();
    inventory.ClearOwned();
    ASSERT_TRUE(inventory.Add(1110, 3, 3));
    ASSERT_TRUE(inventory.Add(1310, 2, 2));
    ASSERT_NO_FATAL_FAILURE(Open(0));
    ASSERT_EQ(shop->sellable().size(), 2u);
    Tap(kButtonDown);
    Tap(kButtonDecide);
    Tap(kButtonDown);
    ASSERT_EQ(shop->listRow(), 1);
    Tap(kButtonDecide);
    Tap(kButtonLeft);  // below 1: the whole bag
    EXPECT_EQ(shop->quantity(), 2);
    Tap(kButtonDecide);
    EXPECT_EQ(shop->sellable().size(), 1u);
    EXPECT_EQ(shop->listRow(), 0);
    EXPECT_EQ(inventory.GetCount(1310), 0);
}

// Buying and selling alike: while the quantity window takes the keys the list cursor stands still, and it
// animates again once the list has them back.
TEST_F(ShopTest, TheListCursorRestsWhileTheQuantityWindowIsOpen) {
    struct Case {
        int32_t menuDowns;  // 0 buy, 1 sell
        ShopObject::Phase list, quantity;
    } cases[] = {
        {0, ShopObject::Phase::BuyList, ShopObject::Phase::BuyQuantity},
        {1, ShopObject::Phase::SellList, ShopObject::Phase::SellQuantity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menuDowns);
        Inventory& inventory = Inventory::Instance();
        inventory.ClearOwned();
        ASSERT_TRUE(inventory.Add(1110, 3, 3));
        PlayerState::Instance().SetMoney(1000);
        ASSERT_NO_FATAL_FAILURE(Open(0));
        for (int32_t i = 0; i < c.menuDowns; ++i) Tap(kButtonDown);
        Tap(kButtonDecide);
        ASSERT_EQ(shop->phase(), c.list);
        EXPECT_TRUE(shop->listCursorActive());
        Tap(kButtonDecide);
        ASSERT_EQ(shop->phase(), c.quantity);
        EXPECT_FALSE(shop->listCursorActive());
        Tap(kButtonRight);
        EXPECT_FALSE(shop->listCursorActive());
        Tap(kButtonCancel);
        ASSERT_EQ(shop->phase(), c.list);
        Idle(1);
        EXPECT_TRUE(shop->listCursorActive());
        shop->Kill();
        Idle(1);
    }
}

// The quantity window of a sale: herbs (1110) are priced 30, so each sells for 15.
TEST_F(ShopTest, TheSaleWindowShowsAndPaysHalfThePrice) {
    Inventory& inventory = Inventory::Instance();
    inventory.ClearOwned();
    ASSERT_TRUE(inventory.Add(1110, 3, 3));
    PlayerState::Instance().SetMoney(100);
    ASSERT_NO_FATAL_FAILURE(Open(0));
    Tap(kButtonDown);
    Tap(kButtonDecide);
    ASSERT_EQ(shop->phase(), ShopObject::Phase::SellList);
    EXPECT_EQ(shop->rowPrice(0).substr(0, 7), "     15");
    Tap(kButtonDecide);
    ASSERT_EQ(shop->phase(), ShopObject::Phase::SellQuantity);
    EXPECT_EQ(shop->unitPrice()->Shown(), "15");
    EXPECT_EQ(shop->total()->Shown(), "15");
    EXPECT_EQ(shop->moneyAfter()->Shown(), "115");
    Tap(kButtonRight);
    EXPECT_EQ(shop->quantity(), 2);
    EXPECT_EQ(shop->unitPrice()->Shown(), "15");
    EXPECT_EQ(shop->total()->Shown(), "30");
    EXPECT_EQ(shop->moneyAfter()->Shown(), "130");
    Tap(kButtonDecide);
    EXPECT_EQ(PlayerState::Instance().GetMoney(), 130);
    EXPECT_EQ(shop->moneyTop()->Shown(), "130");
    EXPECT_EQ(inventory.GetCount(1110), 1);
}

TEST_F(ShopTest, EmptyGoodsListRefusesAndLeavingWakesTheOwner) {
    ASSERT_NO_FATAL_FAILURE(Open(7));  // no such list
    EXPECT_TRUE(shop->goods().empty());
    Tap(kButtonDecide);
    ASSERT_EQ(shop->phase(), ShopObject::Phase::BuyList);
    Tap(kButtonDecide);
    EXPECT_EQ(shop->phase(), ShopObject::Phase::BuyList);
    Tap(kButtonCancel);
    EXPECT_EQ(shop->phase(), ShopObject::Phase::TopMenu);
    Tap(kButtonCancel);
    EXPECT_NE(shop->GetFlags() & kovolib::kFlagDead, 0u);
    EXPECT_EQ(root->GetFlags() & kGroupCampMenu, 0u);
}

}  // namespace
}  // namespace palvo::shop
