// Input devices and logical buttons, driven by the fake backend.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/app/InputDevice.h"
#include "engine/app/InputManager.h"
#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "platform/Input.h"
#include "platform/Keys.h"
#include "tests/support/TestSupport.h"

using namespace kovolib;
namespace key = platform::key;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetInputBackend(&fake_);
        SystemLog::Release();
    }
    void TearDown() override { platform::SetInputBackend(nullptr); }

    // A manager on the fake backend with a keyboard and, when given, pads.
    std::unique_ptr<InputManager> MakeManager(std::vector<platform::PadCaps> pads = {{16, 6}}) {
        fake_.pads = std::move(pads);
        auto m = std::make_unique<InputManager>();
        EXPECT_TRUE(m->Initialize(nullptr, 30, 4, 1, 6, 1, 6));
        return m;
    }

    platform::FakeInputBackend fake_;
};

TEST(ButtonStateByte, EdgesLastExactlyOnePoll) {
    struct Case {
        std::vector<bool> held;
        std::vector<uint8_t> states;
    } cases[] = {
        {{true, true, false, false, true}, {0x81, 0x80, 0x02, 0x00, 0x81}},
        {{false, true, false, true, true}, {0x00, 0x81, 0x02, 0x81, 0x80}},
    };
    for (const Case& c : cases) {
        uint8_t state = 0;
        for (size_t i = 0; i < c.held.size(); ++i) {
            UpdateButtonState(state, c.held[i]);
            EXPECT_EQ(state, c.states[i]) << "poll " << i;
        }
    }
}

TEST_F(InputTest, KeyboardWatchesOnlyItsKeysAndLosesThemWithoutTheFocus) {
    KeyboardDevice keyboard;
    EXPECT_EQ(fake_.openCount(), 1);
    ASSERT_TRUE(keyboard.Initialize(nullptr, 6));
    keyboard.Watch(key::A);
    fake_.SetKey(key::A, true);
    fake_.SetKey(key::W, true);
    ASSERT_TRUE(keyboard.Poll());
    EXPECT_EQ(keyboard.GetState(key::A), 0x81);
    EXPECT_FALSE(keyboard.IsHeld(key::W));  // never watched, never held
    keyboard.Watch(key::A + 0x100);  // the low 8 bits: already watched, its state stays
    EXPECT_EQ(keyboard.GetState(key::A), 0x81);
    keyboard.Watch(key::W);  // a new key starts cleared
    EXPECT_EQ(keyboard.GetState(key::W), 0);
    ASSERT_TRUE(keyboard.Poll());
    EXPECT_EQ(keyboard.GetState(key::A), 0x80);
    EXPECT_EQ(keyboard.GetState(key::W), 0x81);
    // A failed reading keeps the states; the window losing the focus clears them without released edges.
    fake_.keyboardReadFails = true;
    EXPECT_FALSE(keyboard.Poll());
    EXPECT_EQ(keyboard.GetState(key::A), 0x80);
    fake_.keyboardReadFails = false;
    fake_.focused = false;
    EXPECT_FALSE(keyboard.Poll());
    EXPECT_EQ(keyboard.GetState(key::A), 0);
    fake_.focused = true;
    fake_.keyboardMissing = true;
    EXPECT_FALSE(keyboard.Initialize(nullptr, 6));
    EXPECT_NE(SystemLog::Instance().Text().find("###Error::DirectInput8 CreateDevice by KeyBoard"), std::string::npos);
    EXPECT_FALSE(keyboard.Poll());
}

TEST_F(InputTest, PadTakesTheFirstSuitableControllerAndClampsItsCounts) {
    struct Case {
        std::vector<platform::PadCaps> pads;
        bool found;
        int openPad;
        uint32_t buttons, axes;
    } cases[] = {
        {{{3, 6}, {16, 1}, {20, 8}}, true, 2, 16, 6},  // too few buttons, too few axes, then a big one
        {{{4, 2}}, true, 0, 4, 2},
        {{{3, 6}}, false, -1, 0, 0},
        {{}, false, -1, 0, 0},
    };
    for (const Case& c : cases) {
        fake_.pads = c.pads;
        PadDevice pad;
        EXPECT_EQ(pad.Initialize(nullptr, 6), c.found);
        EXPECT_EQ(fake_.openPad(), c.openPad);
        EXPECT_EQ(pad.buttonCount(), c.buttons);
        EXPECT_EQ(pad.axisCount(), c.axes);
    }
    EXPECT_NE(SystemLog::Instance().Text().find("###Error::DirectInput8 Not Found by GamePad"), std::string::npos);
    // A controller list that cannot be read is reported as such.
    fake_.padListFails = true;
    PadDevice pad;
    EXPECT_FALSE(pad.Initialize(nullptr, 6));
    EXPECT_NE(SystemLog::Instance().Text().find("###Error::DirectInput8 EnumDevices by GamePad"), std::string::npos);
}

TEST_F(InputTest, PadButtonsStickDirectionsAndDeadZone) {
    fake_.pads = {{20, 8}};
    PadDevice pad;
    EXPECT_FALSE(pad.SetDeadZone(5000));  // no pad yet
    EXPECT_EQ(pad.deadZone(), 500);
    ASSERT_TRUE(pad.Initialize(nullptr, 6));
    ASSERT_TRUE(pad.SetDeadZone(20000));
    EXPECT_EQ(pad.deadZone(), 10000);
    EXPECT_EQ(fake_.deadZone(), 10000);
    EXPECT_EQ(fake_.saturation(), 9500);
    ASSERT_TRUE(pad.SetDeadZone(5000));

    // Button 15 is code 19; button 16 and beyond are not read.
    fake_.SetButton(15, true);
    fake_.SetButton(16, true);
    fake_.SetButton(0, true);
    ASSERT_TRUE(pad.Poll());
    EXPECT_EQ(pad.GetState(19), 0x81);
    EXPECT_EQ(pad.GetState(4), 0x81);
    EXPECT_FALSE(pad.IsHeld(20));
    // Exactly the threshold counts: 49152 / 65535 is just above 0.75, 49151 just below.
    struct Step {
        int32_t x, y;
        uint8_t right, left, down, up;
    } steps[] = {
        {49152, 0, 0x81, 0x00, 0x00, 0x00},
        {49151, -49152, 0x02, 0x00, 0x00, 0x81},
        // Only the code beyond the threshold is updated: right keeps its state (and edge) of the last poll.
        {-65535, 0, 0x02, 0x81, 0x00, 0x02},
        // Flicked from full left to full right: right becomes held and left stays held until the stick
        // comes back inside.
        {65535, 0, 0x81, 0x81, 0x00, 0x00},
        {0, 65535, 0x02, 0x02, 0x81, 0x00},
    };
    for (const Step& s : steps) {
        fake_.SetAxis(0, s.x);
        fake_.SetAxis(1, s.y);
        ASSERT_TRUE(pad.Poll());
        EXPECT_EQ(pad.GetState(0), s.right) << s.x << "," << s.y;
        EXPECT_EQ(pad.GetState(1), s.left) << s.x << "," << s.y;
        EXPECT_EQ(pad.GetState(2), s.down) << s.x << "," << s.y;
        EXPECT_EQ(pad.GetState(3), s.up) << s.x << "," << s.y;
    }
    fake_.SetAxis(5, -65535);
    ASSERT_TRUE(pad.Poll());
    EXPECT_FLOAT_EQ(pad.GetAxis(5), -1.0f);
    EXPECT_EQ(pad.GetAxis(6), 0.0f);
    // A failed reading keeps everything; losing the foreground zeroes states and axes without edges.
    fake_.padReadFails = true;
    EXPECT_FALSE(pad.Poll());
    EXPECT_EQ(pad.GetState(4), 0x80);
    fake_.padReadFails = false;
    fake_.focused = false;
    EXPECT_FALSE(pad.Poll());
    EXPECT_EQ(pad.GetState(4), 0);
    EXPECT_EQ(pad.GetAxis(5), 0.0f);
    // Release puts the initial values back.
    pad.Release();
    EXPECT_EQ(pad.deadZone(), 500);
    EXPECT_EQ(pad.buttonCount(), 0u);
}

TEST(AxisScaling, DeadZoneSaturationAndSign) {
    EXPECT_EQ(platform::ScaleAxis(0, 5000, 9500, 65535), 0);
    EXPECT_EQ(platform::ScaleAxis(16000, 5000, 9500, 65535), 0);  // inside the dead zone
    EXPECT_EQ(platform::ScaleAxis(32767, 5000, 9500, 65535), 65535);
    EXPECT_EQ(platform::ScaleAxis(-32768, 5000, 9500, 65535), -65535);
    EXPECT_EQ(platform::ScaleAxis(31500, 5000, 9500, 65535), 65535);  // beyond the saturation
    // Half way between the dead zone and the saturation: 0.725 of the travel.
    EXPECT_NEAR(platform::ScaleAxis(static_cast<int>(0.725 * 32767), 5000, 9500, 65535), 32767, 3);
    EXPECT_NEAR(platform::ScaleAxis(-static_cast<int>(0.725 * 32767), 5000, 9500, 65535), -32767, 3);
}

TEST_F(InputTest, ButtonWithTwoKeysKeepsItsStateWhileEitherIsHeld) {
    auto input = MakeManager();
    ASSERT_TRUE(input->Bind({14, 0, 0, key::Return}));
    ASSERT_TRUE(input->Bind({14, 0, 0, key::NumpadEnter}));
    fake_.SetKey(key::Return, true);
    fake_.SetKey(key::NumpadEnter, true);
    input->Update();
    EXPECT_TRUE(input->IsTriggered(14));
    fake_.SetKey(key::Return, false);
    input->Update();
    EXPECT_TRUE(input->IsHeld(14));
    EXPECT_FALSE(input->IsReleased(14));
    fake_.SetKey(key::NumpadEnter, false);
    input->Update();
    EXPECT_TRUE(input->IsReleased(14));
    EXPECT_TRUE(input->IsUp(14));
    EXPECT_FALSE(input->IsUp(99));  // no such button
    EXPECT_FALSE(input->IsHeld(99));
}

TEST_F(InputTest, AnalogCombinations) {
    auto input = MakeManager();
    const KeyAssign analog[] = {{0, 1, 0, key::Left}, {0, 2, 0, key::Right}, {0, 3, 2, 0}};
    ASSERT_TRUE(input->BindAll(analog, 3));
    struct Case {
        bool left, right;
        double stick;
        float value;
    } cases[] = {
        {true, true, 0.0, 0.0f},
        {true, false, 0.6, -0.4f},
        {false, true, 1.0, 1.0f},  // clamped
        {true, false, -1.0, -1.0f},
        {false, false, 0.25, 0.25f},
    };
    for (const Case& c : cases) {
        fake_.SetKey(key::Left, c.left);
        fake_.SetKey(key::Right, c.right);
        fake_.SetAxisFraction(0, c.stick);
        input->Update();
        EXPECT_NEAR(input->GetAnalog(0), c.value, 1e-4f) << c.left << c.right << c.stick;
    }
    EXPECT_EQ(input->GetAnalog(1), 0.0f);  // unbound
    // A digital button on an axis is held from 0.5 upwards, never on the negative side.
    ASSERT_TRUE(input->Bind({22, 0, 2, 1}));
    for (auto [y, held] : {std::pair{0.5, true}, {0.49, false}, {-1.0, false}, {1.0, true}}) {
        fake_.SetAxisFraction(1, y);
        input->Update();
        EXPECT_EQ(input->IsHeld(22), held) << y;
    }
}

TEST_F(InputTest, RepeatScheduleAfterThirtyFramesEveryFifth) {
    auto input = MakeManager();
    ASSERT_TRUE(input->Bind({2, 0, 0, key::Up}));
    fake_.SetKey(key::Up, true);
    std::vector<int> repeating;
    for (int frame = 1; frame <= 41; ++frame) {
        input->Update();
        if (input->IsRepeating(2)) repeating.push_back(frame);
    }
    EXPECT_EQ(repeating, (std::vector<int>{30, 35, 40}));
    fake_.SetKey(key::Up, false);
    input->Update();
    EXPECT_FALSE(input->IsRepeating(2));
    fake_.SetKey(key::Up, true);
    for (int frame = 1; frame <= 29; ++frame) {
        input->Update();
        EXPECT_FALSE(input->IsRepeating(2)) << frame;
    }
    input->Update();
    EXPECT_TRUE(input->IsRepeating(2));
}

TEST_F(InputTest, BindingValidation) {
    auto input = MakeManager();
    struct Case {
        KeyAssign assign;
        bool ok;
    } cases[] = {
        {{30, 0, 1, 19}, true},    // the sixteenth pad button
        {{30, 0, 1, 20}, false},
        {{31, 0, 0, 256}, false},
        {{31, 0, 0, 255}, true},
        {{32, 3, 2, 6}, false},
        {{32, 3, 2, 5}, true},
        {{33, 3, 0, 30}, false},   // a key cannot give an axis value
        {{33, 1, 2, 0}, false},    // an axis cannot count -1
        {{34, 0, 2, 3}, true},     // a digital button may use an axis
        {{35, 0, 1, -1}, false},
        {{36, 7, 0, 30}, false},   // no such mode
        {{36, 0, 3, 30}, false},   // no such source
    };
    for (const Case& c : cases)
        EXPECT_EQ(input->Bind(c.assign), c.ok) << c.assign.id << " " << c.assign.mode << " " << c.assign.code;
    // A refused code leaves its (empty) button behind; a refused pairing makes none.
    ASSERT_NE(input->FindDigital(30), nullptr);
    EXPECT_EQ(input->FindDigital(30)->bindings.size(), 1u);
    EXPECT_EQ(input->FindAnalog(33), nullptr);
    // The same key twice, or with the other sign, adds one binding.
    ASSERT_TRUE(input->Bind({0, 1, 0, key::Left}));
    ASSERT_TRUE(input->Bind({0, 2, 0, key::Left}));
    ASSERT_TRUE(input->Bind({0, 1, 0, key::Left}));
    EXPECT_EQ(input->FindAnalog(0)->bindings.size(), 1u);
    EXPECT_TRUE(input->FindAnalog(0)->bindings[0].negative);
    const KeyAssign table[] = {{40, 0, 0, 1}, {41, 0, 1, 99}, {42, 0, 0, 2}};
    EXPECT_FALSE(input->BindAll(table, 3));
    EXPECT_NE(input->FindDigital(40), nullptr);
    EXPECT_EQ(input->FindDigital(42), nullptr);  // binding stopped at the failure
    input->ClearBindings();
    EXPECT_EQ(input->FindDigital(40), nullptr);
}

TEST_F(InputTest, WithoutAPadRawButtonsBindButNeverHold) {
    auto input = MakeManager({});
    EXPECT_FALSE(input->IsPadReady());
    EXPECT_TRUE(input->IsKeyboardReady());
    ASSERT_TRUE(input->Bind({21, 0, 1, 4}));
    fake_.SetButton(0, true);
    input->Update();
    EXPECT_FALSE(input->IsHeld(21));
    const std::string log = SystemLog::Instance().Text();
    EXPECT_NE(log.find("\n=== InputDevice Initialize ===\nKeyboard Initialize ok\n"), std::string::npos);
    EXPECT_NE(log.find("Gamepad Initialize ng\n--- InputDevice Initialize ok ---\n"), std::string::npos);
    // Without a keyboard the manager fails.
    fake_.keyboardMissing = true;
    InputManager broken;
    EXPECT_FALSE(broken.Initialize(nullptr, 30, 4, 1, 6, 1, 6));
    EXPECT_NE(SystemLog::Instance().Text().find("Keyboard Initialize ng"), std::string::npos);
}

TEST_F(InputTest, AnInputSystemThatCannotStartEndsTheProgramWithItsLogWritten) {
    testsupport::TempDir dir;
    testsupport::ScopedChdir cd(dir.path());
    fake_.openFails = true;
    EXPECT_EXIT(
        {
            ErrorCapture errors;
            KeyboardDevice keyboard;
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_NE(testsupport::ReadText("SYSTEM_LOG.log").find("###Error::DirectInput8Create"), std::string::npos);
}

}  // namespace
