#pragma once
// Logical buttons: the game asks for a button by id (decide, cancel, up, the stick's value...), never for a key.
// Each logical button is bound to any number of keys, pad codes and pad axes and recomputed once per frame.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/app/InputDevice.h"

namespace kovolib {

// One binding record: of the fixed table, the default pad table and the settings.
struct KeyAssign {
    int32_t id;
    int32_t mode;    // 0 digital; 1 analog -1 while held; 2 analog +1 while held; 3 analog, the axis value
    int32_t source;  // 0 keyboard key; 1 pad code; 2 pad axis
    int32_t code;    // key code 0..255, pad code 0..19 or axis 0..5
    bool operator==(const KeyAssign&) const = default;
};

struct ButtonBinding {
    uint32_t code;
    int32_t source;
    bool negative;  // counts -1 (analog buttons)
    // The sign does not make two bindings different.
    bool SameAs(const ButtonBinding& o) const { return code == o.code && source == o.source; }
};

struct ButtonState {
    int32_t id = 0;
    int32_t kind = 0;  // 0 digital, 3 analog
    std::vector<ButtonBinding> bindings;
    float value = 0.0f;  // analog buttons, -1..1
    uint8_t state = 0;   // digital buttons: the state byte
    uint32_t holdCounter = 0;
    uint32_t repeatDelay = 0;
    uint32_t repeatStep = 0;
};

class InputManager {
public:
    InputManager() = default;
    ~InputManager();
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

    // The game passes (window, 30, 4, 1, 6, 1, 6); the spare integers have no effect. False when the keyboard
    // cannot be set up; a missing pad is no failure.
    bool Initialize(platform::Window* window, int32_t repeatDelay, int32_t repeatInterval, int32_t spare1,
                    uint32_t keyboardFlags, int32_t spare2, uint32_t padFlags);
    // Empties both maps, clears the ready flags and releases both devices.
    void Reset();
    // Empties both maps; the devices and the keyboard's watch list stay.
    void ClearBindings();
    // Adds one binding. False for a mode and source that do not go together or a code out of range (the
    // button's state may already exist then).
    bool Bind(const KeyAssign& assign);
    // Binds in order; stops at the first failure (the earlier ones stay bound).
    bool BindAll(const KeyAssign* table, int count);
    // Polls the devices and recomputes every button: digital ones in id order, then analog ones.
    bool Update();

    PadDevice& GetPad() { return pad_; }
    KeyboardDevice& GetKeyboard() { return keyboard_; }
    bool IsPadReady() const { return padReady_ != 0; }
    bool IsKeyboardReady() const { return keyboardReady_ != 0; }

    // Queries by logical id; false or 0 for an id that has no button.
    bool IsTriggered(int32_t id) const;
    bool IsHeld(int32_t id) const;
    bool IsReleased(int32_t id) const;
    bool IsUp(int32_t id) const;
    bool IsRepeating(int32_t id) const;
    float GetAnalog(int32_t id) const;
    const ButtonState* FindDigital(int32_t id) const;
    const ButtonState* FindAnalog(int32_t id) const;

private:
    void UpdateDigital(ButtonState& b);
    void UpdateAnalog(ButtonState& b);

    uint8_t keyboardReady_ = 0;
    uint8_t padReady_ = 0;
    KeyboardDevice keyboard_;
    PadDevice pad_;
    std::map<int32_t, ButtonState> digital_;
    std::map<int32_t, ButtonState> analog_;
    int32_t repeatDelay_ = 0;
    int32_t repeatInterval_ = 0;
};

}  // namespace kovolib
