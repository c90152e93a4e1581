// Shop goods lists (.shp).
#include <string>
#include <vector>

#include "game/data/ShopListFile.h"
#include "tests/fuzz/FuzzSupport.h"

// Traps when a goods list that reads would be written back longer than its input; a refused input
// simply passes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input;
    std::vector<int32_t> ids;
    std::string error;
    if (palvo::ReadShopList(data, size, &ids, &error) && palvo::WriteShopList(ids).size() > size) __builtin_trap();
    return 0;
}
