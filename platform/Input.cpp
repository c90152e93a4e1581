/*
 * Supplies keyboard and pad readings from SDL or from values set by hand, both behind the same
 * interface. CurrentInputBackend picks the source at each call, so a backend installed later
 * reaches callers that ask again. For a pad, the SDL path runs from OpenPad through SetPadAxes and
 * PollPad to ReadPad, which shapes raw positions with ScaleAxis; the fake one returns its stored
 * axis values unshaped.
 */
#include "platform/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Keys.h"
#include "platform/Window.h"

namespace platform {
namespace {

class SdlInputBackend : public InputBackend {
public:
    bool Open() override {
        // Joystick readings arrive with the event pump; background events keep a pad readable while the
        // game decides for itself (through Acquire) whether an unfocused window may read it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        return SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    }
    void Close() override {
        ClosePad();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    bool CreateKeyboard() override { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
    void ReleaseKeyboard() override {}
    bool AcquireKeyboard(Window* window) override { return window && window->HasFocus(); }
    // Reads the state SDL's event pump last left, so it changes only as events are pumped. Scan
    // codes without a key code map to 0 and are skipped, which keeps byte 0 clear.
    bool ReadKeyboard(uint8_t state[256]) override {
        int count = 0;
        const Uint8* keys = SDL_GetKeyboardState(&count);
        if (!keys) return false;
        std::memset(state, 0, 256);
        for (int sc = 0; sc < count; ++sc)
            if (keys[sc]) {
                const uint8_t code = KeyCodeFromScancode(sc);
                if (code) state[code] = 0x80;
            }
        return true;
    }

    int PadCount() override { return SDL_NumJoysticks(); }
    // Closes the previous pad first, so a failed open leaves none open.
    bool OpenPad(int index, PadCaps* caps) override {
        ClosePad();
        pad_ = SDL_JoystickOpen(index);
        if (!pad_) return false;
        caps->buttons = SDL_JoystickNumButtons(pad_);
        caps->axes = SDL_JoystickNumAxes(pad_);
        // SDL gives a negative count on error; such a pad is closed again, and caps means nothing
        // after a false return.
        if (caps->buttons < 0 || caps->axes < 0) {
            ClosePad();
            return false;
        }
        return true;
    }
    void ClosePad() override {
        if (pad_) SDL_JoystickClose(pad_);
        pad_ = nullptr;
    }
    // Only stores the settings; ReadPad applies them to each axis, and they outlast a change of
    // pad.
    bool SetPadAxes(int32_t deadZone, int32_t saturation, int32_t range) override {
        if (!pad_) return false;
        deadZone_ = deadZone, saturation_ = saturation, range_ = range;
        return true;
    }
    bool AcquirePad(Window* window) override {
        return pad_ && SDL_JoystickGetAttached(pad_) && window && window->HasFocus();
    }
    bool PollPad() override {
        if (!pad_) return false;
        SDL_JoystickUpdate();
        return true;
    }
    bool ReadPad(PadReading* reading) override {
        if (!pad_) return false;
        *reading = PadReading{};
        // The smaller count keeps the loop inside the reading; axes the pad lacks stay 0.
        const int axes = std::min(SDL_JoystickNumAxes(pad_), kPadAxes);
        for (int a = 0; a < axes; ++a)
            reading->axes[a] = ScaleAxis(SDL_JoystickGetAxis(pad_, a), deadZone_, saturation_, range_);
        const int buttons = std::min(SDL_JoystickNumButtons(pad_), kPadButtons);
        for (int b = 0; b < buttons; ++b) reading->buttons[b] = SDL_JoystickGetButton(pad_, b) ? 0x80 : 0;
        return true;
    }

private:
    SDL_Joystick* pad_ = nullptr;
    int32_t deadZone_ = 0, saturation_ = 10000, range_ = 32767;
};

InputBackend* g_backend = nullptr;

}  // namespace

InputBackend& CurrentInputBackend() {
    static SdlInputBackend sdl;
    return g_backend ? *g_backend : sdl;
}

void SetInputBackend(InputBackend* backend) { g_backend = backend; }

// Works on the size of the travel and restores the sign at the end. With dead zone 2000,
// saturation 8000 and range 1000, raw 16384 is about 0.5 of the travel, giving (0.5 - 0.2) / 0.6 =
// 0.5, so 500. Raw -32768 clamps to -1 and gives -1000.
int32_t ScaleAxis(int raw, int32_t deadZone, int32_t saturation, int32_t range) {
    const double position = std::clamp(static_cast<double>(raw) / 32767.0, -1.0, 1.0);
    const double travel = std::fabs(position);
    const double dead = std::clamp(deadZone, 0, 10000) / 10000.0;
    const double full = std::clamp(saturation, 0, 10000) / 10000.0;
    double value;
    // Tested first, so the centre gives 0 even with a saturation of 0. A saturation at or below
    // the dead zone jumps straight to full range, which also avoids dividing by zero.
    if (travel <= dead)
        value = 0.0;
    else if (travel >= full || full <= dead)
        value = 1.0;
    else
        value = (travel - dead) / (full - dead);
    const auto scaled = static_cast<int32_t>(std::lround(value * range));
    return position < 0 ? -scaled : scaled;
}

// ---- FakeInputBackend -----------------------------------------------------------------------------------------

void FakeInputBackend::ReleaseAllKeys() { std::memset(keys_, 0, sizeof(keys_)); }

void FakeInputBackend::SetButton(int button, bool held) {
    if (button >= 0 && button < kPadButtons) pad_.buttons[button] = held ? 0x80 : 0;
}

void FakeInputBackend::SetAxis(int axis, int32_t value) {
    if (axis >= 0 && axis < kPadAxes) pad_.axes[axis] = value;
}

// Uses the range in force now; a later SetPadAxes does not rescale the stored value. With 65535,
// -0.5 is -32767.5 and rounds away from zero to -32768.
void FakeInputBackend::SetAxisFraction(int axis, double value) {
    SetAxis(axis, static_cast<int32_t>(std::lround(value * range_)));
}

bool FakeInputBackend::Open() {
    if (openFails) return false;
    ++openCount_;
    return true;
}

void FakeInputBackend::Close() { --openCount_; }

bool FakeInputBackend::CreateKeyboard() { return !keyboardMissing; }

bool FakeInputBackend::ReadKeyboard(uint8_t state[256]) {
    if (keyboardReadFails) return false;
    std::memcpy(state, keys_, sizeof(keys_));
    return true;
}

// A bad index leaves the pad opened before still open, unlike the SDL backend.
bool FakeInputBackend::OpenPad(int index, PadCaps* caps) {
    if (index < 0 || index >= static_cast<int>(pads.size())) return false;
    openPad_ = index;
    *caps = pads[static_cast<size_t>(index)];
    return true;
}

bool FakeInputBackend::SetPadAxes(int32_t deadZone, int32_t saturation, int32_t range) {
    if (openPad_ < 0 || padAxesFail) return false;
    deadZone_ = deadZone, saturation_ = saturation, range_ = range;
    return true;
}

bool FakeInputBackend::ReadPad(PadReading* reading) {
    if (openPad_ < 0 || padReadFails) return false;
    *reading = pad_;
    return true;
}

}  // namespace platform
