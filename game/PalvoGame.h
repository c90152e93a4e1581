#pragma once
// The game object: it owns the window, the graphics device, the input manager and the sound driver, listens to
// its window, and is driven by the message loop through its tick.
#include <cstdint>

#include "engine/Application.h"
#include "engine/GraphicsDevice.h"
#include "engine/InputManager.h"
#include "engine/MemoryManager.h"
#include "engine/Window.h"
#include "sound/SoundDriver.h"

namespace palvo {

class PalvoGame : public kovolib::GameBase, public kovolib::GameWindowAdapter, public kovolib::ObjectHeapAllocated {
public:
    PalvoGame() = default;
    ~PalvoGame() override = default;

    // Window (800 x 600, hidden until the end), device, the start-up archives, sound, input and settings, in
    // that order; false ends the start-up after the step's message.
    bool Initialize() override;
    // One frame every 16 ms or more: the input, then a cleared frame.
    bool Tick() override;
    // Takes down what Initialize made, whatever it got to.
    void Finalize() override;

    // Deactivation pauses the game unless the keep-running option is on; minimising always pauses it.
    int32_t OnActivate(kovolib::WindowHandle window, uint64_t wParam, int64_t lParam) override;
    int32_t OnDeactivate(kovolib::WindowHandle window, uint64_t wParam, int64_t lParam) override;
    int32_t OnSize(kovolib::WindowHandle window, uint64_t wParam, int64_t lParam) override;

    bool IsInactive() const { return inactive_; }
    kovolib::GameWindowEx& GetWindow() { return window_; }
    kovolib::GraphicsDevice& GetGraphicsDevice() { return device_; }
    kovolib::InputManager& GetInput() { return input_; }

private:
    kovolib::GameWindowEx window_;
    kovolib::GraphicsDevice device_;
    kovolib::InputManager input_;
    Qel::Core::CSoundDriver soundDriver_;
    uint32_t lastFrameTime_ = 0;
    bool inactive_ = false;
};

}  // namespace palvo
