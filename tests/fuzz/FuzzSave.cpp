// Save files (savedata/save000.dat). The file is read by the save reader; one it accepts (whose position and play
// time must then be finite numbers inside their ranges) is written back and must read again, and is then read by
// the title's scan from the save folder and loaded into a small game whose tables know the items a new game
// starts with and the hero's starting equipment (the load refuses a save holding any other item). The game then
// plays with what was loaded: equipment taken off and put on (which moves bag counts), items used, level-ups,
// money, and another save written and loaded. The scan empties all hundred slot records, which is slow, so a
// file the reader refuses does not go through it.
#include <sys/stat.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/data/RecordLimits.h"
#include "game/data/SaveData.h"
#include "game/data/SaveRecord.h"
#include "tests/fuzz/FuzzGame.h"
#include "tests/fuzz/FuzzSupport.h"

void fuzz::StartTarget() { mkdir((fuzz::ScratchDir() + "savedata").c_str(), 0755); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input;
    {
        auto record = std::make_unique<palvo::SaveRecord>();
        std::string reason;
        if (palvo::ReadSaveFile(data, size, "fuzz", record.get(), &reason) != palvo::SaveFileCheck::kOk) return 0;
        // An accepted save places the game inside a field and has played for a time a person could have.
        for (const float c : {record->position.x, record->position.y, record->position.z})
            if (!(std::fabs(c) <= palvo::kMaxFieldCoordinate)) __builtin_trap();
        if (!(record->playTime >= 0.0 && record->playTime <= palvo::kMaxPlayTime)) __builtin_trap();
        const std::vector<uint8_t> again = palvo::WriteSaveFile(*record);
        if (palvo::ReadSaveFile(again.data(), again.size(), "fuzz", record.get(), &reason) !=
            palvo::SaveFileCheck::kOk)
            __builtin_trap();  // what the writer makes of an accepted save must be accepted
    }
    fuzz::WriteScratchFile("savedata/save000.dat", data, size);
    fuzz::InScratchDir inScratch;
    fuzz::MountGame(fuzz::SmallGame());
    palvo::SaveData& saves = palvo::SaveData::Instance();
    saves.ScanFiles();  // every record emptied first
    if (saves.GetRecord(0).valid && saves.LoadSlot(0)) {
        fuzz::PlayWithRecords();
        fuzz::SaveAndLoad();
    }
    fuzz::Unmount();
    return 0;
}
