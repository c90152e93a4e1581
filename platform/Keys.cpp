/*
 * Translates SDL scan codes, which name key positions rather than the letters a layout prints
 * there, into the key codes of platform/Keys.h. BuildTable fills one byte per scan code, and
 * KeyCodeFromScancode builds that table on its first call and afterwards only looks codes up. A
 * scan code not listed gives 0, which the SDL keyboard reader takes as no key.
 */
#include "platform/Keys.h"

#include <SDL.h>

#include <array>

namespace platform {
namespace {

std::array<uint8_t, SDL_NUM_SCANCODES> BuildTable() {
    // Cleared first, because entries not filled below must read as 0.
    std::array<uint8_t, SDL_NUM_SCANCODES> t{};
    // Matched by index with letterCodes, so both lists must keep the same order. Spelling the
    // letters out means their key codes need not be consecutive.
    const SDL_Scancode letters[26] = {
        SDL_SCANCODE_A, SDL_SCANCODE_B, SDL_SCANCODE_C, SDL_SCANCODE_D, SDL_SCANCODE_E, SDL_SCANCODE_F,
        SDL_SCANCODE_G, SDL_SCANCODE_H, SDL_SCANCODE_I, SDL_SCANCODE_J, SDL_SCANCODE_K, SDL_SCANCODE_L,
        SDL_SCANCODE_M, SDL_SCANCODE_N, SDL_SCANCODE_O, SDL_SCANCODE_P, SDL_SCANCODE_Q, SDL_SCANCODE_R,
        SDL_SCANCODE_S, SDL_SCANCODE_T, SDL_SCANCODE_U, SDL_SCANCODE_V, SDL_SCANCODE_W, SDL_SCANCODE_X,
        SDL_SCANCODE_Y, SDL_SCANCODE_Z};
    const uint8_t letterCodes[26] = {key::A, key::B, key::C, key::D, key::E, key::F, key::G, key::H, key::I,
                                     key::J, key::K, key::L, key::M, key::N, key::O, key::P, key::Q, key::R,
                                     key::S, key::T, key::U, key::V, key::W, key::X, key::Y, key::Z};
    for (int i = 0; i < 26; ++i) t[letters[i]] = letterCodes[i];
    // SDL numbers the digit row 1..9, 0, as the scan codes do.
    for (int i = 0; i < 10; ++i) t[SDL_SCANCODE_1 + i] = static_cast<uint8_t>(key::Num1 + i);
    // Relies on F1 to F10 being consecutive on both sides: i = 9 pairs SDL_SCANCODE_F10 with
    // key::F1 + 9. F11 and F12 are set apart, so their codes need not follow on.
    for (int i = 0; i < 10; ++i) t[SDL_SCANCODE_F1 + i] = static_cast<uint8_t>(key::F1 + i);
    t[SDL_SCANCODE_F11] = key::F11;
    t[SDL_SCANCODE_F12] = key::F12;
    // Left and right modifiers, and Return and the keypad's Enter, have separate entries. Keypad
    // keys keep their codes whatever Num Lock says, since scan codes do not change with it.
    const std::pair<SDL_Scancode, uint8_t> others[] = {
        {SDL_SCANCODE_ESCAPE, key::Escape},     {SDL_SCANCODE_MINUS, key::Minus},
        {SDL_SCANCODE_EQUALS, key::Equals},     {SDL_SCANCODE_BACKSPACE, key::Back},
        {SDL_SCANCODE_TAB, key::Tab},           {SDL_SCANCODE_LEFTBRACKET, key::LBracket},
        {SDL_SCANCODE_RIGHTBRACKET, key::RBracket}, {SDL_SCANCODE_RETURN, key::Return},
        {SDL_SCANCODE_LCTRL, key::LControl},    {SDL_SCANCODE_SEMICOLON, key::Semicolon},
        {SDL_SCANCODE_APOSTROPHE, key::Apostrophe}, {SDL_SCANCODE_GRAVE, key::Grave},
        {SDL_SCANCODE_LSHIFT, key::LShift},     {SDL_SCANCODE_BACKSLASH, key::Backslash},
        {SDL_SCANCODE_COMMA, key::Comma},       {SDL_SCANCODE_PERIOD, key::Period},
        {SDL_SCANCODE_SLASH, key::Slash},       {SDL_SCANCODE_RSHIFT, key::RShift},
        {SDL_SCANCODE_KP_MULTIPLY, key::Multiply}, {SDL_SCANCODE_LALT, key::LMenu},
        {SDL_SCANCODE_SPACE, key::Space},       {SDL_SCANCODE_CAPSLOCK, key::Capital},
        {SDL_SCANCODE_NUMLOCKCLEAR, key::NumLock}, {SDL_SCANCODE_SCROLLLOCK, key::Scroll},
        {SDL_SCANCODE_KP_7, key::Numpad7},      {SDL_SCANCODE_KP_8, key::Numpad8},
        {SDL_SCANCODE_KP_9, key::Numpad9},      {SDL_SCANCODE_KP_MINUS, key::Subtract},
        {SDL_SCANCODE_KP_4, key::Numpad4},      {SDL_SCANCODE_KP_5, key::Numpad5},
        {SDL_SCANCODE_KP_6, key::Numpad6},      {SDL_SCANCODE_KP_PLUS, key::Add},
        {SDL_SCANCODE_KP_1, key::Numpad1},      {SDL_SCANCODE_KP_2, key::Numpad2},
        {SDL_SCANCODE_KP_3, key::Numpad3},      {SDL_SCANCODE_KP_0, key::Numpad0},
        {SDL_SCANCODE_KP_PERIOD, key::Decimal}, {SDL_SCANCODE_KP_ENTER, key::NumpadEnter},
        {SDL_SCANCODE_RCTRL, key::RControl},    {SDL_SCANCODE_KP_DIVIDE, key::Divide},
        {SDL_SCANCODE_PRINTSCREEN, key::SysRq}, {SDL_SCANCODE_RALT, key::RMenu},
        {SDL_SCANCODE_PAUSE, key::Pause},       {SDL_SCANCODE_HOME, key::Home},
        {SDL_SCANCODE_UP, key::Up},             {SDL_SCANCODE_PAGEUP, key::Prior},
        {SDL_SCANCODE_LEFT, key::Left},         {SDL_SCANCODE_RIGHT, key::Right},
        {SDL_SCANCODE_END, key::End},           {SDL_SCANCODE_DOWN, key::Down},
        {SDL_SCANCODE_PAGEDOWN, key::Next},     {SDL_SCANCODE_INSERT, key::Insert},
        {SDL_SCANCODE_DELETE, key::Delete},     {SDL_SCANCODE_LGUI, key::LWin},
        {SDL_SCANCODE_RGUI, key::RWin},         {SDL_SCANCODE_APPLICATION, key::Apps},
    };
    // Runs last, so an entry here would replace one set above for the same scan code.
    for (const auto& [sc, code] : others) t[sc] = code;
    return t;
}

}  // namespace

uint8_t KeyCodeFromScancode(int scancode) {
    static const std::array<uint8_t, SDL_NUM_SCANCODES> table = BuildTable();
    // Guards the index: the parameter is a plain int, so -1 or SDL_NUM_SCANCODES gives 0 instead
    // of reading outside the table.
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
    return table[static_cast<size_t>(scancode)];
}

}  // namespace platform
