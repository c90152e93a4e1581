// The item tables: one target per table, chosen by FUZZ_ITEM_TABLE when the target is built (0 weapons,
// 1 use items, 2 equipment, 3 key items). The table is read by its reader, then mounted at its place in the
// archives and loaded by the item database, which keeps the first item of an id, and every item looked up.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "game/data/EquipmentItemFile.h"
#include "game/data/ItemDatabase.h"
#include "game/data/KeyItemFile.h"
#include "game/data/UseItemFile.h"
#include "game/data/WeaponItemFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using Reader = bool (*)(const uint8_t*, size_t, std::vector<std::unique_ptr<palvo::ItemBase>>*, std::string*);
struct Table {
    const char* path;
    Reader read;
};
constexpr Table kTables[] = {{palvo::kWeaponItemPath, palvo::ReadWeaponItems},
                             {palvo::kUseItemPath, palvo::ReadUseItems},
                             {palvo::kEquipmentItemPath, palvo::ReadEquipmentItems},
                             {palvo::kKeyItemPath, palvo::ReadKeyItems}};
constexpr Table kTable = kTables[FUZZ_ITEM_TABLE];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input;
    std::vector<std::unique_ptr<palvo::ItemBase>> items;
    std::string error;
    kTable.read(data, size, &items, &error);

    kovolib::ArchiveWriter writer;
    writer.Add(std::string(kTable.path).substr(5), std::vector<uint8_t>(data, data + size));  // under "data/"
    const std::vector<uint8_t> archive = writer.Build();
    auto& archives = kovolib::ArchiveManager::Instance();
    if (!archives.LoadFromMemory("data/game.dat", 0, archive.data(), archive.size())) __builtin_trap();
    palvo::ItemDatabase& database = palvo::ItemDatabase::Instance();
    database.Load();
    for (const auto& item : items)
        if (!database.Find(item->GetId())) __builtin_trap();  // every item read is found by its id
    database.Release();
    archives.Unload(0);
    return 0;
}
