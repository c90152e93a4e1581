#pragma once
// The order of item lists: ids 1000..99999 first, then 1000000 and above, then 100000..999999, then 0..999.
#include <cstdint>

namespace palvo {

constexpr int32_t ItemOrderKey(int32_t id) {
    if (static_cast<uint32_t>(id) < 1000u) return id + 200000000;
    if (id >= 100000 && id <= 999999) return id + 100000000;
    return id;
}

struct ItemOrder {
    bool operator()(int32_t a, int32_t b) const { return ItemOrderKey(a) < ItemOrderKey(b); }
};

}  // namespace palvo
