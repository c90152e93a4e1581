#pragma once
// The options screen, opened from the title and from the camp menu: display mode, music volume, sound-effect
// volume, button setup (the key configuration), low-spec mode, behaviour while the window is inactive, and
// back. Back, cancel and escape write the whole settings file and close it. While it is open the scene behind
// stands still (group bit 2, as the exit menu sets it). Drawn in the post pass.
//
// How an opener uses it: reserve the pool of one in its load hook (ObjectManager::Reserve<ConfigMenuObject>(1),
// whose own hook reserves the key configuration), create it with itself as owner, keep it by an ObjectHandle
// and wait until the handle is no longer alive.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/StateFunction.h"
#include "engine/scene/Object.h"
#include "game/SystemConfig.h"
#include "game/object/GameObjectKeys.h"

namespace palvo {

class CursorParts;
class KeyConfigObject;

// Bytes 40..59 of a settings file as the options screen takes them: a word the file is too short for, or one
// outside its range (volumes 0..100, the three flags 0 or 1), is the word's default (50, 50, 0, 0, 0), each
// with a log line.
SettingsOptions ReadOptionWords(const std::vector<uint8_t>& file);

class ConfigMenuObject final : public kovolib::Object {
public:
    enum Entry : int32_t {
        kDisplay = 0, kMusicVolume = 1, kEffectVolume = 2, kButtons = 3, kLowSpec = 4, kKeepRunning = 5, kBack = 6,
        kEntryCount = 7
    };
    static constexpr int32_t kVolumeStep = 10;

    ConfigMenuObject() : Object(kKindSceneRoot, kUpdateKeyExitMenu, kDrawKeyMenu) {}

    // The shade, seven texts, the cursor's pictures and the key configuration's pool of one.
    static void LoadResources();
    static void ReleaseResources();

    // ReadSettings, the volumes from the SystemHub (the stored ones when it has none: no sound device), the
    // cursor; the scene behind pauses; post pass.
    void Init() override;
    // The scene behind resumes; the cursor goes.
    void OnRemove() override;
    void Update() override;
    void Draw() override;

    // Bytes 40..59 of the settings file (ReadOptionWords) applied: the volumes (to the fields and the
    // SystemHub), low-spec (and multisampling, its opposite) and keep-running; the full-screen word is not used
    // here. A file that cannot be read changes nothing.
    void ReadSettings();
    // The whole settings file: the key table, then the volumes, full screen (1 when the display is full screen
    // now), low-spec and keep-running. A file that cannot be written is reported by SystemConfig.
    void SaveSettings();

    int32_t GetEntry() const { return entry_; }
    int32_t GetMusicVolume() const { return musicVolume_; }
    int32_t GetEffectVolume() const { return effectVolume_; }
    bool IsWaitingForKeyConfig() const { return phase_.Is(&ConfigMenuObject::WaitKeyConfig); }
    KeyConfigObject* GetKeyConfig() const { return keyConfig_.Get(); }
    // The text an entry shows now (cp932).
    std::string EntryText(int32_t entry) const;

private:
    void MainPhase();
    void WaitKeyConfig();
    // Entry 1 or 2 moved by a step of 10, held to 0..100 (sound 3 at a limit, sound 0 always).
    void StepVolume(int32_t step);

    int32_t frame_ = 0;
    int32_t entry_ = kDisplay;
    CursorParts* cursor_ = nullptr;  // owned
    int32_t musicVolume_ = 50;
    int32_t effectVolume_ = 50;
    kovolib::ObjectHandle<KeyConfigObject> keyConfig_;
    uint8_t wait_ = 0;
    kovolib::StateFunction<ConfigMenuObject> phase_;
};

}  // namespace palvo
