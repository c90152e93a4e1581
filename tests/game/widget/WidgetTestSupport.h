#pragma once
// Scripted buttons and heard sound effects for the widget tests. ScriptedInput binds the logical buttons the
// widgets read to keys of the fake input backend and installs its input manager in the SystemHub; each Frame
// holds the given buttons for one poll. SoundProbe installs a sound driver on a manual output with one sound
// effect registered and counts how often it is played.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>

#include "engine/app/InputManager.h"
#include "game/Buttons.h"
#include "game/SystemHub.h"
#include "platform/Input.h"
#include "platform/Keys.h"
#include "sound/SoundDriver.h"
#include "tests/sound/SoundTestSupport.h"

namespace widgettest {

class ScriptedInput {
public:
    ScriptedInput() {
        // The devices open the backend when they are made, so the fake goes in first.
        platform::SetInputBackend(&fake_);
        input_ = std::make_unique<kovolib::InputManager>();
        EXPECT_TRUE(input_->Initialize(nullptr, 30, 4, 1, 6, 1, 6));
        for (const auto& [button, key] : Keys()) EXPECT_TRUE(input_->Bind({button, 0, 0, key}));
        palvo::SystemHub::Instance().SetInputManager(input_.get());
    }
    ~ScriptedInput() {
        palvo::SystemHub::Instance().SetInputManager(nullptr);
        input_.reset();
        platform::SetInputBackend(nullptr);
    }
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    // Polls with exactly these logical buttons held: a button not held last frame is pressed now.
    void Frame(std::initializer_list<int32_t> held = {}) {
        fake_.ReleaseAllKeys();
        for (int32_t button : held) fake_.SetKey(Keys().at(button), true);
        input_->Update();
    }

private:
    static const std::map<int32_t, int32_t>& Keys() {
        namespace key = platform::key;
        static const std::map<int32_t, int32_t> keys = {
            {palvo::kButtonUp, key::Up},         {palvo::kButtonDown, key::Down},  {palvo::kButtonLeft, key::Left},
            {palvo::kButtonRight, key::Right},   {palvo::kButtonDecide, key::Z},   {palvo::kButtonCancel, key::X},
            {palvo::kButtonMenu, key::C},        {palvo::kButtonStart, key::Return},
            {palvo::kButtonEscape, key::Escape},
        };
        return keys;
    }

    platform::FakeInputBackend fake_;
    std::unique_ptr<kovolib::InputManager> input_;
};

class SoundProbe {
public:
    explicit SoundProbe(int id) {
        EXPECT_TRUE(driver_.Initialize());
        const auto wave = soundtest::SineWave(64);
        driver_.RegisterSe(wave.data(), wave.size(), id);
        palvo::SystemHub::Instance().SetSoundDriver(&driver_);
        last_ = palvo::SystemHub::Instance().GetLastSeHandle();
    }
    ~SoundProbe() {
        palvo::SystemHub::Instance().SetSoundDriver(nullptr);
        driver_.Finalize();
    }
    SoundProbe(const SoundProbe&) = delete;
    SoundProbe& operator=(const SoundProbe&) = delete;

    // Whether the registered sound was played since the last call (at most once in between).
    bool Played() {
        const uint64_t handle = palvo::SystemHub::Instance().GetLastSeHandle();
        const bool played = handle != 0 && handle != last_;
        last_ = handle;
        return played;
    }

private:
    soundtest::ManualOutputScope output_;
    Qel::Core::CSoundDriver driver_;
    uint64_t last_ = 0;
};

}  // namespace widgettest
