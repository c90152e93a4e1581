// Save files (savedata/save000.dat). The file is read by the save reader; one it accepts is written back and
// must read again, and is then read by the title's scan from the save folder and loaded into the game, with
// item tables that know the items a new game starts with (the load refuses a save holding any other). The scan
// empties all hundred slot records, which is slow, so a file the reader refuses does not go through it.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "game/data/ItemDatabase.h"
#include "game/data/KeyItemFile.h"
#include "game/data/SaveData.h"
#include "game/data/SaveRecord.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

std::vector<uint8_t> archive;

}  // namespace

void fuzz::StartTarget() {
    mkdir((fuzz::ScratchDir() + "savedata").c_str(), 0755);
    std::vector<palvo::ItemBase> items;
    for (int32_t id : {910, 1110, 1310}) items.emplace_back(id, 3);
    kovolib::ArchiveWriter writer;
    writer.Add(std::string(palvo::kKeyItemPath).substr(5), palvo::WriteKeyItems(items));
    archive = writer.Build();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input;
    {
        auto record = std::make_unique<palvo::SaveRecord>();
        std::string reason;
        if (palvo::ReadSaveFile(data, size, record.get(), &reason) != palvo::SaveFileCheck::kOk) return 0;
        const std::vector<uint8_t> again = palvo::WriteSaveFile(*record);
        if (palvo::ReadSaveFile(again.data(), again.size(), record.get(), &reason) != palvo::SaveFileCheck::kOk)
            __builtin_trap();  // what the writer makes of an accepted save must be accepted
    }
    fuzz::WriteScratchFile("savedata/save000.dat", data, size);
    fuzz::InScratchDir inScratch;
    auto& archives = kovolib::ArchiveManager::Instance();
    if (!archives.LoadFromMemory("data/game.dat", 0, archive.data(), archive.size())) __builtin_trap();
    palvo::ItemDatabase::Instance().Load();
    palvo::SaveData& saves = palvo::SaveData::Instance();
    saves.ScanFiles();  // every record emptied first
    if (saves.GetRecord(0).valid) saves.LoadSlot(0);
    palvo::ItemDatabase::Instance().Release();
    archives.Unload(0);
    return 0;
}
