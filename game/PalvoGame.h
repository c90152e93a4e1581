#pragma once
// The game object: it owns the window, the graphics device, the input manager and the sound driver, listens to
// its window, and is driven by the message loop through its tick.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/app/Application.h"
#include "engine/app/GameWindow.h"
#include "engine/app/InputManager.h"
#include "engine/base/MemoryManager.h"
#include "engine/render/GraphicsDevice.h"
#include "sound/SoundDriver.h"

namespace palvo {

// The logical buttons the tick reads itself (bound by the settings' fixed table).
constexpr int32_t kButtonEnter = 17;
constexpr int32_t kButtonAlt = 18;
constexpr int32_t kButtonF4 = 19;
constexpr int32_t kButtonScreenshot = 20;  // P and Print Screen

// The file name of a screenshot taken at the given local time: "lumivaneYYYYMMDD_HHMMSS.bmp".
std::string ScreenshotFileName(int year, int month, int day, int hour, int minute, int second);

// Removes what a run killed while it wrote a file of the game folder (its log, its settings, a screenshot)
// left there, each logged by name. Only one copy of the game runs, so any such file is stale.
void RemoveGameFolderLeftovers();

class PalvoGame : public kovolib::GameBase, public kovolib::GameWindowAdapter, public kovolib::ObjectHeapAllocated {
public:
    PalvoGame() = default;
    ~PalvoGame() override = default;

    // The leftovers of a killed run removed, then every service in its order: window, device, the start-up
    // archives (all six, or one report naming those missing or damaged ends the start-up), sound, input, the
    // window shown, the scenes, the renderer and its passes, settings, the title scene, the script state, the
    // loading screen, the random seed and the frame clock. False ends the start-up after the failing step's
    // message.
    bool Initialize() override;
    // At most one frame: nothing until more than 16 ms have passed since the last frame (the call then rests
    // until the frame is due), a skipped frame that moves the reference on by 16 ms once 32 ms or more have
    // passed, otherwise the input, the quit, display and screenshot keys, the scene's update (while active) and
    // its draw. False ends the program.
    bool Tick() override;
    // Takes everything down in its order, whatever Initialize got to; may run twice.
    void Finalize() override;

    // Deactivation pauses the game unless the keep-running option is on; minimising always pauses it.
    int32_t OnActivate(kovolib::WindowHandle window, uint64_t wParam, int64_t lParam) override;
    int32_t OnDeactivate(kovolib::WindowHandle window, uint64_t wParam, int64_t lParam) override;
    int32_t OnSize(kovolib::WindowHandle window, uint64_t wParam, int64_t lParam) override;

    // A test driver's say, asked in every frame between the scene's update and its draw, whether the frame is
    // shown; a frame not shown still runs its draw code with the device discarding the output (see
    // RenderDevice::setDiscardingOutput), so the game goes on exactly as when every frame is shown. None (the
    // default): every frame is shown.
    void setDrawGate(std::function<bool()> gate) { drawGate_ = std::move(gate); }

    // Hands the archive entry to the sound driver under the sound-effect id; a missing entry registers nothing.
    void RegisterSe(const char* path, int32_t id);

    bool IsInactive() const { return inactive_; }
    uint32_t GetLastFrameTime() const { return lastFrameTime_; }
    kovolib::GameWindowEx& GetWindow() { return window_; }
    kovolib::GraphicsDevice& GetGraphicsDevice() { return device_; }
    kovolib::InputManager& GetInput() { return input_; }
    Qel::Core::CSoundDriver& GetSoundDriver() { return soundDriver_; }

private:
    void TakeScreenshot();
    // Performs a requested switch between the window and full screen.
    void SwitchDisplay(bool fullScreen);

    kovolib::GameWindowEx window_;
    kovolib::GraphicsDevice device_;
    kovolib::InputManager input_;
    Qel::Core::CSoundDriver soundDriver_;
    uint32_t lastFrameTime_ = 0;
    bool inactive_ = false;
    std::function<bool()> drawGate_;
};

}  // namespace palvo
