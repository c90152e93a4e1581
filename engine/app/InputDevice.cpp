/*
 * Wraps the platform input backend in two devices, a keyboard and a pad, that turn raw readings
 * into one state byte per code. All device objects share one backend pointer and a count of live
 * devices, so the first constructor opens the backend and the last destructor closes it.
 * Initialize starts from Release and claims a device; after that, Poll reacquires it for the
 * window, reads it and passes the result through UpdateButtonState. A failed acquire wipes the
 * states, while a failed read leaves them as they were.
 */
#include "engine/app/InputDevice.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "platform/Cp932.h"
#include "platform/Input.h"

namespace kovolib {
namespace {

int g_deviceCount = 0;
platform::InputBackend* g_shared = nullptr;

}  // namespace

InputDevice::InputDevice() {
    if (g_deviceCount++ > 0) return;
    SystemLog& log = SystemLog::Instance();
    log.Printf("%s", "\n=== DirectInput8 Initialize ===");
    g_shared = &platform::CurrentInputBackend();
    if (!g_shared->Open()) {
        ReportError("Error", platform::Cp932("IDirectInput8オブジェクトの生成に失敗"));
        log.Printf("###Error::DirectInput8Create (%d)", -1);
        // The program ends here; its log is written first, as on every other way out.
        SystemLog::WriteFile("%s", "");
        std::exit(1);
    }
    log.Printf("%s", "--- DirectInput8 Initialize ok ---\n");
}

InputDevice::~InputDevice() {
    if (--g_deviceCount == 0 && g_shared) {
        g_shared->Close();
        g_shared = nullptr;
    }
}

// Valid only while some InputDevice exists, since the last destructor sets the pointer back to
// null.
platform::InputBackend& InputDevice::Backend() { return *g_shared; }

// ---- KeyboardDevice -------------------------------------------------------------------------------------------

KeyboardDevice::~KeyboardDevice() { KeyboardDevice::Release(); }

bool KeyboardDevice::Initialize(platform::Window* window, uint32_t /*cooperativeFlags*/) {
    // Release also empties the watch list, so keys have to be watched after Initialize, not
    // before.
    Release();
    if (!Backend().CreateKeyboard()) {
        SystemLog::Instance().Printf("###Error::DirectInput8 CreateDevice by KeyBoard (%d)", -1);
        return false;
    }
    hasDevice_ = true;
    window_ = window;
    // The result is ignored because a window in the background is no setup failure; Poll tries
    // again each time. hasDevice_ must already be set, as Acquire tests it.
    Acquire();
    return true;
}

bool KeyboardDevice::Acquire() { return hasDevice_ && Backend().AcquireKeyboard(window_); }

bool KeyboardDevice::Poll() {
    if (!hasDevice_) return false;
    uint8_t snapshot[256] = {};
    if (!Acquire()) {
        // Without this a key held while focus was lost would stay held. If it is still down when
        // focus returns, it counts as a new press.
        std::memset(states_, 0, sizeof(states_));
        return false;
    }
    if (!Backend().ReadKeyboard(snapshot)) return false;
    // A key down for two polls and then up goes 0x00, 0x81, 0x80, 0x02, and back to 0x00 on the
    // poll after.
    for (uint8_t code : watch_) UpdateButtonState(states_[code], (snapshot[code] & 0x80) != 0);
    return true;
}

void KeyboardDevice::Release() {
    std::memset(states_, 0, sizeof(states_));
    watch_.clear();
    if (hasDevice_) Backend().ReleaseKeyboard();
    hasDevice_ = false;
    window_ = nullptr;
}

void KeyboardDevice::Watch(uint32_t code) {
    const auto key = static_cast<uint8_t>(code & 0xFF);
    // A key listed twice would be updated twice in one Poll, turning 0x81 into 0x80 and losing the
    // press edge.
    if (std::find(watch_.begin(), watch_.end(), key) != watch_.end()) return;
    watch_.push_back(key);
    states_[key] = 0;
}

// ---- PadDevice ------------------------------------------------------------------------------------------------

PadDevice::PadDevice() = default;

PadDevice::~PadDevice() { PadDevice::Release(); }

// Also undoes SetDeadZone, so a custom dead zone has to be set again after each Initialize or
// Release.
void PadDevice::ResetFields() {
    axisRange_ = 65535;
    deadZone_ = 500;
    saturation_ = 9500;
    buttonCount_ = 0;
    axisCount_ = 0;
    std::memset(states_, 0, sizeof(states_));
    std::fill(std::begin(axes_), std::end(axes_), 0.0f);
}

void PadDevice::Release() {
    if (hasDevice_) Backend().ClosePad();
    hasDevice_ = false;
    window_ = nullptr;
    ResetFields();
}

bool PadDevice::Initialize(platform::Window* window, uint32_t /*cooperativeFlags*/) {
    Release();
    SystemLog& log = SystemLog::Instance();
    platform::InputBackend& backend = Backend();
    // A failed listing is reported as such, not as a missing pad.
    const int count = backend.PadCount();
    if (count < 0) {
        log.Printf("###Error::DirectInput8 EnumDevices by GamePad (%d)", count);
        return false;
    }
    platform::PadCaps caps;
    for (int i = 0; i < count && !hasDevice_; ++i) {
        if (!backend.OpenPad(i, &caps)) continue;
        if (caps.buttons < 4 || caps.axes < 2) {
            // Closed directly, because hasDevice_ is still false and Release would skip it.
            backend.ClosePad();
            ResetFields();
            continue;
        }
        hasDevice_ = true;
    }
    if (!hasDevice_) {
        log.Printf("%s", "###Error::DirectInput8 Not Found by GamePad");
        return false;
    }
    window_ = window;
    // The cap of 16 keeps code 4 + b within the 20 state bytes: button 15 lands on code 19.
    buttonCount_ = static_cast<uint32_t>(std::clamp(caps.buttons, 0, 16));
    axisCount_ = static_cast<uint32_t>(std::clamp(caps.axes, 0, 6));
    if (!ApplyAxisSettings()) {
        // The pad is already open here, so it is closed again before the failure is reported.
        Release();
        log.Printf("###Error::DirectInput8 EnumObjects by GamePad (%d)", -1);
        return false;
    }
    Acquire();
    return true;
}

// The range handed over here is the same axisRange_ that Poll divides by, so the two must change
// together to keep readings within -1..1.
bool PadDevice::ApplyAxisSettings() { return Backend().SetPadAxes(deadZone_, saturation_, axisRange_); }

bool PadDevice::Acquire() { return hasDevice_ && Backend().AcquirePad(window_); }

bool PadDevice::Poll() {
    if (!hasDevice_) return false;
    if (!Acquire()) {
        std::fill(std::begin(axes_), std::end(axes_), 0.0f);
        std::memset(states_, 0, sizeof(states_));
        return false;
    }
    platform::InputBackend& backend = Backend();
    if (!backend.PollPad()) return false;
    platform::PadReading reading;
    if (!backend.ReadPad(&reading)) return false;
    // With a range of 65535, a reading of -32768 becomes about -0.5. All six axes are converted,
    // whatever axisCount_ says.
    for (int a = 0; a < kPadAxisCount; ++a)
        axes_[a] = static_cast<float>(reading.axes[a]) / static_cast<float>(axisRange_);
    for (uint32_t b = 0; b < buttonCount_; ++b) UpdateButtonState(states_[4 + b], (reading.buttons[b] & 0x80) != 0);
    // A direction beyond the threshold updates only its own code; the opposite one keeps its state until the
    // stick comes back inside.
    auto directions = [this](float value, int positive, int negative) {
        // At a range of 65535 the direction switches on from 49152 (0.75001); 49151 still counts
        // as centred.
        if (value >= 0.75f) {
            UpdateButtonState(states_[positive], true);
        } else if (value <= -0.75f) {
            UpdateButtonState(states_[negative], true);
        } else {
            UpdateButtonState(states_[positive], false);
            UpdateButtonState(states_[negative], false);
        }
    };
    directions(axes_[0], 0, 1);  // right, left
    directions(axes_[1], 2, 3);  // down, up
    return true;
}

bool PadDevice::SetDeadZone(int32_t value) {
    if (!hasDevice_) return false;
    deadZone_ = std::clamp(value, 0, 10000);
    // The clamped value stays stored even when the backend refuses it and this returns false.
    return ApplyAxisSettings();
}

}  // namespace kovolib
