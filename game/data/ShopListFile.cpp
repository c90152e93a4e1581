/*
 * Converts a shop's goods list between file bytes and ids; the reader checks the count before
 * touching the output.
 */
#include "game/data/ShopListFile.h"

#include "engine/base/SystemLog.h"
#include "platform/ByteIO.h"

namespace palvo {

bool ReadShopList(const uint8_t* bytes, size_t size, std::vector<int32_t>* out, std::string* error) {
    if (size < 4) return kovolib::FailWithReason(error, "the file holds no count (%zu bytes)", size);
    const int32_t n = platform::LoadS32(bytes);
    // Dividing the bytes left avoids an overflowing product: 14 bytes leave room for two ids, so a
    // count of 3 fails, while spare bytes pass.
    if (n < 0 || static_cast<size_t>(n) > (size - 4) / 4)
        return kovolib::FailWithReason(error, "a count of %d does not fit a file of %zu bytes", n, size);
    for (int32_t i = 0; i < n; ++i) out->push_back(platform::LoadS32(bytes + 4 + 4 * static_cast<size_t>(i)));
    return true;
}

std::vector<uint8_t> WriteShopList(const std::vector<int32_t>& ids) {
    platform::ByteWriter w;
    w.S32(static_cast<int32_t>(ids.size()));
    for (int32_t id : ids) w.S32(id);
    return std::move(w.bytes());
}

}  // namespace palvo
