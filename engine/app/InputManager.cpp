/*
 * Maps logical button ids to keys, pad codes and pad axes, with digital and analog buttons kept in
 * separate maps. Initialize sets up the devices, Bind fills the maps, and Update polls both
 * devices before recomputing each button from its bindings. The queries only read what the last
 * Update stored. Binding has to follow Initialize, which empties the maps and supplies the repeat
 * settings that new buttons copy.
 */
#include "engine/app/InputManager.h"

#include <algorithm>

#include "engine/base/SystemLog.h"

namespace kovolib {

// The devices' own destructors run after this and find hasDevice_ false, so nothing is closed
// twice.
InputManager::~InputManager() { Reset(); }

bool InputManager::Initialize(platform::Window* window, int32_t repeatDelay, int32_t repeatInterval, int32_t,
                              uint32_t keyboardFlags, int32_t, uint32_t padFlags) {
    Reset();
    SystemLog& log = SystemLog::Instance();
    log.Printf("%s", "\n=== InputDevice Initialize ===");
    repeatDelay_ = repeatDelay;
    repeatInterval_ = repeatInterval;
    if (!keyboard_.Initialize(window, keyboardFlags)) {
        log.Printf("%s", "Keyboard Initialize ng");
        return false;
    }
    log.Printf("%s", "Keyboard Initialize ok");
    keyboardReady_ = 1;
    if (pad_.Initialize(window, padFlags)) {
        padReady_ = 1;
        log.Printf("%s", "Gamepad Initialize ok");
    } else {
        padReady_ = 0;
        log.Printf("%s", "Gamepad Initialize ng");
    }
    log.Printf("%s", "--- InputDevice Initialize ok ---\n");
    return true;
}

void InputManager::Reset() {
    digital_.clear();
    analog_.clear();
    keyboardReady_ = 0;
    padReady_ = 0;
    // Releasing the keyboard also drops its watch list, which ClearBindings leaves alone.
    keyboard_.Release();
    pad_.Release();
}

void InputManager::ClearBindings() {
    digital_.clear();
    analog_.clear();
}

bool InputManager::Bind(const KeyAssign& a) {
    if (a.mode < 0 || a.mode > 3 || a.source < 0 || a.source > 2) return false;
    const bool analog = a.mode != 0;
    // An axis feeds an analog button only through mode 3, and mode 3 accepts nothing but an axis.
    // Digital buttons take any of the three sources.
    if (analog && ((a.source != 2 && a.mode == 3) || (a.source == 2 && a.mode != 3))) return false;
    auto& map = analog ? analog_ : digital_;
    auto it = map.find(a.id);
    if (it == map.end()) {
        ButtonState b;
        b.id = a.id;
        b.kind = analog ? 3 : 0;
        b.repeatDelay = static_cast<uint32_t>(repeatDelay_);
        // The step is one more than the interval: an interval of 4 gives 5 frames from one repeat
        // to the next.
        b.repeatStep = static_cast<uint32_t>(repeatInterval_ + 1);
        it = map.emplace(a.id, std::move(b)).first;
    }
    // The cast turns a negative code into a huge number, so the single upper limit check refuses
    // it too.
    const auto code = static_cast<uint32_t>(a.code);
    const uint32_t limit = a.source == 0 ? 255 : a.source == 1 ? 19 : 5;
    if (code > limit) return false;
    const ButtonBinding binding{code, a.source, a.mode == 1};
    auto& bindings = it->second.bindings;
    // SameAs ignores the sign, so binding a key as +1 and later as -1 to the same id keeps the +1
    // and still returns true.
    if (std::none_of(bindings.begin(), bindings.end(), [&](const ButtonBinding& b) { return b.SameAs(binding); }))
        bindings.push_back(binding);
    // The device updates watched keys only; an unwatched key would read as up for ever.
    if (a.source == 0 && keyboardReady_) keyboard_.Watch(code);
    return true;
}

bool InputManager::BindAll(const KeyAssign* table, int count) {
    for (int i = 0; i < count; ++i)
        if (!Bind(table[i])) return false;
    return true;
}

bool InputManager::Update() {
    // A failed poll is not passed on; the buttons are then recomputed from whatever states the
    // device has left.
    if (keyboardReady_) keyboard_.Poll();
    if (padReady_) pad_.Poll();
    for (auto& [id, b] : digital_) UpdateDigital(b);
    for (auto& [id, b] : analog_) UpdateAnalog(b);
    return true;
}

void InputManager::UpdateDigital(ButtonState& b) {
    bool held = false;
    for (const ButtonBinding& binding : b.bindings) {
        switch (binding.source) {
        case 0: held = keyboardReady_ && keyboard_.IsHeld(binding.code); break;
        case 1: held = padReady_ && pad_.IsHeld(static_cast<int>(binding.code)); break;
        // Only the positive side of an axis can hold a digital button; the negative side is
        // reached through pad codes.
        case 2: held = padReady_ && pad_.GetAxis(static_cast<int>(binding.code)) >= 0.5f; break;
        default: break;
        }
        if (held) break;
    }
    // Edges come from the combined result, so moving from one bound key to another without a gap
    // gives no second press.
    UpdateButtonState(b.state, held);
    if (held) {
        b.holdCounter += 1;
        // With delay 30 and step 5 the counter reaches 30 on the 30th held frame, drops to 26 on
        // the 31st and is back at 30 on the 35th.
        if (b.holdCounter > b.repeatDelay) b.holdCounter -= b.repeatStep;
    } else {
        b.holdCounter = 0;
    }
}

void InputManager::UpdateAnalog(ButtonState& b) {
    float value = 0.0f;
    for (const ButtonBinding& binding : b.bindings) {
        switch (binding.source) {
        case 0:
            if (keyboardReady_ && keyboard_.IsHeld(binding.code)) value += binding.negative ? -1.0f : 1.0f;
            break;
        case 1:
            if (padReady_ && pad_.IsHeld(static_cast<int>(binding.code))) value += binding.negative ? -1.0f : 1.0f;
            break;
        case 2:
            if (padReady_) value += pad_.GetAxis(static_cast<int>(binding.code));
            break;
        default: break;
        }
        // Clamping after each binding makes their order count: +1, +1, -1 ends at 0, not at 1.
        value = std::clamp(value, -1.0f, 1.0f);
    }
    b.value = value;
}

const ButtonState* InputManager::FindDigital(int32_t id) const {
    auto it = digital_.find(id);
    return it == digital_.end() ? nullptr : &it->second;
}

const ButtonState* InputManager::FindAnalog(int32_t id) const {
    auto it = analog_.find(id);
    return it == analog_.end() ? nullptr : &it->second;
}

bool InputManager::IsTriggered(int32_t id) const {
    const ButtonState* b = FindDigital(id);
    return b && (b->state & kButtonPressed) != 0;
}

bool InputManager::IsHeld(int32_t id) const {
    const ButtonState* b = FindDigital(id);
    return b && (b->state & kButtonHeld) != 0;
}

bool InputManager::IsReleased(int32_t id) const {
    const ButtonState* b = FindDigital(id);
    return b && (b->state & kButtonReleased) != 0;
}

// Not the plain opposite of IsHeld: both are false for an id without a button.
bool InputManager::IsUp(int32_t id) const {
    const ButtonState* b = FindDigital(id);
    return b && (b->state & kButtonHeld) == 0;
}

// True on the frames where the counter stands at the delay. With a delay of 30 the press itself
// does not count; IsTriggered reports that one.
bool InputManager::IsRepeating(int32_t id) const {
    const ButtonState* b = FindDigital(id);
    return b && b->holdCounter >= b->repeatDelay;
}

float InputManager::GetAnalog(int32_t id) const {
    const ButtonState* b = FindAnalog(id);
    return b ? b->value : 0.0f;
}

}  // namespace kovolib
