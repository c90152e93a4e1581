#pragma once
// The keyboard and the game pad. Each device polls its readings once per frame when the input manager asks,
// and keeps one state byte per key or pad code with this frame's edges worked out.
#include <cstdint>
#include <vector>

namespace platform {
class InputBackend;
class Window;
}  // namespace platform

namespace kovolib {

// Button state byte, shared by the devices and the logical buttons.
constexpr uint8_t kButtonHeld = 0x80;      // held at the last poll
constexpr uint8_t kButtonPressed = 0x01;   // became held at the last poll
constexpr uint8_t kButtonReleased = 0x02;  // stopped being held at the last poll

// Applies one reading to a state byte: each edge bit is set for exactly one poll after a change.
inline void UpdateButtonState(uint8_t& state, bool held) {
    if (held)
        state = static_cast<uint8_t>(kButtonHeld | ((state & kButtonHeld) ? 0 : kButtonPressed));
    else
        state = (state & kButtonHeld) ? kButtonReleased : 0;
}

// Base of both devices. The input system behind them (platform::CurrentInputBackend at the time) is opened by
// the first device object and closed with the last one; when it cannot be opened the program ends with exit
// code 1, after the message "IDirectInput8オブジェクトの生成に失敗" and with its log written.
class InputDevice {
public:
    InputDevice();
    virtual ~InputDevice();
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    // The cooperative flags (6: shared, foreground only) are the only kind the backends offer.
    virtual bool Initialize(platform::Window* window, uint32_t cooperativeFlags) = 0;
    virtual bool Poll() = 0;
    virtual void Release() = 0;
    // False while there is no device or the window is not in the foreground.
    virtual bool Acquire() = 0;

    bool HasDevice() const { return hasDevice_; }

protected:
    static platform::InputBackend& Backend();
    bool hasDevice_ = false;
    platform::Window* window_ = nullptr;
};

class KeyboardDevice : public InputDevice {
public:
    ~KeyboardDevice() override;
    bool Initialize(platform::Window* window, uint32_t cooperativeFlags) override;
    // Updates the watched keys; false (every state cleared, no released edges) when the window is not in the
    // foreground, false (states kept) when the reading fails.
    bool Poll() override;
    void Release() override;
    bool Acquire() override;

    // Adds a key to the watch list once (its state starts cleared); the code is taken as its low 8 bits. Only
    // watched keys are ever held.
    void Watch(uint32_t code);
    bool IsHeld(uint32_t code) const { return (states_[code & 0xFF] & kButtonHeld) != 0; }
    uint8_t GetState(uint32_t code) const { return states_[code & 0xFF]; }

private:
    uint8_t states_[256] = {};
    std::vector<uint8_t> watch_;
};

// Pad codes: 0 stick right, 1 stick left, 2 stick down, 3 stick up, 4..19 buttons 0..15.
constexpr int kPadCodeCount = 20;
constexpr int kPadAxisCount = 6;

class PadDevice : public InputDevice {
public:
    PadDevice();
    ~PadDevice() override;
    // Takes the first attached controller with at least 4 buttons and 2 axes.
    bool Initialize(platform::Window* window, uint32_t cooperativeFlags) override;
    bool Poll() override;
    // Closes the pad and puts every field back to its initial value.
    void Release() override;
    bool Acquire() override;

    // Stores the dead zone (clamped to 0..10000) and applies it to the axes; false, storing nothing, without
    // a pad.
    bool SetDeadZone(int32_t value);
    bool IsHeld(int code) const { return code >= 0 && code < kPadCodeCount && (states_[code] & kButtonHeld) != 0; }
    uint8_t GetState(int code) const { return code >= 0 && code < kPadCodeCount ? states_[code] : 0; }
    // -1..1; 0 for an index outside 0..5.
    float GetAxis(int index) const { return index >= 0 && index < kPadAxisCount ? axes_[index] : 0.0f; }

    int32_t deadZone() const { return deadZone_; }
    uint32_t buttonCount() const { return buttonCount_; }
    uint32_t axisCount() const { return axisCount_; }

private:
    void ResetFields();
    bool ApplyAxisSettings();

    int32_t axisRange_ = 65535;
    int32_t deadZone_ = 500;
    int32_t saturation_ = 9500;
    uint32_t buttonCount_ = 0;
    uint32_t axisCount_ = 0;
    uint8_t states_[kPadCodeCount] = {};
    float axes_[kPadAxisCount] = {};
};

}  // namespace kovolib
