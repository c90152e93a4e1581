// The options screen and the key configuration on the started game, through the keyboard and a pad: the
// settings file read (short and out-of-range files), changed and written back, the volume steps, the pause of
// the title behind the screen, the pad buttons taken with the duplicate rule, and the three ways out of the key
// configuration with what each leaves in the game and in the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "engine/base/SystemLog.h"
#include "game/SystemConfig.h"
#include "game/SystemHub.h"
#include "game/menu/ConfigMenuObject.h"
#include "game/menu/KeyConfigObject.h"
#include "platform/Cp932.h"
#include "platform/FileIO.h"
#include "tests/game/menu/MenuTestSupport.h"
#include "tests/game/widget/WidgetTestSupport.h"

using namespace palvo;
namespace key = platform::key;

namespace {

// A settings file with the default keys and the five option words, cut to its first size bytes.
std::vector<uint8_t> SettingsFile(SettingsOptions options, size_t size = kSettingsFileSize) {
    int32_t codes[kAssignableKeys];
    for (int i = 0; i < kAssignableKeys; ++i) codes[i] = SystemConfig::kDefaultPadTable[i].code;
    std::vector<uint8_t> bytes = WriteSettingsFile(codes, options);
    bytes.resize(size);
    return bytes;
}

std::vector<int32_t> FileWords() {
    const auto bytes = platform::ReadWholeFile(kSettingsFileName).value_or(std::vector<uint8_t>{});
    std::vector<int32_t> words;
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
        words.push_back(static_cast<int32_t>(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 |
                                             static_cast<uint32_t>(bytes[i + 3]) << 24));
    return words;
}

std::vector<int32_t> Slice(const std::vector<int32_t>& words, size_t from, size_t to) {
    return std::vector<int32_t>(words.begin() + static_cast<long>(std::min(from, words.size())),
                                words.begin() + static_cast<long>(std::min(to, words.size())));
}

// The game's sound driver put aside for one whose only sounds are the cursor's and the buzzer's, so that every
// sound played hands out a new handle; the game's comes back at the end.
class SoundCounter {
public:
    SoundCounter() : game_(SystemHub::Instance().GetSoundDriver()) {
        EXPECT_TRUE(driver_.Initialize());
        const auto wave = soundtest::SineWave(64);
        for (int32_t id : {kSeCursor, kSeBuzzer}) driver_.RegisterSe(wave.data(), wave.size(), id);
        SystemHub::Instance().SetSoundDriver(&driver_);
    }
    ~SoundCounter() {
        SystemHub::Instance().SetSoundDriver(game_);
        driver_.Finalize();
    }
    // How many sounds played since the last call.
    int Plays() {
        const uint64_t handle = SystemHub::Instance().GetLastSeHandle();
        const int plays = static_cast<int>(handle - last_);
        last_ = handle;
        return plays;
    }

private:
    Qel::Core::CSoundDriver* game_;
    soundtest::ManualOutputScope output_;
    Qel::Core::CSoundDriver driver_;
    uint64_t last_ = 1;  // a driver's first handle is 2
};

// The game as it runs when the sound driver's initialisation failed: the hub holds a driver that was never
// started (the game's comes back at the end).
class NoSoundDevice {
public:
    NoSoundDevice() : game_(SystemHub::Instance().GetSoundDriver()) { SystemHub::Instance().SetSoundDriver(&driver_); }
    ~NoSoundDevice() { SystemHub::Instance().SetSoundDriver(game_); }

private:
    Qel::Core::CSoundDriver* game_;
    Qel::Core::CSoundDriver driver_;
};

class OptionsTest : public menutest::MenuGameTest {
protected:
    void SetUp() override {
        MenuGameTest::SetUp();
        if (HasFatalFailure()) return;
        ReachTitleMenu();
    }
    // The options from the title's third entry.
    ConfigMenuObject* OpenOptions() {
        while (title()->GetMenuIndex() != title::TitleObject::kOptions) Tap({key::Down});
        Press({menutest::kDecide});
        return title()->GetOptions();
    }
    // The options' cursor onto the entry.
    void MoveTo(ConfigMenuObject* options, int32_t entry) {
        for (int i = 0; i < 8 && options->GetEntry() != entry; ++i) Tap({key::Down});
    }
    // Pad button b pressed and let go.
    void PadPress(int button) {
        input_.SetButton(button, true);
        Frame();
        input_.SetButton(button, false);
        Frame();
    }
    KeyConfigObject* OpenKeyConfig(ConfigMenuObject* options) {
        MoveTo(options, ConfigMenuObject::kButtons);
        Press({menutest::kDecide});
        return options->GetKeyConfig();
    }
    std::vector<int32_t> CurrentCodes() {
        std::vector<int32_t> codes;
        for (int i = 0; i < kAssignableKeys; ++i) codes.push_back(SystemConfig::Instance().GetCurrentKeys()[i].code);
        return codes;
    }
};

TEST_F(OptionsTest, ChangesAreWrittenOnLeavingAndReadBackWhenTheScreenOpensAgain) {
    const std::vector<int32_t> keys = Slice(FileWords(), 0, 10);
    ASSERT_EQ(keys, (std::vector<int32_t>{4, 5, 6, 7, 4, 5, 6, 7, 8, 9}));
    kovolib::ObjectHandle<ConfigMenuObject> options = OpenOptions();
    ASSERT_TRUE(options.IsAlive());
    EXPECT_EQ(options.Get()->GetMusicVolume(), 50);
    MoveTo(options.Get(), ConfigMenuObject::kMusicVolume);
    Tap({key::Right});
    MoveTo(options.Get(), ConfigMenuObject::kEffectVolume);
    Tap({key::Left});
    Tap({key::Left});
    MoveTo(options.Get(), ConfigMenuObject::kLowSpec);
    Tap({menutest::kDecide});
    MoveTo(options.Get(), ConfigMenuObject::kKeepRunning);
    Tap({menutest::kDecide});
    EXPECT_EQ(SystemHub::Instance().GetBgmVolume(), 0.6f);
    EXPECT_EQ(SystemHub::Instance().GetSeVolume(), 0.3f);
    MoveTo(options.Get(), ConfigMenuObject::kBack);
    Tap({menutest::kDecide});
    EXPECT_FALSE(options.IsAlive());
    EXPECT_EQ(FileWords(), (std::vector<int32_t>{4, 5, 6, 7, 4, 5, 6, 7, 8, 9, 60, 30, 0, 1, 1}));

    // The hub forgets, the file does not.
    SystemHub::Instance().SetBgmVolume(0.5f);
    SystemHub::Instance().SetLowSpec(0);
    SystemHub::Instance().SetKeepRunning(0);
    options = OpenOptions();
    ASSERT_TRUE(options.IsAlive());
    EXPECT_EQ(options.Get()->GetMusicVolume(), 60);
    EXPECT_EQ(options.Get()->GetEffectVolume(), 30);
    EXPECT_EQ(SystemHub::Instance().GetLowSpec(), 1);
    EXPECT_EQ(SystemHub::Instance().GetKeepRunning(), 1);
    EXPECT_EQ(options.Get()->EntryText(ConfigMenuObject::kMusicVolume), platform::Cp932("ＢＧＭ　音量調整  60％"));
    // Escape leaves saving exactly as back does.
    SystemHub::Instance().SetKeepRunning(0);
    Tap({menutest::kEscape});
    EXPECT_FALSE(options.IsAlive());
    EXPECT_EQ(FileWords(), (std::vector<int32_t>{4, 5, 6, 7, 4, 5, 6, 7, 8, 9, 60, 30, 0, 1, 0}));
}

TEST_F(OptionsTest, ShortAndOutOfRangeFilesGiveDefaultsForWhatIsBadAndVolumesRound) {
    struct Case {
        std::vector<uint8_t> file;
        int32_t music, effect, lowSpec, keepRunning;
        bool logged;
    } cases[] = {
        // 70 % comes back as 70 (its float is 0.699999988, which truncation would make 69).
        {SettingsFile({70, 20, 0, 1, 1}), 70, 20, 1, 1, false},
        // Cut after the effect volume: the three flags take their defaults.
        {SettingsFile({70, 30, 1, 1, 1}, 48), 70, 30, 0, 0, true},
        // Cut in the middle of the music volume.
        {SettingsFile({70, 30, 0, 1, 1}, 42), 50, 50, 0, 0, true},
        {SettingsFile({150, -10, 0, 7, -1}), 50, 50, 0, 0, true},
        {SettingsFile({100, 0, 0, 0, 1}), 100, 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(platform::WriteFileAtomic(kSettingsFileName, c.file));
        kovolib::SystemLog::Release();
        kovolib::ObjectHandle<ConfigMenuObject> options = OpenOptions();
        ASSERT_TRUE(options.IsAlive());
        EXPECT_EQ(options.Get()->GetMusicVolume(), c.music) << c.file.size();
        EXPECT_EQ(options.Get()->GetEffectVolume(), c.effect) << c.file.size();
        EXPECT_EQ(SystemHub::Instance().GetLowSpec(), c.lowSpec) << c.file.size();
        EXPECT_EQ(SystemHub::Instance().GetKeepRunning(), c.keepRunning) << c.file.size();
        EXPECT_LE(SystemHub::Instance().GetBgmVolume(), 1.0f);
        EXPECT_EQ(kovolib::SystemLog::Instance().Text().find("ConfigMenuObject::ReadSettings") != std::string::npos,
                  c.logged)
            << kovolib::SystemLog::Instance().Text();
        Tap({menutest::kCancel});
        ASSERT_FALSE(options.IsAlive());
    }
}

TEST_F(OptionsTest, VolumesMoveInStepsOfTenHeldBetween0And100WithABuzzAtTheLimits) {
    kovolib::ObjectHandle<ConfigMenuObject> options = OpenOptions();
    MoveTo(options.Get(), ConfigMenuObject::kMusicVolume);
    std::vector<int32_t> volumes;
    for (int i = 0; i < 6; ++i) {
        Tap({key::Right});
        volumes.push_back(options.Get()->GetMusicVolume());
    }
    EXPECT_EQ(volumes, (std::vector<int32_t>{60, 70, 80, 90, 100, 100}));
    EXPECT_EQ(SystemHub::Instance().GetBgmVolume(), 1.0f);
    {
        // The cursor sound plays on every step; the buzzer only at a limit, before it.
        SoundCounter sounds;
        Tap({key::Right});
        EXPECT_EQ(sounds.Plays(), 2) << "at 100: buzzer and cursor";
        Tap({key::Left});
        EXPECT_EQ(sounds.Plays(), 1) << "down from 100";
        for (int i = 0; i < 9; ++i) Tap({key::Left});
        EXPECT_EQ(sounds.Plays(), 9);
        EXPECT_EQ(options.Get()->GetMusicVolume(), 0);
        Tap({key::Left});
        EXPECT_EQ(sounds.Plays(), 2) << "at 0";
    }
    EXPECT_EQ(options.Get()->GetMusicVolume(), 0);
    EXPECT_EQ(options.Get()->GetEffectVolume(), 50) << "only the entry under the cursor moves";
}

TEST_F(OptionsTest, WithoutASoundDeviceTheStoredVolumesAreShownAndLeftAsTheyAre) {
    NoSoundDevice silent;
    ASSERT_LT(SystemHub::Instance().GetBgmVolume(), 0.0f);
    ASSERT_TRUE(platform::WriteFileAtomic(kSettingsFileName, SettingsFile({70, 20, 0, 1, 0})));
    const auto before = platform::ReadWholeFile(kSettingsFileName);
    kovolib::ObjectHandle<ConfigMenuObject> options = OpenOptions();
    ASSERT_TRUE(options.IsAlive());
    EXPECT_EQ(options.Get()->EntryText(ConfigMenuObject::kMusicVolume), platform::Cp932("ＢＧＭ　音量調整  70％"));
    EXPECT_EQ(options.Get()->EntryText(ConfigMenuObject::kEffectVolume), platform::Cp932("ＳＥ　　音量調整  20％"));
    Tap({menutest::kCancel});
    ASSERT_FALSE(options.IsAlive());
    EXPECT_EQ(platform::ReadWholeFile(kSettingsFileName), before) << "leaving wrote the file back as it was";
    // A volume the player moves is still taken, from the stored value.
    options = OpenOptions();
    MoveTo(options.Get(), ConfigMenuObject::kEffectVolume);
    Tap({key::Right});
    Tap({menutest::kCancel});
    EXPECT_EQ(Slice(FileWords(), 10, 15), (std::vector<int32_t>{70, 30, 0, 1, 0}));
}

TEST_F(OptionsTest, TheScreenBehindStandsStillWithGroupBit2UntilItCloses) {
    const uint32_t before = title()->GetFlags();
    EXPECT_EQ(before & kGroupMenuPause, 0u);
    kovolib::ObjectHandle<ConfigMenuObject> options = OpenOptions();
    EXPECT_NE(title()->GetFlags() & kGroupMenuPause, 0u);
    EXPECT_EQ(options.Get()->GetFlags() & kGroupMenuPause, 0u) << "the screen itself runs";
    const int32_t frames = title()->GetFrameCount();
    Frames(5);
    EXPECT_EQ(title()->GetFrameCount(), frames) << "the title does not update";
    Tap({menutest::kCancel});
    EXPECT_EQ(title()->GetFlags(), before);
    EXPECT_TRUE(title()->IsInMenu()) << "it runs again and sees the screen gone";
}

TEST_F(OptionsTest, TheKeyConfigurationTakesPadButtonsWithinAGroupOnceAndIdleFramesNeverBuzz) {
    ConfigMenuObject* options = OpenOptions();
    kovolib::ObjectHandle<KeyConfigObject> keys = OpenKeyConfig(options);
    ASSERT_TRUE(keys.IsAlive());
    // A press in the screen's first frames is not taken.
    input_.SetButton(9, true);
    Frame();
    input_.SetButton(9, false);
    EXPECT_EQ(keys.Get()->GetCharacterCount(), 0);
    Frames(3);
    Qel::Core::CSoundDriver* game = SystemHub::Instance().GetSoundDriver();
    {
        widgettest::SoundProbe buzzer(kSeBuzzer);
        Frames(5);
        EXPECT_FALSE(buzzer.Played()) << "no press, no buzz";
        PadPress(3);
        PadPress(3);
        EXPECT_TRUE(buzzer.Played()) << "the same button twice for the characters";
        EXPECT_EQ(keys.Get()->GetCharacterCount(), 1);
        for (int b : {2, 1, 0}) PadPress(b);
        EXPECT_EQ(keys.Get()->GetCharacterCount(), 4);
        // Pad button 3 (code 7) once more, now for decide: another group, so it is taken.
        PadPress(3);
        EXPECT_FALSE(buzzer.Played());
        EXPECT_EQ(keys.Get()->GetActionCount(), 1);
        EXPECT_EQ(keys.Get()->RowText(4), platform::Cp932("決定／攻撃　　　04"));
        EXPECT_EQ(keys.Get()->RowText(0), platform::Cp932("キャラ1…04"));
        SystemHub::Instance().SetSoundDriver(nullptr);
        SystemHub::Instance().SetSoundDriver(game);
    }
    EXPECT_EQ(keys.Get()->GetProgress(), 5);
}

TEST_F(OptionsTest, TheThreeWaysOutOfTheKeyConfigurationAndWhatTheyLeaveInTheFile) {
    const std::vector<int32_t> defaults = {4, 5, 6, 7, 4, 5, 6, 7, 8, 9};
    const std::vector<int32_t> chosen = {7, 6, 5, 4, 9, 10, 11, 12, 13, 14};
    struct Case {
        int32_t choice;  // -1: escape while taking the buttons
        std::vector<int32_t> file, bound;
    } cases[] = {
        {KeyConfigObject::kSave, chosen, chosen},
        {KeyConfigObject::kDiscard, chosen, chosen},  // the table saved before stays
        {KeyConfigObject::kDefault, defaults, defaults},
        {-1, defaults, defaults},
    };
    for (const Case& c : cases) {
        ConfigMenuObject* options = OpenOptions();
        ASSERT_NE(options, nullptr);
        kovolib::ObjectHandle<ConfigMenuObject> optionsHandle = options;
        kovolib::ObjectHandle<KeyConfigObject> keys = OpenKeyConfig(options);
        ASSERT_TRUE(keys.IsAlive());
        Frames(3);
        if (c.choice < 0) {
            PadPress(1);
            Tap({menutest::kEscape});
        } else {
            for (int b : {3, 2, 1, 0, 5, 6, 7, 8, 9, 10}) PadPress(b);
            ASSERT_TRUE(keys.Get()->IsChoosingExit());
            for (int i = 0; i < c.choice; ++i) Tap({key::Down});
            // Cancel acts on the choice as decide does.
            Tap({c.choice == KeyConfigObject::kDiscard ? menutest::kCancel : menutest::kDecide});
        }
        EXPECT_FALSE(keys.IsAlive()) << c.choice;
        EXPECT_EQ(CurrentCodes(), c.bound) << c.choice;
        Frames(2);
        EXPECT_FALSE(options->IsWaitingForKeyConfig());
        // Leaving the options writes the whole file: the key table and the option words after it.
        Tap({menutest::kCancel});
        EXPECT_FALSE(optionsHandle.IsAlive());
        const std::vector<int32_t> words = FileWords();
        EXPECT_EQ(Slice(words, 0, 10), c.file) << c.choice;
        EXPECT_EQ(Slice(words, 10, 15), (std::vector<int32_t>{50, 50, 0, 0, 0})) << c.choice;
    }
}

}  // namespace
