#pragma once
// Where keyboard and pad readings come from. The engine's input devices read through one InputBackend: SDL's
// keyboard state and joysticks in the game, a FakeInputBackend that tests and recorded runs drive.
#include <cstdint>
#include <vector>

namespace platform {

class Window;

struct PadCaps {
    int buttons = 0;
    int axes = 0;
};

constexpr int kPadAxes = 6;       // X, Y, Z, X rotation, Y rotation, Z rotation
constexpr int kPadButtons = 128;  // the most buttons a reading carries

struct PadReading {
    int32_t axes[kPadAxes] = {};         // after dead zone and saturation, -range..range
    uint8_t buttons[kPadButtons] = {};   // bit 7 set while held
};

class InputBackend {
public:
    virtual ~InputBackend() = default;

    // The input system shared by the devices; false when it cannot start.
    virtual bool Open() = 0;
    virtual void Close() = 0;

    // Keyboard. Acquire fails while the window does not have the keyboard focus. A reading has bit 7 set in the
    // byte of every held key code (platform/Keys.h).
    virtual bool CreateKeyboard() = 0;
    virtual void ReleaseKeyboard() = 0;
    virtual bool AcquireKeyboard(Window* window) = 0;
    virtual bool ReadKeyboard(uint8_t state[256]) = 0;

    // Pads: the attached controllers (-1 when they cannot be listed), opened one at a time.
    virtual int PadCount() = 0;
    virtual bool OpenPad(int index, PadCaps* caps) = 0;
    virtual void ClosePad() = 0;
    // Dead zone and saturation in hundredths of a percent of the axis travel, range the value reported at full
    // travel; false when the open pad takes no such setting.
    virtual bool SetPadAxes(int32_t deadZone, int32_t saturation, int32_t range) = 0;
    // Fails while the window is not in the foreground or the pad has gone.
    virtual bool AcquirePad(Window* window) = 0;
    virtual bool PollPad() = 0;
    virtual bool ReadPad(PadReading* reading) = 0;
};

// The backend in use: the installed one, else SDL's.
InputBackend& CurrentInputBackend();
// Installs a backend (not owned); null restores SDL's.
void SetInputBackend(InputBackend* backend);

// One axis position as a pad with dead zone and saturation reports it: raw -32768..32767; positions within the
// dead zone give 0, positions beyond the saturation give +-range, and the travel between is linear.
int32_t ScaleAxis(int raw, int32_t deadZone, int32_t saturation, int32_t range);

// Readings set by hand. Axes are given in -range..range with the range of the last SetPadAxes (65535 until then).
class FakeInputBackend : public InputBackend {
public:
    // Switches for the failure paths.
    bool openFails = false;
    bool keyboardMissing = false;
    bool keyboardReadFails = false;
    bool padListFails = false;
    bool padAxesFail = false;
    bool padReadFails = false;
    bool focused = true;  // the window holds the focus: keyboard and pad acquire
    std::vector<PadCaps> pads;  // the attached controllers

    void SetKey(uint8_t code, bool held) { keys_[code] = held ? 0x80 : 0; }
    void ReleaseAllKeys();
    void SetButton(int button, bool held);
    void SetAxis(int axis, int32_t value);
    // value -1..1 of the range.
    void SetAxisFraction(int axis, double value);

    int openCount() const { return openCount_; }
    int openPad() const { return openPad_; }
    int32_t deadZone() const { return deadZone_; }
    int32_t saturation() const { return saturation_; }
    int32_t range() const { return range_; }

    bool Open() override;
    void Close() override;
    bool CreateKeyboard() override;
    void ReleaseKeyboard() override {}
    bool AcquireKeyboard(Window*) override { return focused; }
    bool ReadKeyboard(uint8_t state[256]) override;
    int PadCount() override { return padListFails ? -1 : static_cast<int>(pads.size()); }
    bool OpenPad(int index, PadCaps* caps) override;
    void ClosePad() override { openPad_ = -1; }
    bool SetPadAxes(int32_t deadZone, int32_t saturation, int32_t range) override;
    bool AcquirePad(Window*) override { return focused && openPad_ >= 0; }
    bool PollPad() override { return openPad_ >= 0; }
    bool ReadPad(PadReading* reading) override;

private:
    uint8_t keys_[256] = {};
    PadReading pad_;
    int openCount_ = 0;
    int openPad_ = -1;
    int32_t deadZone_ = 0, saturation_ = 10000, range_ = 65535;
};

}  // namespace platform
