// The settings file (lumivane.sys): loaded from the working folder as at start-up and applied, then its
// options read as the options screen reads them. Whatever the file holds, the key assignment must bind: a
// refusal ends the start-up.
#include <vector>

#include "engine/app/InputManager.h"
#include "game/SystemConfig.h"
#include "game/SystemHub.h"
#include "game/menu/ConfigMenuObject.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input;
    fuzz::WriteScratchFile(palvo::kSettingsFileName, data, size);
    fuzz::InScratchDir inScratch;
    static kovolib::InputManager keys;  // one for the run: its end shuts the pad down
    palvo::SystemHub::Instance().SetInputManager(&keys);
    palvo::SystemConfig& config = palvo::SystemConfig::Instance();
    config.Reset();
    if (!config.LoadAndApply()) __builtin_trap();
    // Nothing is switched on that the file did not hold a 1 for, and the volumes are volumes.
    const palvo::SettingsOptions& loaded = config.GetOptions();
    if (loaded.musicVolume < 0 || loaded.musicVolume > 100 || loaded.effectVolume < 0 || loaded.effectVolume > 100 ||
        (loaded.fullScreen | loaded.lowSpec | loaded.keepRunning) & ~1)
        __builtin_trap();
    palvo::SettingsOptions options;
    if (!config.ReadOptions(&options) || options.musicVolume < 0 || options.musicVolume > 100 ||
        options.effectVolume < 0 || options.effectVolume > 100)
        __builtin_trap();
    // The options screen's own reading: every word within its range whatever the file holds.
    const palvo::SettingsOptions words = palvo::ReadOptionWords(std::vector<uint8_t>(data, data + size));
    if (words.musicVolume < 0 || words.musicVolume > 100 || words.effectVolume < 0 || words.effectVolume > 100 ||
        (words.fullScreen | words.lowSpec | words.keepRunning) & ~1)
        __builtin_trap();
    palvo::SystemHub::Instance().SetInputManager(nullptr);
    return 0;
}
