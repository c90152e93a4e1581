/*
 * Keeps the pad key assignment and the game options, and moves them between the settings file, the
 * input manager, the hub and the renderer. Load fills the members from the file and passes the
 * options on, but keys take effect only when BindKeys rebuilds the bindings, so LoadAndApply does
 * both. A key change runs from BeginKeyConfig through FindPressedPadButton and SetKeyCode to
 * ApplyKeys and SaveKeys, or to RestoreKeys to undo it. Both save calls rewrite the whole file
 * from the members.
 */
#include "game/SystemConfig.h"

#include <algorithm>
#include <cstring>

#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "engine/render/RenderManager.h"
#include "game/SystemHub.h"
#include "platform/ByteIO.h"
#include "platform/Cp932.h"
#include "platform/FileIO.h"

namespace palvo {

using kovolib::KeyAssign;

// Fixed bindings, bound before the assignable ones every time. Key codes: 203 left, 205 right, 200 up, 208 down,
// 30 A, 17 W, 45 X, 32 D, 42 left Shift, 28 Enter, 156 keypad Enter, 1 Escape, 56 and 184 Alt, 62 F4, 25 P,
// 183 Print Screen.
const KeyAssign SystemConfig::kFixedTable[kFixedKeys] = {
    {0, 1, 0, 203}, {0, 2, 0, 205}, {1, 1, 0, 200}, {1, 2, 0, 208}, {0, 3, 2, 0},    {1, 3, 2, 1},
    {4, 0, 0, 203}, {5, 0, 0, 205}, {2, 0, 0, 200}, {3, 0, 0, 208}, {4, 0, 1, 1},    {5, 0, 1, 0},
    {2, 0, 1, 3},   {3, 0, 1, 2},   {6, 0, 0, 30},  {7, 0, 0, 17},  {8, 0, 0, 45},   {9, 0, 0, 32},
    {15, 0, 0, 42}, {10, 0, 0, 32}, {11, 0, 0, 45}, {12, 0, 0, 30}, {13, 0, 0, 17},  {14, 0, 0, 28},
    {14, 0, 0, 156}, {16, 0, 0, 1}, {17, 0, 0, 28}, {17, 0, 0, 156}, {18, 0, 0, 56}, {18, 0, 0, 184},
    {19, 0, 0, 62}, {20, 0, 0, 25}, {20, 0, 0, 183},
};

// The first number of a row is its id and the last its code. The settings file stores the codes
// alone, in row order, so moving a row would give existing files' codes to other ids. Ids may
// share a code: 6 and 10 both start on 4.
const KeyAssign SystemConfig::kDefaultPadTable[kAssignableKeys] = {
    {6, 0, 1, 4},  {7, 0, 1, 5},  {8, 0, 1, 6},  {9, 0, 1, 7},  {10, 0, 1, 4},
    {11, 0, 1, 5}, {12, 0, 1, 6}, {13, 0, 1, 7}, {14, 0, 1, 8}, {15, 0, 1, 9},
};

namespace {

const SettingsOptions kDefaultOptions{};

// An option word outside the values the game writes is not the player's choice but damage: it falls back to
// the value of a new file rather than switching anything on.
int32_t OptionWord(int32_t v, const char* name, int32_t most, int32_t fallback) {
    // Out-of-range values are not clamped: a music volume of 101 becomes the default, not 100.
    if (v >= 0 && v <= most) return v;
    kovolib::SystemLog::Instance().Printf("###Error::SystemConfig settings file: %s %d is outside 0..%d; %d is used",
                                          name, v, most, fallback);
    return fallback;
}

kovolib::InputManager* Input() {
    kovolib::InputManager* input = SystemHub::Instance().GetInputManager();
    if (!input) kovolib::SystemLog::Instance().Printf("%s", "###Error::SystemConfig no input manager");
    return input;
}

}  // namespace

// The file is a plain run of 32-bit words without ids or version, so the order here must match
// ParseSettingsFile. With the ten pad rows and five options it is 15 words, 60 bytes.
std::vector<uint8_t> WriteSettingsFile(const int32_t codes[kAssignableKeys], const SettingsOptions& options) {
    platform::ByteWriter w;
    for (int i = 0; i < kAssignableKeys; ++i) w.S32(codes[i]);
    w.S32(options.musicVolume);
    w.S32(options.effectVolume);
    w.S32(options.fullScreen);
    w.S32(options.lowSpec);
    w.S32(options.keepRunning);
    return w.bytes();
}

void ParseSettingsFile(const std::vector<uint8_t>& bytes, int32_t codes[kAssignableKeys], SettingsOptions* options) {
    platform::ByteReader r(bytes.data(), bytes.size());
    // Word by word to the end of the file; a word the file does not hold keeps the value of a new file.
    auto word = [&r](int32_t fallback) {
        // A partial word is not consumed, so every later word falls back too. A 44-byte file gives
        // ten codes and the music volume, and the other four options take their defaults; bytes
        // beyond the last option are ignored.
        if (r.remaining() < 4) return fallback;
        return r.S32();
    };
    for (int i = 0; i < kAssignableKeys; ++i) {
        const int32_t fallback = SystemConfig::kDefaultPadTable[i].code;
        int32_t code = word(fallback);
        // A code no pad has would refuse the whole key assignment and end every start-up.
        if (code < 0 || code > 19) {
            kovolib::SystemLog::Instance().Printf(
                "###Error::SystemConfig settings file: pad code %d of id %d replaced by %d", code,
                SystemConfig::kDefaultPadTable[i].id, fallback);
            code = fallback;
        }
        codes[i] = code;
    }
    const SettingsOptions& d = kDefaultOptions;
    options->musicVolume = OptionWord(word(d.musicVolume), "music volume", 100, d.musicVolume);
    options->effectVolume = OptionWord(word(d.effectVolume), "effect volume", 100, d.effectVolume);
    options->fullScreen = OptionWord(word(d.fullScreen), "full screen", 1, d.fullScreen);
    options->lowSpec = OptionWord(word(d.lowSpec), "low spec", 1, d.lowSpec);
    options->keepRunning = OptionWord(word(d.keepRunning), "keep running", 1, d.keepRunning);
}

SystemConfig& SystemConfig::Instance() {
    static SystemConfig config;
    return config;
}

SystemConfig::SystemConfig() { Reset(); }

// Changes memory only: nothing is bound, written or passed to the hub.
void SystemConfig::Reset() {
    std::copy(std::begin(kDefaultPadTable), std::end(kDefaultPadTable), current_);
    std::copy(std::begin(kDefaultPadTable), std::end(kDefaultPadTable), backup_);
    options_ = kDefaultOptions;
}

void SystemConfig::Load() {
    // The file holds only codes, so the ids and other fields have to come from the table first.
    std::copy(std::begin(kDefaultPadTable), std::end(kDefaultPadTable), current_);
    SystemHub& hub = SystemHub::Instance();
    const auto bytes = platform::ReadWholeFile(kSettingsFileName);
    if (!bytes) {
        // First start: the whole file with the defaults, in one write.
        options_ = kDefaultOptions;
        // Writes current_ and options_, so both must already hold the defaults here.
        SaveKeys();
        // These literals do not follow kDefaultOptions; a changed default has to be changed here
        // as well.
        hub.SetBgmVolume(0.5f);
        hub.SetSeVolume(0.5f);
        hub.SetLowSpec(0);
        kovolib::RenderManager::Instance().SetMultisample(true);
        hub.SetKeepRunning(0);
        return;
    }
    int32_t codes[kAssignableKeys];
    ParseSettingsFile(*bytes, codes, &options_);
    for (int i = 0; i < kAssignableKeys; ++i) current_[i].code = codes[i];
    // The file counts volume in percent and the hub takes a fraction, so 75 becomes 0.75.
    hub.SetBgmVolume(static_cast<float>(options_.musicVolume) / 100.0f);
    hub.SetSeVolume(static_cast<float>(options_.effectVolume) / 100.0f);
    // Zero requests nothing and leaves the hub's display state as it is.
    if (options_.fullScreen != 0) hub.SetDisplayState(kDisplayToFullScreen);
    hub.SetLowSpec(options_.lowSpec);
    // Asked for unless low-spec; the renderer keeps it off on a device without multisampling.
    kovolib::RenderManager::Instance().SetMultisample(options_.lowSpec == 0);
    hub.SetKeepRunning(options_.keepRunning);
}

bool SystemConfig::LoadAndApply() {
    Load();
    return ApplyKeys();
}

bool SystemConfig::BindKeys() {
    kovolib::InputManager* input = Input();
    if (!input) return false;
    // Drops the old bindings, including the probe ids from BeginKeyConfig. If a later step fails
    // they are not brought back.
    input->ClearBindings();
    if (!input->BindAll(kFixedTable, kFixedKeys)) {
        kovolib::ReportError("Error", platform::Cp932("固定キーアサインに失敗しました"));
        return false;
    }
    if (!input->BindAll(current_, kAssignableKeys)) {
        kovolib::ReportError("Error", platform::Cp932("パッドのキーアサインに失敗しました"));
        return false;
    }
    return true;
}

bool SystemConfig::ApplyKeys() { return BindKeys(); }

// Returns to the assignment that BeginKeyConfig copied, or to the defaults if it has not run since
// Reset. The file is not touched.
bool SystemConfig::RestoreKeys() {
    std::copy(std::begin(backup_), std::end(backup_), current_);
    return BindKeys();
}

// Binds the default pad codes at once, but the file keeps the old ones until the next save.
bool SystemConfig::DefaultKeys() {
    std::copy(std::begin(kDefaultPadTable), std::end(kDefaultPadTable), current_);
    return BindKeys();
}

// Keys and options share one file, so SaveOptions also stores codes changed by SetKeyCode, and
// SaveKeys stores the current options. When the write fails, the error is reported and the members
// keep their new values.
void SystemConfig::WriteFile() {
    int32_t codes[kAssignableKeys];
    for (int i = 0; i < kAssignableKeys; ++i) codes[i] = current_[i].code;
    if (!platform::WriteFileAtomic(kSettingsFileName, WriteSettingsFile(codes, options_)))
        kovolib::ReportError("Error", platform::Cp932("システムファイルの書き込みができませんでした"));
}

void SystemConfig::SaveKeys() { WriteFile(); }

void SystemConfig::SaveOptions(const SettingsOptions& options) {
    options_ = options;
    // Only the volumes are clamped, 130 becoming 100. The three switches must arrive as 0 or 1,
    // because the parser replaces other values with the default. Nothing is passed to the hub
    // here.
    options_.musicVolume = std::clamp(options_.musicVolume, 0, 100);
    options_.effectVolume = std::clamp(options_.effectVolume, 0, 100);
    WriteFile();
}

// Reads the file rather than options_. The codes are parsed only because they come before the
// options, and are then discarded. Without a file, *options stays untouched.
bool SystemConfig::ReadOptions(SettingsOptions* options) const {
    const auto bytes = platform::ReadWholeFile(kSettingsFileName);
    if (!bytes) return false;
    int32_t codes[kAssignableKeys];
    ParseSettingsFile(*bytes, codes, options);
    return true;
}

// Changes the working copy only; BindKeys makes it effective. An unknown id is ignored and the
// code is not checked, though the parser accepts only 0 to 19.
void SystemConfig::SetKeyCode(int32_t id, int32_t code) {
    for (KeyAssign& k : current_)
        if (k.id == id) {
            k.code = code;
            return;
        }
}

void SystemConfig::BeginKeyConfig() {
    if (kovolib::InputManager* input = Input())
        for (int32_t n = 0; n < 16; ++n) input->Bind(KeyAssign{21 + n, 0, 1, 4 + n});
    std::copy(std::begin(current_), std::end(current_), backup_);
}

int32_t SystemConfig::FindPressedPadButton() const {
    const kovolib::InputManager* input = SystemHub::Instance().GetInputManager();
    if (!input) return -1;
    // Needs the probes from BeginKeyConfig, whose id is the code plus 17: code 4 is id 21 and code
    // 19 is id 36. If several buttons are triggered together, the lowest code wins.
    for (int32_t code = 4; code <= 19; ++code)
        if (input->IsTriggered(code + 17)) return code;
    return -1;
}

}  // namespace palvo
