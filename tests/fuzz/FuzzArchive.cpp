// Archives (.dat): the entry table, then the archive loaded into a slot and every entry looked up and read
// through the index, as the game reads its content.
#include <string>
#include <vector>

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input;
    std::vector<kovolib::ArchiveRecord> records;
    std::string error;
    const bool parsed = kovolib::ParseArchive(data, size, &records, &error);

    auto& archives = kovolib::ArchiveManager::Instance();
    if (archives.LoadFromMemory("data/fuzz.dat", 3, data, size)) {
        unsigned sum = 0;
        for (const auto& record : records) {
            int32_t length = -1;
            if (const uint8_t* entry = archives.GetFile("data/" + record.name, &length))
                for (int32_t i = 0; i < length; i += 61) sum += entry[i];
        }
        (void)sum;
        archives.Unload(3);
    } else if (parsed) {
        __builtin_trap();  // a table the parser takes must load
    }
    return 0;
}
