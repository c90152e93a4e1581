// The game's entry point.
#include <cstdio>

#include "engine/ArchiveManager.h"
#include "engine/ReportError.h"
#include "engine/SystemLog.h"
#include "game/Screen.h"
#include "game/SoundService.h"
#include "sound/SoundDriver.h"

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
    // Sound: the driver (silent when there is no audio device), the music list, the sound effects and the
    // sound thread; the thread is stopped and joined before the driver is finalised.
    Qel::Core::CSoundDriver soundDriver;
    palvo::SoundService sound;
    palvo::StartUpSound(soundDriver, sound);
    palvo::ShutDownSound(soundDriver);

    archives.ReleaseAll();
    SystemLog::WriteFile("%s", "");
    SystemLog::Release();
    return failed == 0 ? 0 : 1;
}
