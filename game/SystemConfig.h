#pragma once
// The settings file "lumivane.sys" and the key assignment. The file holds 60 bytes, fifteen little-endian
// 32-bit words: the pad codes of the ten assignable logical buttons (ids 6..15), then the music volume and the
// effect volume (0..100), full screen, low-spec mode and keep-running (each 1 for on, 0 for off).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/app/InputManager.h"

namespace palvo {

// The five option words, as the options screen keeps them.
struct SettingsOptions {
    int32_t musicVolume = 50;
    int32_t effectVolume = 50;
    int32_t fullScreen = 0;
    int32_t lowSpec = 0;
    int32_t keepRunning = 0;
    bool operator==(const SettingsOptions&) const = default;
};

constexpr const char* kSettingsFileName = "lumivane.sys";
constexpr int kAssignableKeys = 10;
constexpr int kFixedKeys = 33;
constexpr size_t kSettingsFileSize = 60;

// The file's bytes for the given pad codes and options, and back. Parse fills what a short file lacks with the
// values of a new file: each record's default pad code, 50, 50, 0, 0, 0.
std::vector<uint8_t> WriteSettingsFile(const int32_t codes[kAssignableKeys], const SettingsOptions& options);
void ParseSettingsFile(const std::vector<uint8_t>& bytes, int32_t codes[kAssignableKeys], SettingsOptions* options);

class SystemConfig {
public:
    static SystemConfig& Instance();
    // Back to the state before the first Load (tests).
    void Reset();

    static const kovolib::KeyAssign kFixedTable[kFixedKeys];
    static const kovolib::KeyAssign kDefaultPadTable[kAssignableKeys];

    // Reads the settings file and applies it: volumes, full screen (display state 2), low-spec and keep-running
    // flags. A missing file is created with the defaults. A pad code outside 0..19 is replaced by its record's
    // default, and a volume outside 0..100 or a flag other than 0 or 1 by the value of a new file, each with a
    // log line naming the word.
    void Load();
    // Load, then ApplyKeys; false ends the start-up.
    bool LoadAndApply();
    // Binds the fixed table and the current records on the input manager (its bindings emptied first).
    bool ApplyKeys();
    // current := backup, then binds.
    bool RestoreKeys();
    // current := the default pad table, then binds.
    bool DefaultKeys();
    // Writes the whole file: the current codes and the option words, which are never lost.
    void SaveKeys();
    // Stores the code in the current record with that id; an id no record has changes nothing.
    void SetKeyCode(int32_t id, int32_t code);
    // Binds the raw pad buttons (ids 21..36) on top and keeps a backup of the current records.
    void BeginKeyConfig();
    // The lowest pad code 4..19 whose raw pad button became held this frame, or -1.
    int32_t FindPressedPadButton() const;

    // The options screen's view of bytes 40..59: reads them from the file (false, nothing read, when it cannot
    // be read; words out of range as Load takes them), and saves them, rewriting the whole file.
    bool ReadOptions(SettingsOptions* options) const;
    void SaveOptions(const SettingsOptions& options);
    // The option words the file holds (as loaded or last saved).
    const SettingsOptions& GetOptions() const { return options_; }

    const kovolib::KeyAssign* GetCurrentKeys() const { return current_; }
    const kovolib::KeyAssign* GetBackupKeys() const { return backup_; }

private:
    SystemConfig();
    bool BindKeys();
    void WriteFile();

    kovolib::KeyAssign current_[kAssignableKeys];
    kovolib::KeyAssign backup_[kAssignableKeys];
    SettingsOptions options_;
};

}  // namespace palvo
