#pragma once
// A shop's goods list (.shp): a 32-bit count n, then n item ids, little-endian.
#include <cstdint>
#include <string>
#include <vector>

namespace palvo {

// Appends the ids to out. False, with the reason and nothing appended, when the count is negative or the file
// is shorter than the count says.
bool ReadShopList(const uint8_t* bytes, size_t size, std::vector<int32_t>* out, std::string* error);
std::vector<uint8_t> WriteShopList(const std::vector<int32_t>& ids);

}  // namespace palvo
