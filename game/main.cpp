// The game's entry point.
#include <cstdio>

#include "engine/ArchiveManager.h"
#include "engine/ReportError.h"
#include "engine/SystemLog.h"
#include "game/Screen.h"

int main() {
    using namespace kovolib;
    SetInteractiveErrors(true);
    ArchiveManager& archives = ArchiveManager::Instance();
    archives.Clear();
    const char* paths[] = {"data/system.dat",    "data/shader.dat", "data/game.dat",
                           "data/character.dat", "data/event.dat", "data/stream_data.dat"};
    int failed = 0;
    for (int slot = 0; slot < 6; ++slot) {
        if (!archives.Load(paths[slot], slot)) {
            SystemLog::Instance().Printf("###Error::archive %s not loaded", paths[slot]);
            ++failed;
        }
    }
    archives.ReleaseAll();
    SystemLog::WriteFile("%s", "");
    SystemLog::Release();
    return failed == 0 ? 0 : 1;
}
