// The shop's rules: prices, grey rows, the quantity's wrap, the shortfall, and the list place after a sell-out.
#include <gtest/gtest.h>

#include "game/shop/ShopRules.h"

namespace palvo::shop {
namespace {

TEST(ShopRulesTest, RulesTable) {
    // 98 owned: the quantity stays at 1 both ways
    EXPECT_EQ(StepBuyQuantity(1, -1, 98), 1);
    EXPECT_EQ(StepBuyQuantity(1, +1, 98), 1);
    // 90 owned: 1..9, wrapping
    EXPECT_EQ(StepBuyQuantity(1, -1, 90), 9);
    EXPECT_EQ(StepBuyQuantity(9, +1, 90), 1);
    EXPECT_EQ(StepBuyQuantity(3, +1, 90), 4);
    // 99 owned: refused and grey
    EXPECT_FALSE(CanBuy(10000, 10, 99));
    EXPECT_TRUE(CanBuy(10000, 10, 98));
    EXPECT_FALSE(CanBuy(9, 10, 0));
    EXPECT_TRUE(CanBuy(10, 10, 0));
    // price 15 sells for 7
    EXPECT_EQ(SellPrice(15), 7);
    EXPECT_EQ(SellPrice(1), 0);
    // every piece equipped: nothing in the bag, grey in the sell list
    EXPECT_FALSE(CanSell(0));
    EXPECT_TRUE(CanSell(1));
    // the sell quantity wraps over the bag
    EXPECT_EQ(StepSellQuantity(1, -1, 4), 4);
    EXPECT_EQ(StepSellQuantity(4, +1, 4), 1);
}

TEST(ShopRulesTest, Shortfall) {
    BuyOutcome out = PriceBuy(100, 30, 3);
    EXPECT_EQ(out.total, 90);
    EXPECT_EQ(out.shown, 10);
    EXPECT_FALSE(out.shortfall);
    out = PriceBuy(100, 30, 4);
    EXPECT_EQ(out.total, 120);
    EXPECT_EQ(out.shown, 20);
    EXPECT_TRUE(out.shortfall);
}

TEST(ShopRulesTest, PlaceAfterASellOut) {
    // the last row of a short list: up by one
    ListPlace at = AfterItemRemoved({4, 0}, 4);
    EXPECT_EQ(at.row, 3);
    EXPECT_EQ(at.top, 0);
    // a middle row: the rows below move up, the cursor stays
    at = AfterItemRemoved({1, 0}, 4);
    EXPECT_EQ(at.row, 1);
    // a scrolled window goes back by one row
    at = AfterItemRemoved({9, 3}, 12);
    EXPECT_EQ(at.row, 9);
    EXPECT_EQ(at.top, 2);
    // the only row: the cursor stays on row 0, never -1
    at = AfterItemRemoved({0, 0}, 0);
    EXPECT_EQ(at.row, 0);
    EXPECT_EQ(at.top, 0);
}

TEST(ShopRulesTest, SellListLeavesKeyItemsOut) {
    EXPECT_EQ(BuildSellList({910, 1110, 2000, 1310}, {1, 0, 3, 2}), (std::vector<int32_t>{910, 1110, 1310}));
}

}  // namespace
}  // namespace palvo::shop
