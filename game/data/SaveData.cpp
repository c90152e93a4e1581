#include "game/data/SaveData.h"

namespace palvo {

SaveData& SaveData::Instance() {
    static SaveData data;
    return data;
}

void SaveData::Reset() {
    releaseTextures_ = 0;
    FreeAll();
}

void SaveData::FreeAll() { loaded_ = 0; }

// The save-file format arrives with the game-data records; until then there is nothing to read.
void SaveData::ScanFiles() { loaded_ = 0; }

}  // namespace palvo
