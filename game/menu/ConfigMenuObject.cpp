#include "game/menu/ConfigMenuObject.h"

#include <cmath>

#include "engine/base/SystemLog.h"
#include "engine/render/RenderManager.h"
#include "engine/scene/ObjectConstants.h"
#include "engine/scene/ObjectManager.h"
#include "engine/text/FontManager.h"
#include "game/Buttons.h"
#include "game/SystemHub.h"
#include "game/menu/KeyConfigObject.h"
#include "game/menu/MenuDraw.h"
#include "game/widget/CursorParts.h"
#include "game/widget/MenuOverlay.h"
#include "platform/ByteIO.h"
#include "platform/Cp932.h"
#include "platform/FileIO.h"

namespace palvo {
namespace {

const kovolib::Vec2 kEntryPoints[ConfigMenuObject::kEntryCount] = {
    {60.0f, -40.0f}, {60.0f, -70.0f}, {60.0f, -100.0f}, {60.0f, -130.0f},
    {60.0f, -160.0f}, {60.0f, -190.0f}, {60.0f, -220.0f}};
const kovolib::Vec2 kWindowCentre(160.0f, -122.0f);
// Light text with a shadow: it stands on the dark window over the shaded scene.
constexpr uint32_t kTextColor = 0xFFFFFFFFu;
constexpr size_t kOptionsOffset = 40;

struct ConfigResources {
    ScreenShade shade;
    menu::SheetQuad window;  // behind the seven entries, so nothing of the screen beneath runs through them
    kovolib::FONT_ID texts[ConfigMenuObject::kEntryCount] = {};
};

ConfigResources& Resources() {
    static ConfigResources resources;
    return resources;
}

SystemHub& Hub() { return SystemHub::Instance(); }
kovolib::SystemLog& Log() { return kovolib::SystemLog::Instance(); }

int32_t Percent(float volume) { return static_cast<int32_t>(std::lround(volume * 100.0f)); }

// The option word at index i (0 music, 1 effect, 2 full screen, 3 low-spec, 4 keep running) of the file, or the
// fallback when the file is too short for it or the word lies outside low..high; either is logged.
int32_t OptionWord(const std::vector<uint8_t>& bytes, int32_t i, int32_t low, int32_t high, int32_t fallback) {
    const size_t at = kOptionsOffset + 4 * static_cast<size_t>(i);
    if (bytes.size() < at + 4) {
        Log().Printf("###Error::ConfigMenuObject::ReadSettings %s has %zu bytes: word %d is %d", kSettingsFileName,
                     bytes.size(), static_cast<int>(i), static_cast<int>(fallback));
        return fallback;
    }
    platform::ByteReader r(bytes.data() + at, 4);
    const int32_t value = r.S32();
    if (value < low || value > high) {
        Log().Printf("###Error::ConfigMenuObject::ReadSettings word %d is %d, outside %d..%d: %d", static_cast<int>(i),
                     static_cast<int>(value), static_cast<int>(low), static_cast<int>(high),
                     static_cast<int>(fallback));
        return fallback;
    }
    return value;
}

}  // namespace

SettingsOptions ReadOptionWords(const std::vector<uint8_t>& file) {
    const SettingsOptions defaults;
    SettingsOptions options;
    options.musicVolume = OptionWord(file, 0, 0, 100, defaults.musicVolume);
    options.effectVolume = OptionWord(file, 1, 0, 100, defaults.effectVolume);
    options.fullScreen = OptionWord(file, 2, 0, 1, defaults.fullScreen);
    options.lowSpec = OptionWord(file, 3, 0, 1, defaults.lowSpec);
    options.keepRunning = OptionWord(file, 4, 0, 1, defaults.keepRunning);
    return options;
}

void ConfigMenuObject::LoadResources() {
    ConfigResources& r = Resources();
    r.shade.Load();
    // 320 x 240 of its 512 x 256 sheet, from (0, -2) to (320, -242): round the entries and the pointer.
    r.window.Load("data/game/interface/option_window.bmp", 160.0f, 120.0f, 0.0f, 320.0f / 512.0f, 0.0f,
                  240.0f / 256.0f);
    for (kovolib::FONT_ID& font : r.texts) font = kovolib::FontManager::Instance().Create();
    CursorParts::LoadResources();
    kovolib::ObjectManager::Instance().Reserve<KeyConfigObject>(1);
}

void ConfigMenuObject::ReleaseResources() { CursorParts::ReleaseResources(); }

void ConfigMenuObject::Init() {
    // What the settings held at start-up or at the last save, until the file says otherwise.
    const SettingsOptions& kept = SystemConfig::Instance().GetOptions();
    musicVolume_ = kept.musicVolume;
    effectVolume_ = kept.effectVolume;
    ReadSettings();
    entry_ = kDisplay;
    kovolib::FontManager& fonts = kovolib::FontManager::Instance();
    for (int32_t i = 0; i < kEntryCount; ++i) {
        const kovolib::FONT_ID font = Resources().texts[i];
        if (font == 0) continue;
        fonts.SetPosition(font, kEntryPoints[i]);
        fonts.SetColor(font, kTextColor, true);
    }
    // Rounded: a volume of 0.7 is 70 %, not the 69 a truncation of its float would give. Without a working sound
    // device the hub answers -1: the stored volumes stay, so the screen shows them and leaving it writes them back
    // unchanged instead of turning the sound off for the next start on a machine that has it.
    const float music = Hub().GetBgmVolume(), effect = Hub().GetSeVolume();
    if (music >= 0.0f) musicVolume_ = Percent(music);
    if (effect >= 0.0f) effectVolume_ = Percent(effect);
    cursor_ = new CursorParts();
    if (cursor_) cursor_->SetPositions(kEntryPoints, entry_, kovolib::Vec2(0.0f, 8.0f));
    PauseSceneBehindMenu();
    AddFlags(kovolib::kFlagPostPass);
    frame_ = 0;
    wait_ = 0;
    keyConfig_.Reset();
    phase_.Set(&ConfigMenuObject::MainPhase);
}

void ConfigMenuObject::OnRemove() {
    ResumeSceneBehindMenu();
    delete cursor_;
    cursor_ = nullptr;
}

void ConfigMenuObject::ReadSettings() {
    const auto bytes = platform::ReadWholeFile(kSettingsFileName);
    if (!bytes) return;
    // The full-screen word is the start-up's business.
    const SettingsOptions options = ReadOptionWords(*bytes);
    musicVolume_ = options.musicVolume;
    effectVolume_ = options.effectVolume;
    Hub().SetBgmVolume(static_cast<float>(musicVolume_) / 100.0f);
    Hub().SetSeVolume(static_cast<float>(effectVolume_) / 100.0f);
    Hub().SetLowSpec(options.lowSpec);
    kovolib::RenderManager::Instance().SetMultisample(options.lowSpec == 0);
    Hub().SetKeepRunning(options.keepRunning);
}

void ConfigMenuObject::SaveSettings() {
    SettingsOptions options;
    options.musicVolume = musicVolume_;
    options.effectVolume = effectVolume_;
    options.fullScreen = Hub().GetDisplayState() == kDisplayFullScreen ? 1 : 0;
    options.lowSpec = Hub().GetLowSpec() != 0 ? 1 : 0;
    options.keepRunning = Hub().GetKeepRunning() != 0 ? 1 : 0;
    // One write of all 60 bytes: the key table as it stands and the option words.
    SystemConfig::Instance().SaveOptions(options);
}

std::string ConfigMenuObject::EntryText(int32_t entry) const {
    char text[128];
    switch (entry) {
        case kDisplay:
            return platform::Cp932(Hub().GetDisplayState() == kDisplayFullScreen ? "ウィンドウモードへ"
                                                                                : "フルスクリーンモードへ");
        case kMusicVolume:
            std::snprintf(text, sizeof(text), platform::Cp932("ＢＧＭ　音量調整 %3d％").c_str(),
                          static_cast<int>(musicVolume_));
            return text;
        case kEffectVolume:
            std::snprintf(text, sizeof(text), platform::Cp932("ＳＥ　　音量調整 %3d％").c_str(),
                          static_cast<int>(effectVolume_));
            return text;
        case kButtons:
            return platform::Cp932("ボタン設定");
        case kLowSpec:
            return platform::Cp932(Hub().GetLowSpec() != 0 ? "Pimbaスペックモード ON" : "Pimbaスペックモード OFF");
        case kKeepRunning:
            return platform::Cp932(Hub().GetKeepRunning() != 0 ? "非アクティブウィンドウ時 動作"
                                                              : "非アクティブウィンドウ時 停止");
        case kBack:
            return platform::Cp932("戻る");
        default:
            return "";
    }
}

void ConfigMenuObject::Update() {
    ++frame_;
    phase_.Invoke(this);
    if (cursor_) cursor_->Update();
}

void ConfigMenuObject::StepVolume(int32_t step) {
    int32_t* volume = entry_ == kMusicVolume ? &musicVolume_ : entry_ == kEffectVolume ? &effectVolume_ : nullptr;
    if (!volume) return;
    *volume += step;
    if (*volume > 100 || *volume < 0) {
        *volume = *volume > 100 ? 100 : 0;
        Hub().PlaySe(kSeBuzzer);
    }
    Hub().PlaySe(kSeCursor);
    const float level = static_cast<float>(*volume) / 100.0f;
    if (entry_ == kMusicVolume)
        Hub().SetBgmVolume(level);
    else
        Hub().SetSeVolume(level);
}

void ConfigMenuObject::MainPhase() {
    if (cursor_) cursor_->MoveVertical(kEntryCount, &entry_);
    if (ButtonPressed(kButtonDecide) || ButtonPressed(kButtonStart)) {
        switch (entry_) {
            case kDisplay: {
                Hub().PlaySe(kSeDecide);
                // Only requested; the frame tick switches, and the text follows once it has.
                const int32_t state = Hub().GetDisplayState();
                if (state == kDisplayFullScreen) Hub().SetDisplayState(kDisplayToWindow);
                if (state == kDisplayWindow) Hub().SetDisplayState(kDisplayToFullScreen);
                break;
            }
            case kButtons:
                Hub().PlaySe(kSeDecide);
                keyConfig_ = kovolib::ObjectManager::Instance().Create<KeyConfigObject>(this);
                if (keyConfig_) {
                    phase_.Set(&ConfigMenuObject::WaitKeyConfig);
                    frame_ = 0;
                }
                break;
            case kLowSpec: {
                Hub().PlaySe(kSeDecide);
                const int32_t lowSpec = Hub().GetLowSpec() != 0 ? 0 : 1;
                Hub().SetLowSpec(lowSpec);
                kovolib::RenderManager::Instance().SetMultisample(lowSpec == 0);
                break;
            }
            case kKeepRunning:
                Hub().PlaySe(kSeDecide);
                Hub().SetKeepRunning(Hub().GetKeepRunning() != 0 ? 0 : 1);
                break;
            case kBack:
                Hub().PlaySe(kSeDecide);
                SaveSettings();
                Kill();
                return;
            default:
                break;
        }
    } else if (ButtonPressed(kButtonCancel) || ButtonPressed(kButtonEscape)) {
        Hub().PlaySe(kSeCancel);
        SaveSettings();
        Kill();
        return;
    }
    if (ButtonPressed(kButtonRight)) StepVolume(kVolumeStep);
    if (ButtonPressed(kButtonLeft)) StepVolume(-kVolumeStep);
}

void ConfigMenuObject::WaitKeyConfig() {
    // The frame after the key configuration went, so the press that closed it is not taken here again.
    if (wait_) {
        wait_ = 0;
        phase_.Set(&ConfigMenuObject::MainPhase);
        return;
    }
    if (!keyConfig_.IsAlive()) wait_ = 1;
}

void ConfigMenuObject::Draw() {
    Resources().shade.Draw(0.75f);
    SetPointSampling(true);
    Resources().window.Draw(kWindowCentre.x, kWindowCentre.y);
    if (cursor_) cursor_->Draw();
    SetPointSampling(false);
    kovolib::FontManager& fonts = kovolib::FontManager::Instance();
    for (int32_t i = 0; i < kEntryCount; ++i) {
        const kovolib::FONT_ID font = Resources().texts[i];
        if (font == 0) continue;
        fonts.Printf(font, "%s", EntryText(i).c_str());
        fonts.Draw(font);
    }
}

}  // namespace palvo
