#pragma once
// The logical buttons the game's screens read, and the sound effects every menu plays, with the input queries
// through the SystemHub's input manager. Without an input manager (before start-up, in tests that install
// none) no button is down.
#include <cstdint>

#include "engine/app/InputManager.h"
#include "game/SystemHub.h"

namespace palvo {

constexpr int32_t kButtonUp = 2;
constexpr int32_t kButtonDown = 3;
constexpr int32_t kButtonLeft = 4;
constexpr int32_t kButtonRight = 5;
constexpr int32_t kButtonCharacter = 6;  // 6 to 9: the buttons of the four party slots, kButtonCharacter + slot
constexpr int32_t kButtonDecide = 10;
constexpr int32_t kButtonCancel = 11;
constexpr int32_t kButtonMenu = 13;
constexpr int32_t kButtonStart = 14;
constexpr int32_t kButtonSlow = 15;
constexpr int32_t kButtonEscape = 16;

constexpr int32_t kSeCursor = 0;
constexpr int32_t kSeDecide = 1;
constexpr int32_t kSeCancel = 2;
constexpr int32_t kSeBuzzer = 3;  // a refused choice

// Pressed this frame.
inline bool ButtonPressed(int32_t id) {
    const kovolib::InputManager* input = SystemHub::Instance().GetInputManager();
    return input && input->IsTriggered(id);
}
// Pressed this frame, or held long enough to repeat this frame.
inline bool ButtonPressedOrRepeating(int32_t id) {
    const kovolib::InputManager* input = SystemHub::Instance().GetInputManager();
    return input && (input->IsTriggered(id) || input->IsRepeating(id));
}
inline bool ButtonHeld(int32_t id) {
    const kovolib::InputManager* input = SystemHub::Instance().GetInputManager();
    return input && input->IsHeld(id);
}
// Let go this frame.
inline bool ButtonReleased(int32_t id) {
    const kovolib::InputManager* input = SystemHub::Instance().GetInputManager();
    return input && input->IsReleased(id);
}

}  // namespace palvo
