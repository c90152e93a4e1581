#pragma once
// The contact sheet: one PNG with every character in every pose it has, and every battle stage's pictures, so
// that a person can look at the whole cast and all the scenery at once. It is written on request only and is
// no part of the game's data.
#include <cstdint>
#include <vector>

namespace datatool {

std::vector<uint8_t> DrawContactSheet();

}  // namespace datatool
