// Background-environment files (a battle stage's "battle_env.dat", a field place's): read over the built-in
// values as a stage reads them; a file read whole is written back in its layout and must give the same bytes.
#include <algorithm>
#include <string>
#include <vector>

#include "game/data/BgEnvFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input;
    palvo::BgEnvRecord record = palvo::DefaultBgEnv();
    bool header = false;
    std::string error;
    if (!palvo::ReadBgEnvFile(data, size, &record, &header, &error)) return 0;
    const std::vector<uint8_t> again = palvo::WriteBgEnvFile(record, header);
    if (again.size() > size || !std::equal(again.begin(), again.end(), data)) __builtin_trap();
    return 0;
}
