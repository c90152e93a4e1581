#pragma once
// The shop's rules as plain arithmetic: what a row costs, when it is grey, how the quantity steps, and where the
// list's cursor goes when an item is sold out. ShopObject reads the keys, plays the sounds and draws; these
// decide.
#include <cstdint>
#include <vector>

namespace palvo::shop {

constexpr int32_t kShopRows = 10;       // rows of the list window
constexpr int32_t kShopMaxOwned = 99;   // no item is held more often

// The shop pays half the price for an item it buys back, rounded down.
inline int32_t SellPrice(int32_t price) { return price / 2; }

// Buying is refused (and the row grey) when the money does not reach the price or 99 are owned already.
inline bool CanBuy(int32_t money, int32_t price, int32_t owned) { return money >= price && owned < kShopMaxOwned; }
// Selling is refused (and the row grey) when none is in the bag: equipped pieces are owned but not for sale.
inline bool CanSell(int32_t bag) { return bag > 0; }

// One step of the buy quantity (step +1 right, -1 left): below 1 it becomes 99 - owned, and once owned +
// quantity reaches 100 it becomes 1.
int32_t StepBuyQuantity(int32_t quantity, int32_t step, int32_t owned);
// One step of the sell quantity: below 1 it becomes the bag count, above it 1.
int32_t StepSellQuantity(int32_t quantity, int32_t step, int32_t bag);

// The quantity window's last line after buying quantity at price: the money left, or the shortfall (shown in
// the shortfall colour) when the total is more than the money.
struct BuyOutcome {
    int32_t total = 0;
    int32_t shown = 0;        // money left, or the missing amount
    bool shortfall = false;
};
BuyOutcome PriceBuy(int32_t money, int32_t price, int32_t quantity);

// The list window's place: the row under the cursor and the index of the item in the first row.
struct ListPlace {
    int32_t row = 0;
    int32_t top = 0;
};
// The place after the item at top + row has left a list that now holds size items: a scrolled window goes
// back by one row, else the cursor goes up by one when it is past the end. Never below row 0, so an emptied
// list leaves the cursor on its first row.
ListPlace AfterItemRemoved(ListPlace place, int32_t size);
// The place held inside a list of size items (a stale place pointing past the end comes back to the last
// item).
ListPlace ClampListPlace(ListPlace place, int32_t size);

// The sell list: the owned ids in list order, without the key items (kind 3). kinds[i] is the kind of
// owned[i].
std::vector<int32_t> BuildSellList(const std::vector<int32_t>& owned, const std::vector<int32_t>& kinds);

}  // namespace palvo::shop
