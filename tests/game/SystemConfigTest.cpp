// The settings file and the key assignment, on the fake input backend in a temporary game folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <random>
#include <vector>

#include "engine/app/InputManager.h"
#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "game/SystemConfig.h"
#include "game/SystemHub.h"
#include "platform/Cp932.h"
#include "platform/FileIO.h"
#include "platform/Input.h"
#include "platform/Keys.h"
#include "tests/support/TestSupport.h"

using namespace palvo;
using kovolib::KeyAssign;

namespace {

std::vector<uint8_t> Words(std::initializer_list<int32_t> words) {
    std::vector<uint8_t> bytes;
    for (int32_t w : words)
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(w) >> (8 * i)));
    return bytes;
}

class SystemConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetInputBackend(&fake_);
        fake_.pads = {{16, 6}};
        input_ = std::make_unique<kovolib::InputManager>();
        ASSERT_TRUE(input_->Initialize(nullptr, 30, 4, 1, 6, 1, 6));
        SystemHub::Instance().Reset();
        SystemHub::Instance().SetInputManager(input_.get());
        SystemHub::Instance().SetDisplayState(kDisplayWindow);
        config().Reset();
        kovolib::SystemLog::Release();
    }
    void TearDown() override {
        SystemHub::Instance().Reset();
        config().Reset();
        input_.reset();
        platform::SetInputBackend(nullptr);
    }
    static SystemConfig& config() { return SystemConfig::Instance(); }
    std::vector<uint8_t> File() { return platform::ReadWholeFile(kSettingsFileName).value_or(std::vector<uint8_t>{}); }
    void Press(int button, bool held) {
        fake_.SetButton(button, held);
        input_->Update();
    }
    std::vector<int32_t> CurrentCodes() {
        std::vector<int32_t> codes;
        for (int i = 0; i < kAssignableKeys; ++i) codes.push_back(config().GetCurrentKeys()[i].code);
        return codes;
    }

    testsupport::TempDir dir_;
    testsupport::ScopedChdir cd_{dir_.path()};
    platform::FakeInputBackend fake_;
    std::unique_ptr<kovolib::InputManager> input_;
    kovolib::ErrorCapture errors_;
};

TEST_F(SystemConfigTest, FirstStartWritesTheDefaultFileAndBindsTheDefaults) {
    ASSERT_TRUE(config().LoadAndApply());
    EXPECT_EQ(File(), Words({4, 5, 6, 7, 4, 5, 6, 7, 8, 9, 50, 50, 0, 0, 0}));
    EXPECT_EQ(config().GetOptions(), SettingsOptions{});
    EXPECT_EQ(SystemHub::Instance().GetDisplayState(), kDisplayWindow);  // the window mode is not touched
    EXPECT_EQ(SystemHub::Instance().GetLowSpec(), 0);
    EXPECT_EQ(SystemHub::Instance().GetKeepRunning(), 0);
    EXPECT_TRUE(errors_.reports().empty());
    // Pad button 0 is character 1 and decide; Enter is start and the display toggle's key.
    Press(0, true);
    EXPECT_TRUE(input_->IsHeld(6));
    EXPECT_TRUE(input_->IsHeld(10));
    EXPECT_FALSE(input_->IsHeld(11));
    fake_.SetKey(platform::key::Return, true);
    input_->Update();
    EXPECT_TRUE(input_->IsHeld(14));
    EXPECT_TRUE(input_->IsHeld(17));
}

TEST_F(SystemConfigTest, AFortyByteFileKeepsItsCodesAndGetsDefaultOptions) {
    ASSERT_TRUE(platform::WriteFileAtomic(kSettingsFileName, Words({19, 18, 17, 16, 15, 14, 13, 12, 11, 10})));
    ASSERT_TRUE(config().LoadAndApply());
    EXPECT_EQ(CurrentCodes(), (std::vector<int32_t>{19, 18, 17, 16, 15, 14, 13, 12, 11, 10}));
    EXPECT_EQ(config().GetOptions(), SettingsOptions{});
    EXPECT_EQ(SystemHub::Instance().GetDisplayState(), kDisplayWindow);
    EXPECT_EQ(File().size(), 40u);  // untouched until the next save
    Press(15, true);  // code 19: character 1
    EXPECT_TRUE(input_->IsHeld(6));
    EXPECT_FALSE(input_->IsHeld(10));
    // Saving the codes writes the whole file, options included.
    config().SaveKeys();
    EXPECT_EQ(File(), Words({19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 50, 50, 0, 0, 0}));
}

// Words the game never writes are damage, not choices: each falls back to the value of a new file (a pad code to
// its record's default) with a log line naming it, and nothing is switched on that the file did not say 1 for.
TEST_F(SystemConfigTest, OutOfRangeWordsFallBackToANewFilesValuesAndAreLogged) {
    // A file of 60 bytes of noise.
    std::mt19937 noise(52);
    std::vector<uint8_t> garbage(60);
    for (uint8_t& b : garbage) b = static_cast<uint8_t>(noise());
    const std::vector<int32_t> defaultCodes = {4, 5, 6, 7, 4, 5, 6, 7, 8, 9};
    const struct {
        const char* what;
        std::vector<uint8_t> file;
        std::vector<int32_t> codes;
        SettingsOptions options;
        std::vector<const char*> logged;
    } cases[] = {
        {"codes and volumes",
         Words({20, 5, -1, 7, 4, 5, 6, 7, 0, 9, 150, -5, 1, 1, 1}),
         {4, 5, 6, 7, 4, 5, 6, 7, 0, 9},  // 0 (stick right) is a pad code
         {50, 50, 1, 1, 1},
         {"pad code 20 of id 6 replaced by 4", "pad code -1 of id 8 replaced by 6",
          "music volume 150 is outside 0..100; 50 is used", "effect volume -5 is outside 0..100; 50 is used"}},
        {"flags",
         Words({4, 5, 6, 7, 4, 5, 6, 7, 8, 9, 100, 0, 2, -1, 7}),
         defaultCodes,
         {100, 0, 0, 0, 0},
         {"full screen 2 is outside 0..1; 0 is used", "low spec -1 is outside 0..1; 0 is used",
          "keep running 7 is outside 0..1; 0 is used"}},
        {"noise",
         garbage,
         defaultCodes,
         {},
         {"music volume", "effect volume", "full screen", "low spec", "keep running"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kovolib::SystemLog::Release();
        SystemHub::Instance().SetDisplayState(kDisplayWindow);
        ASSERT_TRUE(platform::WriteFileAtomic(kSettingsFileName, c.file));
        ASSERT_TRUE(config().LoadAndApply());  // a bad code no longer ends the start-up
        EXPECT_EQ(CurrentCodes(), c.codes);
        EXPECT_EQ(config().GetOptions(), c.options);
        EXPECT_EQ(SystemHub::Instance().GetDisplayState(),
                  c.options.fullScreen ? kDisplayToFullScreen : kDisplayWindow);
        EXPECT_EQ(SystemHub::Instance().GetLowSpec(), c.options.lowSpec);
        EXPECT_EQ(SystemHub::Instance().GetKeepRunning(), c.options.keepRunning);
        const std::string log = kovolib::SystemLog::Instance().Text();
        for (const char* line : c.logged) EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
        // The options screen reads the words as the start-up does.
        SettingsOptions options;
        ASSERT_TRUE(config().ReadOptions(&options));
        EXPECT_EQ(options, c.options);
    }
    EXPECT_TRUE(errors_.reports().empty());
}

TEST_F(SystemConfigTest, KeyConfigurationCaptureRestoreAndDefaults) {
    ASSERT_TRUE(platform::WriteFileAtomic(kSettingsFileName,
                                          Words({4, 5, 6, 7, 4, 5, 6, 7, 8, 9, 80, 30, 0, 1, 0})));
    ASSERT_TRUE(config().LoadAndApply());
    config().BeginKeyConfig();
    EXPECT_EQ(config().FindPressedPadButton(), -1);
    Press(7, true);  // raw pad button id 28, code 11
    Press(3, true);
    EXPECT_EQ(config().FindPressedPadButton(), 7);  // only buttons that became held this frame
    Press(12, true);
    Press(15, true);
    EXPECT_EQ(config().FindPressedPadButton(), 19);
    config().SetKeyCode(6, 11);
    config().SetKeyCode(5, 12);  // not an assignable id: nothing changes
    EXPECT_EQ(CurrentCodes(), (std::vector<int32_t>{11, 5, 6, 7, 4, 5, 6, 7, 8, 9}));

    // Return without saving: the backup comes back and the file is untouched.
    const std::vector<uint8_t> before = File();
    ASSERT_TRUE(config().RestoreKeys());
    EXPECT_EQ(CurrentCodes(), (std::vector<int32_t>{4, 5, 6, 7, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(File(), before);
    EXPECT_EQ(input_->FindDigital(28), nullptr);  // the raw buttons went with the rebinding

    // Save and return: the captured code is bound and saved; the options stay in the file.
    config().BeginKeyConfig();
    config().SetKeyCode(6, 11);
    ASSERT_TRUE(config().ApplyKeys());
    config().SaveKeys();
    EXPECT_EQ(File(), Words({11, 5, 6, 7, 4, 5, 6, 7, 8, 9, 80, 30, 0, 1, 0}));
    Press(7, false);
    Press(7, true);
    EXPECT_TRUE(input_->IsTriggered(6));

    // Default settings and return.
    ASSERT_TRUE(config().DefaultKeys());
    config().SaveKeys();
    EXPECT_EQ(File(), Words({4, 5, 6, 7, 4, 5, 6, 7, 8, 9, 80, 30, 0, 1, 0}));
    EXPECT_TRUE(errors_.reports().empty());
}

TEST_F(SystemConfigTest, OptionsScreenViewOfTheFile) {
    SettingsOptions options;
    EXPECT_FALSE(config().ReadOptions(&options));  // no file yet
    config().Load();
    config().SetKeyCode(7, 19);
    config().SaveOptions(SettingsOptions{70, 20, 1, 0, 1});
    EXPECT_EQ(File(), Words({4, 19, 6, 7, 4, 5, 6, 7, 8, 9, 70, 20, 1, 0, 1}));
    ASSERT_TRUE(config().ReadOptions(&options));
    EXPECT_EQ(options, (SettingsOptions{70, 20, 1, 0, 1}));
    ASSERT_TRUE(platform::WriteFileAtomic(kSettingsFileName, Words({4, 5, 6, 7, 4, 5, 6, 7, 8, 9, 101})));
    ASSERT_TRUE(config().ReadOptions(&options));
    EXPECT_EQ(options, (SettingsOptions{50, 50, 0, 0, 0}));
}

TEST_F(SystemConfigTest, AFileThatCannotBeWrittenIsReportedAndTheGameGoesOn) {
    ASSERT_EQ(::mkdir(kSettingsFileName, 0700), 0);  // a folder where the file should be
    ASSERT_TRUE(config().LoadAndApply());
    EXPECT_EQ(errors_.Count(platform::Cp932("システムファイルの書き込みができませんでした")), 1u);
    EXPECT_EQ(config().GetOptions(), SettingsOptions{});
    Press(0, true);
    EXPECT_TRUE(input_->IsHeld(10));
}

TEST_F(SystemConfigTest, WithoutAnInputManagerBindingFails) {
    SystemHub::Instance().SetInputManager(nullptr);
    EXPECT_FALSE(config().LoadAndApply());
    EXPECT_EQ(config().FindPressedPadButton(), -1);
}

}  // namespace
