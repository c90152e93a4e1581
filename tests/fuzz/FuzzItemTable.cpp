// The item tables: one target per table, chosen by FUZZ_ITEM_TABLE when the target is built (0 weapons,
// 1 use items, 2 equipment, 3 key items). The table is read by its reader, then takes the place of its table in
// a small game, whose item database must find every item read (it keeps the first item of an id); the game
// then plays with the items: the hero joins, every weapon and accessory is put on and taken off, every use item
// used, the prices paid and taken, a save written and loaded.
#include <memory>
#include <string>
#include <vector>

#include "game/data/EquipmentItemFile.h"
#include "game/data/ItemDatabase.h"
#include "game/data/KeyItemFile.h"
#include "game/data/UseItemFile.h"
#include "game/data/WeaponItemFile.h"
#include "tests/fuzz/FuzzGame.h"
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

    fuzz::GameFiles files = fuzz::SmallGame();
    files[kTable.path].assign(data, data + size);
    fuzz::MountGame(files);
    for (const auto& item : items)
        if (!palvo::ItemDatabase::Instance().Find(item->GetId())) __builtin_trap();  // every item read is found
    fuzz::JoinAndLevelUp(1);
    fuzz::PlayWithRecords();
    fuzz::SaveAndLoad();
    fuzz::Unmount();
    return 0;
}
