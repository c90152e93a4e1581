/*
 * Works on the values passed in and keeps no state, so ShopObject has to store each returned
 * quantity, price outcome or list place itself. Quantities wrap at both ends, and list places come
 * back inside the list.
 */
#include "game/shop/ShopRules.h"

#include <algorithm>

namespace palvo::shop {

int32_t StepBuyQuantity(int32_t quantity, int32_t step, int32_t owned) {
    quantity += step;
    // With 95 owned, a step left from 1 gives 99 - 95 = 4; a step right from 4 would make 100 and
    // gives 1.
    if (quantity <= 0) quantity = kShopMaxOwned - owned;
    if (owned + quantity >= kShopMaxOwned + 1) quantity = 1;
    // 99 owned can no longer reach this window; held at 1 should it ever.
    return std::max(quantity, 1);
}

int32_t StepSellQuantity(int32_t quantity, int32_t step, int32_t bag) {
    quantity += step;
    if (quantity < 1) quantity = bag;
    if (quantity > bag) quantity = 1;
    return std::max(quantity, 1);
}

BuyOutcome PriceBuy(int32_t money, int32_t price, int32_t quantity) {
    BuyOutcome out;
    out.total = price * quantity;
    const int32_t left = money - out.total;
    out.shortfall = left < 0;
    out.shown = left < 0 ? -left : left;
    return out;
}

ListPlace AfterItemRemoved(ListPlace place, int32_t size) {
    if (place.top > 0) {
        --place.top;
    } else if (place.row >= size) {
        --place.row;
    }
    return ClampListPlace(place, size);
}

ListPlace ClampListPlace(ListPlace place, int32_t size) {
    if (size <= 0) return {};
    place.row = std::clamp(place.row, 0, kShopRows - 1);
    place.top = std::clamp(place.top, 0, std::max(size - 1, 0));
    // The window stays and the cursor moves up: row 9, top 5 in 12 items becomes row 6, top 5, the
    // last item.
    if (place.top + place.row > size - 1) {
        place.row = std::max(size - 1 - place.top, 0);
        place.top = size - 1 - place.row;
    }
    return place;
}

std::vector<int32_t> BuildSellList(const std::vector<int32_t>& owned, const std::vector<int32_t>& kinds) {
    std::vector<int32_t> list;
    for (size_t i = 0; i < owned.size(); ++i)
        if (i < kinds.size() && kinds[i] != 3) list.push_back(owned[i]);
    return list;
}

}  // namespace palvo::shop
